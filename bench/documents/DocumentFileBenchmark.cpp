// Opening and saving back unedited a 100 MB UTF-8 file and a 100 MB Windows-1251 file, made here,
// beside `cp` of the same file; opening also a 100 MB Shift_JIS file, with the memory each read
// takes at its peak. Open is read, detection and decoding; save is encoding and the safe
// write with its sync and the encoding attribute. Each saved file is checked to be identical to the
// original before anything is timed. The document rows run the same through the program's
// document: reading into an editor pane's text view, and saving from it.
#include "documents/Document.h"
#include "documents/DocumentPane.h"
#include "documents/TextFileEncoder.h"
#include "documents/TextFileReader.h"
#include "documents/TextFileSaver.h"
#include "documents/TextStorage.h"
#include "pavisk/BasicTextView.h"
#include "platform/encoding/StrictCodec.h"
#include "platform/files/FileReader.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/TextBuffer.h"
#include "platform/text/TextStorageBase.h"

#include <QApplication>
#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <fcntl.h>
#include <malloc.h>
#include <random>
#include <thread>
#include <unistd.h>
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
    const QString vocabulary =
        encoding == Encodings::utf8
            ? QStringLiteral("the quick brown fox jumps over a lazy dog int main return 0; "
                             "Grüße naïve café Ärger — “quoted” ≠ 日本語 テキスト ✓ 😀")
        : encoding == Encodings::shiftJIS
            ? QStringLiteral(
                  "川に 架かる 古い 橋は 夏の 間 ずっと 工事で 通れなかった ので 市場まで 歩きました "
                  "霧が ゆっくりと 畑の 上から 晴れて いきます 2026")
            : QStringLiteral("Съешь же ещё этих мягких французских булок да выпей чаю "
                             "Широкая электрификация южных губерний даст мощный толчок 2026");
    file.write(words(vocabulary, encoding));
    file.close();
    made.emplace_back(encoding, fixture);
    return made.back().second;
}

Encoding encodingOf(const benchmark::State &state) {
    constexpr Encoding encodings[] = {Encodings::utf8, Encodings::windowsCP1251, Encodings::shiftJIS};
    return encodings[state.range(0)];
}

// The process's resident memory now, in bytes.
double residentBytes() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * double(sysconf(_SC_PAGESIZE)) : 0;
}

