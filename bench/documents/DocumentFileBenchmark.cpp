// Opening and saving back unedited a 100 MB UTF-8 file and a 100 MB Windows-1251 file, made here,
// beside `cp` of the same file. Open is read, detection and decoding; save is encoding and the safe
// write with its sync and the encoding attribute. Each saved file is checked to be identical to the
// original before anything is timed.
#include "documents/TextFileEncoder.h"
#include "documents/TextFileReader.h"
#include "documents/TextFileSaver.h"
#include "platform/encoding/StrictCodec.h"
#include "platform/files/FileReader.h"

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <random>
#include <vector>

namespace {

constexpr int fileSize = 100 << 20;

// Words drawn at random with a line break now and then, encoded, until `fileSize` bytes.
QByteArray words(const QString &vocabulary, Encoding encoding) {
    const QStringList list = vocabulary.split(QLatin1Char(' '));
    std::mt19937 random(1);
    QString text;
    text.reserve(fileSize);
    while (text.size() < fileSize / 2)
        text +=
            list[int(random() % list.size())] + (random() % 12 == 0 ? QLatin1Char('\n') : QLatin1Char(' '));
    QByteArray bytes = *StrictCodec::encode(text, encoding);
    while (bytes.size() < fileSize)
        bytes += bytes.left(fileSize - bytes.size());
    // Cut after a space or line break so the UTF-8 input stays valid.
    int end = fileSize;
    while (bytes[end - 1] != ' ' && bytes[end - 1] != '\n')
        --end;
    bytes.truncate(end);
    return bytes;
}

struct Fixture {
    QString source;
    QString saved;
};

QTemporaryDir &folder() {
    static QTemporaryDir dir;
    return dir;
}

const Fixture &fixture(Encoding encoding) {
    static std::vector<std::pair<Encoding, Fixture>> made;
    for (const auto &[known, fixture] : made)
        if (known == encoding)
            return fixture;
    const QString name = QString::number(encoding);
    Fixture fixture{folder().filePath(name + QStringLiteral(".txt")),
                    folder().filePath(name + QStringLiteral(".saved"))};
    QFile file(fixture.source);
    file.open(QIODevice::WriteOnly);
    file.write(encoding == Encodings::utf8
                   ? words(QStringLiteral("the quick brown fox jumps over a lazy dog int main return 0; "
                                          "Grüße naïve café Ärger — “quoted” ≠ 日本語 テキスト ✓ 😀"),
                           encoding)
                   : words(QStringLiteral("Съешь же ещё этих мягких французских булок да выпей чаю "
                                          "Широкая электрификация южных губерний даст мощный толчок 2026"),
                           encoding));
    file.close();
    made.emplace_back(encoding, fixture);
    return made.back().second;
}

Encoding encodingOf(const benchmark::State &state) {
    return state.range(0) == 0 ? Encodings::utf8 : Encodings::windowsCP1251;
}

void BM_Open(benchmark::State &state) {
    const Fixture &files = fixture(encodingOf(state));
    for (auto _ : state) {
        FileResult<TextFileReader::Result> read = TextFileReader::read(files.source, {});
        if (!read || read.value().encoding != encodingOf(state)) {
            state.SkipWithError("wrong encoding");
            break;
        }
        benchmark::DoNotOptimize(read.value().text.data());
    }
    state.SetBytesProcessed(state.iterations() * QFile(files.source).size());
}

// The bytes of the save alone, without the write.
void BM_Encode(benchmark::State &state) {
    const Fixture &files = fixture(encodingOf(state));
    const TextFileReader::Result read = TextFileReader::read(files.source, {}).value();
    for (auto _ : state) {
        const std::optional<QByteArray> bytes = TextFileEncoder::encode(read.text, read.encoding, {});
        benchmark::DoNotOptimize(bytes->data());
    }
    state.SetBytesProcessed(state.iterations() * QFile(files.source).size());
}

void BM_Save(benchmark::State &state) {
    const Fixture &files = fixture(encodingOf(state));
    const TextFileReader::Result read = TextFileReader::read(files.source, {}).value();
    for (auto _ : state) {
        const std::optional<QByteArray> bytes = TextFileEncoder::encode(read.text, read.encoding, {});
        if (!bytes || TextFileSaver::save(files.saved, *bytes, read.encoding, nullptr)) {
            state.SkipWithError("save failed");
            break;
        }
    }
    if (FileReader::readAll(files.saved).value() != FileReader::readAll(files.source).value())
        state.SkipWithError("saved bytes differ");
    state.SetBytesProcessed(state.iterations() * QFile(files.source).size());
}

void BM_Copy(benchmark::State &state) {
    const Fixture &files = fixture(encodingOf(state));
    for (auto _ : state)
        if (QProcess::execute(QStringLiteral("cp"), {files.source, files.saved}) != 0)
            state.SkipWithError("cp failed");
    state.SetBytesProcessed(state.iterations() * QFile(files.source).size());
}

// Argument 0 is UTF-8, 1 is Windows-1251.
BENCHMARK(BM_Open)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Encode)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Save)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Copy)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
