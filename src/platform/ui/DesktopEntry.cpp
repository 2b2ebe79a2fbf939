/*
 * Finds a desktop file by its id, reads the few keys needed to launch the program, and turns its
 * Exec line into an argument vector. A lookup goes through the applications folders in order and
 * parses the first match. The Exec text is stored raw and only split and expanded when arguments
 * are asked for, so a malformed line shows up then, as an empty list, and not while reading.
 */
#include "platform/ui/DesktopEntry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <utility>

namespace {
// The user's folder comes first, so an entry there hides a system one with the same id. A variable
// that is empty counts as unset; with both unset the list is ~/.local/share, /usr/local/share and
// /usr/share, each with /applications added.
QStringList applicationFolders() {
    QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    if (dataHome.isEmpty())
        dataHome = QDir::homePath() + QStringLiteral("/.local/share");
    QString dataDirs = qEnvironmentVariable("XDG_DATA_DIRS");
    if (dataDirs.isEmpty())
        dataDirs = QStringLiteral("/usr/local/share:/usr/share");
    QStringList folders{dataHome + QStringLiteral("/applications")};
    for (const QString &dir : dataDirs.split(QLatin1Char(':'), Qt::SkipEmptyParts))
        folders.append(dir + QStringLiteral("/applications"));
    return folders;
}

// Splits Exec into words: blanks separate, double quotes group, and inside quotes a backslash
// escapes `"`, `` ` ``, `$` and `\`. Answers none for an unterminated quote.
std::optional<QStringList> splitExec(const QString &exec) {
    QStringList words;
    QString word;
    // Kept apart from `word` being empty, so that a quoted empty string still counts as an
    // argument: `a "" b` gives three words, the middle one empty.
    bool inWord = false;
    bool quoted = false;
    for (int i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        if (quoted) {
            // A backslash before any other character stays in the word as it is: inside quotes
            // `\$` gives `$`, while `\n` remains two characters.
            if (c == QLatin1Char('\\') && i + 1 < exec.size() &&
                QStringLiteral("\"`$\\").contains(exec[i + 1]))
                word += exec[++i];
            else if (c == QLatin1Char('"'))
                quoted = false;
            else
                word += c;
        } else if (c == QLatin1Char('"')) {
            quoted = true;
            inWord = true;
        } else if (c == QLatin1Char(' ') || c == QLatin1Char('\t')) {
            if (inWord)
                words.append(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (quoted)
        return std::nullopt;
    if (inWord)
        words.append(word);
    return words;
}
} // namespace

DesktopEntry::DesktopEntry(QString name, QString exec, QString icon, QString path)
    : m_name(std::move(name))
    , m_exec(std::move(exec))
    , m_icon(std::move(icon))
    , m_path(std::move(path)) {}

std::optional<DesktopEntry> DesktopEntry::find(const QString &desktopId) {
    // The pattern admits no slash, so an id cannot point into another folder.
    static const QRegularExpression plainId(QStringLiteral("^[A-Za-z0-9][A-Za-z0-9._-]*\\.desktop$"));
    if (!plainId.match(desktopId).hasMatch())
        return std::nullopt;
    for (const QString &folder : applicationFolders()) {
        const QString path = folder + QLatin1Char('/') + desktopId;
        // The first folder holding the file decides: if that file cannot be read or has no Exec,
        // later folders are not tried.
        if (QFileInfo(path).isFile())
            return fromFile(path);
    }
    return std::nullopt;
}

std::optional<DesktopEntry> DesktopEntry::fromFile(const QString &path) {
    QFile file(path);
    // Files over 1 << 20 bytes (1048576) are refused before any line is read.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text) || file.size() > 1 << 20)
        return std::nullopt;
    QString name;
    QString exec;
    QString icon;
    bool inEntry = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            // Other groups can carry their own Exec and Name lines; only those of the main group
            // may count.
            inEntry = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        if (!inEntry)
            continue;
        const int equals = line.indexOf(QLatin1Char('='));
        if (equals <= 0)
            continue;
        // Keys must match exactly, so a translated `Name[de]` is passed over and the plain Name is
        // used. When a key is repeated, its last value wins.
        const QString key = line.left(equals).trimmed();
        const QString value = line.mid(equals + 1).trimmed();
        if (key == QLatin1String("Exec"))
            exec = value;
        else if (key == QLatin1String("Name"))
            name = value;
        else if (key == QLatin1String("Icon"))
            icon = value;
    }
    if (exec.isEmpty())
        return std::nullopt;
    return DesktopEntry(name, exec, icon, path);
}

QStringList DesktopEntry::execArguments(const QList<QUrl> &urls) const {
    const std::optional<QStringList> words = splitExec(m_exec);
    if (!words || words->isEmpty())
        return {};
    QStringList paths;
    QStringList uris;
    for (const QUrl &url : urls) {
        // A URL that is not a local file has no path, so it stands in the path list as its URL
        // text.
        paths.append(url.isLocalFile() ? url.toLocalFile() : url.toString());
        uris.append(url.toString(QUrl::FullyEncoded));
    }
    QStringList arguments;
    bool filesPlaced = false;
    for (const QString &word : *words) {
        // A field code standing alone may expand to several arguments (or none).
        if (word == QLatin1String("%F") || word == QLatin1String("%U")) {
            arguments.append(word == QLatin1String("%F") ? paths : uris);
            filesPlaced = true;
            continue;
        }
        if (word == QLatin1String("%i")) {
            if (!m_icon.isEmpty())
                arguments << QStringLiteral("--icon") << m_icon;
            continue;
        }
        QString expanded;
        bool dropped = false;
        for (int i = 0; i < word.size(); ++i) {
            // A percent sign that ends the word has no code after it and is kept as a plain
            // character.
            if (word[i] != QLatin1Char('%') || i + 1 == word.size()) {
                expanded += word[i];
                continue;
            }
            // Within a word a file code puts in the first file: `--open=%f` with /tmp/a becomes
            // `--open=/tmp/a`, and without files `--open=`. Only a word that is nothing but the
            // code (size 2) is left out when there is no file, so the program does not get an
            // empty argument.
            const QChar code = word[++i];
            if (code == QLatin1Char('%'))
                expanded += QLatin1Char('%');
            else if (code == QLatin1Char('f') || code == QLatin1Char('F')) {
                expanded += paths.value(0);
                filesPlaced = true;
                dropped = paths.isEmpty() && word.size() == 2;
            } else if (code == QLatin1Char('u') || code == QLatin1Char('U')) {
                expanded += uris.value(0);
                filesPlaced = true;
                dropped = uris.isEmpty() && word.size() == 2;
            } else if (code == QLatin1Char('c'))
                expanded += m_name;
            else if (code == QLatin1Char('k'))
                expanded += m_path;
            else
                dropped = dropped || word.size() == 2;
        }
        if (!dropped)
            arguments.append(expanded);
    }
    if (!filesPlaced)
        arguments.append(paths);
    return arguments;
}