// The highest resident memory above the start while `work` runs, sampled every millisecond.
template <typename Work> double peakGrowth(Work work) {
    malloc_trim(0);
    const double start = residentBytes();
    std::atomic<bool> done{false};
    std::atomic<double> peak{start};
    std::thread sampler([&] {
        while (!done) {
            peak = std::max(peak.load(), residentBytes());
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    work();
    peak = std::max(peak.load(), residentBytes());
    done = true;
    sampler.join();
    return peak - start;
}

// The peak is the memory the read took while it ran, the text it made included.
void BM_Open(benchmark::State &state) {
    const Fixture &files = fixture(encodingOf(state));
    double peak = 0;
    qint64 units = 0;
    for (auto _ : state) {
        peak = std::max(peak, peakGrowth([&] {
                            FileResult<TextFileReader::Result> read = TextFileReader::read(files.source, {});
                            if (!read || read.value().encoding != encodingOf(state))
                                state.SkipWithError("wrong encoding");
                            else
                                units = read.value().text.length();
                        }));
    }
    const qint64 size = QFile(files.source).size();
    state.SetBytesProcessed(state.iterations() * size);
    state.counters["peak_MiB"] = peak / (1 << 20);
    state.counters["peak_per_file_byte"] = peak / double(size);
    // Against the text's own two bytes a unit: what is held beside the text at the peak.
    state.counters["peak_per_text_byte"] = peak / double(std::max<qint64>(2 * units, 1));
}

// The bytes of the save alone, without the write.
void BM_Encode(benchmark::State &state) {
    const Fixture &files = fixture(encodingOf(state));
    const TextFileReader::Result read = TextFileReader::read(files.source, {}).value();
    const QString text = read.text.toString();
    for (auto _ : state) {
        const std::optional<QByteArray> bytes = TextFileEncoder::encode(text, read.encoding, {});
        benchmark::DoNotOptimize(bytes->data());
    }
    state.SetBytesProcessed(state.iterations() * QFile(files.source).size());
}

// The same from a snapshot of a text buffer, as a document's save encodes on its save queue.
void BM_EncodeSnapshot(benchmark::State &state) {
    const Fixture &files = fixture(encodingOf(state));
    const TextFileReader::Result read = TextFileReader::read(files.source, {}).value();
    for (auto _ : state) {
        const std::optional<QByteArray> bytes =
            TextFileEncoder::encode(read.text.snapshot(), read.encoding, {});
        benchmark::DoNotOptimize(bytes->data());
    }
    state.SetBytesProcessed(state.iterations() * QFile(files.source).size());
}

void BM_Save(benchmark::State &state) {
    const Fixture &files = fixture(encodingOf(state));
    const TextFileReader::Result read = TextFileReader::read(files.source, {}).value();
    for (auto _ : state) {
        const std::optional<QByteArray> bytes =
            TextFileEncoder::encode(read.text.snapshot(), read.encoding, {});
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

// The limit a save is held to: the same bytes written by `cp` over the file and synced to the disk
// (a save syncs, `cp` alone does not).
void BM_CopyAndSync(benchmark::State &state) {
    const Fixture &files = fixture(encodingOf(state));
    const QByteArray saved = QFile::encodeName(files.saved);
    for (auto _ : state) {
        const bool copied = QProcess::execute(QStringLiteral("cp"), {files.source, files.saved}) == 0;
        const int fd = ::open(saved.constData(), O_WRONLY | O_CLOEXEC);
        if (!copied || fd < 0 || ::fsync(fd) != 0)
            state.SkipWithError("cp or fsync failed");
        if (fd >= 0)
            ::close(fd);
    }
    state.SetBytesProcessed(state.iterations() * QFile(files.source).size());
}

// The editor pane as the document sees it: a text view showing the document's storage.
class Pane final : public QObject, public DocumentPane {
public:
    BasicTextView *textView() const override { return m_view.get(); }
    ScrollView *scrollView() const override { return m_view.get(); }
    void setDocument(Documents::Document *document) override {
        m_document = document;
        m_view->layoutManager()->replaceTextStorage(document->textStorage());
    }
    Documents::Document *document() const override { return m_document; }
    // A pane with no segues and no panels.
    bool performSegueWithIdentifier(SegueIdentifier, QObject *) override { return false; }
    ViewController *infoViewController() const override { return nullptr; }
    ViewController *hexViewController() const override { return nullptr; }
    ViewController *goToLineViewController() const override { return nullptr; }
    void dismissViewController(ViewController *) override {}

private:
    std::unique_ptr<BasicTextView> m_view = std::make_unique<BasicTextView>();
    Documents::Document *m_document = nullptr;
};

qint64 shownLength(const Pane &pane) {
    return pane.textView()->textStorage()->string().length();
}

// Read and hand-over into the pane's text view (the read runs here rather than on the reading
// thread; the work is the same).
void BM_DocumentOpen(benchmark::State &state) {
    const Fixture &files = fixture(encodingOf(state));
    for (auto _ : state) {
        Documents::Document document;
        Pane pane;
        document.setTextViewController(&pane);
        PlatformError error;
        if (!document.readFromURL(QUrl::fromLocalFile(files.source), Documents::Document::typeName, &error)) {
            state.SkipWithError("read failed");
            break;
        }
        while (shownLength(pane) == 0)
            QCoreApplication::processEvents();
        if (document.encoding() != encodingOf(state))
            state.SkipWithError("wrong encoding");
    }
    state.SetBytesProcessed(state.iterations() * QFile(files.source).size());
}

// The save the user makes with Ctrl+S: a copy of the fixture opened as the document's file and
// saved over itself. A snapshot of the pane's text on the main thread, then on the save queue the
// bytes and the write (version store, safe write, attribute). "main_ms" is the part spent in
// saveToURL, on the main thread.
void BM_DocumentSave(benchmark::State &state) {
    const Fixture &files = fixture(encodingOf(state));
    QFile::remove(files.saved);
    QFile::copy(files.source, files.saved);
    const QUrl url = QUrl::fromLocalFile(files.saved);
    Documents::Document document;
    Pane pane;
    document.setTextViewController(&pane);
    PlatformError error;
    document.readFromURL(url, Documents::Document::typeName, &error);
    document.setFileURL(url);
    while (shownLength(pane) == 0)
        QCoreApplication::processEvents();
    std::chrono::steady_clock::duration onMainThread{};
    for (auto _ : state) {
        bool done = false;
        std::optional<PlatformError> failure;
        const auto start = std::chrono::steady_clock::now();
        document.saveToURL(url, Documents::Document::typeName, ::Document::SaveOperation::save,
                           [&](const std::optional<PlatformError> &result) {
                               failure = result;
                               done = true;
                           });
        onMainThread += std::chrono::steady_clock::now() - start;
        while (!done)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (failure) {
            state.SkipWithError("save failed");
            break;
        }
    }
    if (FileReader::readAll(files.saved).value() != FileReader::readAll(files.source).value())
        state.SkipWithError("saved bytes differ");
    state.SetBytesProcessed(state.iterations() * QFile(files.source).size());
    state.counters["main_ms"] = std::chrono::duration<double, std::milli>(onMainThread).count() /
                                double(std::max<qint64>(state.iterations(), 1));
}

// A file of `gigabytes` GB (10⁹ bytes) of UTF-8 read into a text buffer: everything up to the
// reader's limit opens. The counters are the text's length and the resident memory while the
// text is held, against the file's size (run alone, in a fresh process, for the memory to be its).
void BM_OpenLarge(benchmark::State &state) {
    const qint64 size = state.range(0) * 1000'000'000LL;
    const QString path = folder().filePath(QStringLiteral("large-%1.txt").arg(state.range(0)));
    {
        // One MB of words, Latin and accented, repeated.
        const QByteArray block =
            words(QStringLiteral("the quick brown fox jumps over a lazy dog Grüße café"), Encodings::utf8)
                .left(1 << 20);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        for (qint64 written = 0; written < size;) {
            QByteArray piece = block.left(int(std::min<qint64>(block.size(), size - written)));
            while (!piece.isEmpty() && quint8(piece.back()) >= 0x80)
                piece.chop(1); // never cut a character
            written += file.write(piece);
        }
    }
    for (auto _ : state) {
        FileResult<TextFileReader::Result> read = TextFileReader::read(path, {});
        if (!read) {
            state.SkipWithError(read.error().message().toStdString().c_str());
            break;
        }
        state.counters["units"] = double(read.value().text.length());
        state.counters["resident_per_byte"] = residentBytes() / double(size);
    }
    QFile::remove(path);
}

// Argument 0 is UTF-8, 1 is Windows-1251, 2 (opened only) Shift_JIS.
BENCHMARK(BM_Open)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Encode)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EncodeSnapshot)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Save)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Copy)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CopyAndSync)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_DocumentOpen)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();
// Each save over the file keeps the previous one in the version store: a few iterations.
BENCHMARK(BM_DocumentSave)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
// 1 and 2 GB; needs three times the file's size in memory and its size in the temporary folder.
BENCHMARK(BM_OpenLarge)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace

int main(int argc, char **argv) {
    // The document keeps versions and reads settings under the XDG folders: private ones here.
    const QTemporaryDir &dir = folder();
    for (const char *variable : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME"})
        qputenv(variable, QFile::encodeName(dir.path()));
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
