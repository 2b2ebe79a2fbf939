// Real prose in some forty languages, each in the encodings used for it (tests/fixtures/corpus,
// made by its make.sh with iconv): what the editor opens each file as, beside what the uchardet
// command alone names, both judged by whether the text is the one the true encoding gives.
#include "FileFixture.h"
#include "documents/TextFileEncoder.h"
#include "documents/TextFileReader.h"
#include "platform/encoding/EncodingTable.h"
#include "platform/encoding/StrictCodec.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <iostream>

namespace {

// One row of the corpus list. The test stops at a row whose encoding is none, so a charset name
// that yields none cannot pass unnoticed.
struct CorpusFile {
    QString path;
    Encoding encoding = Encodings::none;
};

// Reads corpus.tsv, where each row holds a file name, a tab and a charset name. Rows without
// exactly two fields are skipped, among them the empty one after a final line break. If the list
// cannot be opened the result is empty, and the size check in the test stops it.
std::vector<CorpusFile> corpus() {
    const QDir folder(qEnvironmentVariable("TERVANE_FIXTURES") + QStringLiteral("/corpus"));
    QFile list(folder.filePath(QStringLiteral("corpus.tsv")));
    EXPECT_TRUE(list.open(QIODevice::ReadOnly));
    std::vector<CorpusFile> files;
    for (const QByteArray &line : list.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split('\t');
        if (fields.size() == 2)
            files.push_back(
                {folder.filePath(QString::fromUtf8(fields[0])), EncodingTable::fromCharsetName(fields[1])});
    }
    return files;
}

// Runs a program with the input on its standard input and returns what it printed. A crash or a
// nonzero exit code gives an empty array, which callers cannot tell from a program that printed
// nothing.
QByteArray run(const QString &program, const QStringList &arguments, const QByteArray &input = {}) {
    QProcess process;
    process.start(program, arguments);
    process.write(input);
    // A program that reads its input to the end, as iconv does here, would otherwise keep waiting
    // for more.
    process.closeWriteChannel();
    process.waitForFinished(10000);
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0
               ? process.readAllStandardOutput()
               : QByteArray();
}

// The uchardet command's answer, decoded as a user of the command would: with iconv.
bool uchardetFindsTheText(const QString &path, const QByteArray &bytes, const QString &text) {
    const QByteArray name = run(QStringLiteral("uchardet"), {path}).trimmed();
    // An empty name covers both a failed command and one that printed nothing.
    if (name.isEmpty())
        return false;
    const QByteArray decoded =
        run(QStringLiteral("iconv"),
            {QStringLiteral("-f"), QString::fromLatin1(name), QStringLiteral("-t"), QStringLiteral("UTF-8")},
            bytes);
    // A name or bytes that iconv rejects leave the output empty, which counts as not found.
    return !decoded.isEmpty() && decoded == text.toUtf8();
}

// The last two fields count the files whose decoded text equals the true text, so neither can
// exceed the first.
struct Tally {
    int files = 0;
    int editor = 0;
    int uchardet = 0;
};

TEST(DetectionCorpus, OpensAtLeastAsManyFilesRightAsTheDetectorAloneAndSavesEveryOneBackUnchanged) {
    const std::vector<CorpusFile> files = corpus();
    ASSERT_GE(files.size(), 100u);
    // Both commands are needed for the comparison. Without them the editor's own checks still run
    // and the test ends as skipped.
    const bool compares = !QStandardPaths::findExecutable(QStringLiteral("uchardet")).isEmpty() &&
                          !QStandardPaths::findExecutable(QStringLiteral("iconv")).isEmpty();
    Tally all;
    Tally unicode;
    QStringList wrong;
    for (const CorpusFile &file : files) {
        SCOPED_TRACE(file.path.toStdString());
        ASSERT_NE(file.encoding, Encodings::none);
        const QByteArray bytes = FileFixture::contents(file.path);
        // The listed encoding must decode the file strictly, or there would be no true text to
        // judge by.
        const std::optional<QString> truth = StrictCodec::decode(bytes, file.encoding);
        ASSERT_TRUE(truth.has_value());

        const FileResult<TextFileReader::Result> read = TextFileReader::read(file.path, {});
        ASSERT_TRUE(read.ok());
        // Judges the text, not the name of the encoding: a file opened in another encoding that
        // gives the same characters counts as right.
        const bool right = read.value().text.toString() == *truth;
        // Whatever it was opened as, an unedited save writes the file's own bytes.
        TextFileEncoder::Settings settings;
        // The form found on reading goes back to the encoder together with the encoding the reader
        // chose, not the listed one, so even a wrongly opened file must survive.
        settings.fileForm = read.value().form;
        EXPECT_EQ(TextFileEncoder::encode(read.value().text, read.value().encoding, settings), bytes);

        const bool detectorRight = compares && uchardetFindsTheText(file.path, bytes, *truth);
        // A Unicode file counts in both tallies and any other in the first alone. The bools add 0
        // or 1.
        for (Tally *tally : {&all, EncodingTable::isUnicode(file.encoding) ? &unicode : nullptr}) {
            if (!tally)
                continue;
            ++tally->files;
            tally->editor += right;
            tally->uchardet += detectorRight;
        }
        // A wrongly opened file is just listed in the report; what fails the test is the totals
        // below.
        if (!right)
            wrong.append(QFileInfo(file.path).fileName() + QStringLiteral(" as ") +
                         QString::fromLatin1(EncodingTable::find(read.value().encoding)->ianaName));
    }
    std::cout << "Detection corpus: the editor opens " << all.editor << " of " << all.files
              << " files with their true text, the uchardet command alone " << all.uchardet
              << "; Unicode forms " << unicode.editor << " and " << unicode.uchardet << " of "
              << unicode.files << ".\n"
              << "Opened otherwise: " << wrong.join(QStringLiteral(", ")).toStdString() << "\n";
    // Stands before the skip, so it also holds on machines without the two commands.
    EXPECT_EQ(unicode.editor, unicode.files);
    if (!compares)
        GTEST_SKIP() << "uchardet or iconv is not installed: nothing to compare with";
    // Totals are compared, not single files: the editor may miss one that the detector gets if it
    // makes up for it elsewhere.
    EXPECT_GE(all.editor, all.uchardet);
    EXPECT_GE(unicode.editor, unicode.uchardet);
}

} // namespace
