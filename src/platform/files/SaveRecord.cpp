/*
 * Turns the record of one save into lines of text and back, and rules on whether the temporary
 * file it names may be acted on. Decoding checks only the form of the text; the paths are judged
 * apart, by isTemporaryOfTarget(), which SaveRecovery::settle() asks before it touches either
 * file. Making a temporary's name and recognising one rest on the same prefix and lower-case
 * hexadecimal number, so the two must change together.
 */
#include "platform/files/SaveRecord.h"

#include <QList>
#include <QRandomGenerator>
#include <limits>

namespace {

const QByteArray magic = QByteArrayLiteral("tervane-save-record 1");
const QByteArray prefix = QByteArrayLiteral(".tervane-save-");
// Far more than two paths take; a longer file is not a record.
constexpr int maximumSize = 64 * 1024;

// Encoding keeps a line break in a file name from splitting the record; "/tmp/a b" is written as
// "/tmp/a%20b".
QByteArray pathLine(const QByteArray &key, const QByteArray &path) {
    return key + ' ' + path.toPercentEncoding("/") + '\n';
}

bool decodeNumber(const QByteArray &text, quint64 &number) {
    bool ok = false;
    number = text.toULongLong(&ok);
    return ok && !text.startsWith('+');
}

} // namespace

QByteArray SaveRecord::encoded() const {
    QByteArray bytes = magic + '\n';
    bytes += state == State::complete ? "state complete\n" : "state temporary\n";
    bytes += pathLine("target", target) + pathLine("temporary", temporary);
    if (state == State::complete) {
        bytes += "size " + QByteArray::number(size) + '\n';
        bytes += "target-inode " + QByteArray::number(targetInode) + '\n';
        bytes += "temporary-inode " + QByteArray::number(temporaryInode) + '\n';
    }
    // A record cut short by a crash while it was written lacks this line.
    return bytes + "end\n";
}

std::optional<SaveRecord> SaveRecord::decoded(const QByteArray &bytes) {
    // With the line break before it, "end" must be a whole line: a value that merely finishes in
    // those letters does not pass.
    if (bytes.size() > maximumSize || !bytes.endsWith("\nend\n"))
        return std::nullopt;
    QList<QByteArray> lines = bytes.split('\n');
    // The text after the last line break, and the end line.
    lines.removeLast();
    lines.removeLast();
    if (lines.isEmpty() || lines.takeFirst() != magic)
        return std::nullopt;

    SaveRecord record;
    QList<QByteArray> seen;
    // Read unsigned and held to the range of qint64, so that the cast below cannot turn
    // 9223372036854775808 into a negative size.
    quint64 size = 0;
    for (const QByteArray &line : lines) {
        const int space = line.indexOf(' ');
        const QByteArray key = line.left(space);
        const QByteArray value = space < 0 ? QByteArray() : line.mid(space + 1);
        if (space < 0 || seen.contains(key))
            return std::nullopt;
        seen << key;
        bool ok = true;
        if (key == "state" && (value == "temporary" || value == "complete"))
            record.state = value == "complete" ? State::complete : State::temporary;
        else if (key == "target")
            record.target = QByteArray::fromPercentEncoding(value);
        else if (key == "temporary")
            record.temporary = QByteArray::fromPercentEncoding(value);
        else if (key == "size")
            ok = decodeNumber(value, size) && size <= quint64(std::numeric_limits<qint64>::max());
        else if (key == "target-inode")
            ok = decodeNumber(value, record.targetInode);
        else if (key == "temporary-inode")
            ok = decodeNumber(value, record.temporaryInode);
        else
            ok = false;
        if (!ok)
            return std::nullopt;
    }
    record.size = qint64(size);
    // As no key repeats, an equal count with each needed key present means exactly this set, in
    // any order. A temporary record with a size line has four keys against three and is refused.
    const QList<QByteArray> needed =
        record.state == State::complete
            ? QList<QByteArray>{"state", "target", "temporary", "size", "target-inode", "temporary-inode"}
            : QList<QByteArray>{"state", "target", "temporary"};
    if (seen.size() != needed.size())
        return std::nullopt;
    for (const QByteArray &key : needed)
        if (!seen.contains(key))
            return std::nullopt;
    return record;
}

QByteArray SaveRecord::temporaryBeside(const QByteArray &target) {
    const int slash = target.lastIndexOf('/');
    return temporaryIn(slash < 0 ? QByteArray() : target.left(slash));
}

// The number is not padded, so it has 1 to 16 digits, the range isTemporaryIn() accepts.
QByteArray SaveRecord::temporaryIn(const QByteArray &folder) {
    return folder + '/' + prefix + QByteArray::number(QRandomGenerator::system()->generate64(), 16);
}

bool SaveRecord::isTemporaryIn(const QByteArray &folder) const {
    if (!temporary.startsWith(folder + '/' + prefix))
        return false;
    const QByteArray name = temporary.mid(folder.size() + 1 + prefix.size());
    if (name.isEmpty() || name.size() > 16)
        return false;
    // A slash is no hexadecimal digit, so the file must lie directly in the folder, not in one
    // below it.
    for (const char c : name)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    return true;
}

bool SaveRecord::isTemporaryOfTarget(const QByteArray &journalFolder) const {
    // A path with a NUL in it would name another file once handed to the system.
    if (!target.startsWith('/') || target.endsWith('/') || target.contains('\0') || temporary.contains('\0'))
        return false;
    // A target that itself bears a temporary's name would otherwise match, and clearing the
    // temporary would delete the target.
    if (temporary == target)
        return false;
    if (isTemporaryBeside())
        return true;
    // An empty folder would stand for the root once the slash is added, so only an absolute one
    // counts.
    return journalFolder.startsWith('/') && isTemporaryIn(journalFolder);
}

bool SaveRecord::isTemporaryBeside() const {
    return isTemporaryIn(target.left(target.lastIndexOf('/')));
}
