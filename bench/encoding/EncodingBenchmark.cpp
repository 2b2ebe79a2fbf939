// Decoding, encoding and detection on 200 MB inputs made here, beside iconv and Qt's own
// converters on the same data in the same run. Throughput is of the encoded bytes.
//
// By default freed memory stays in the heap, so every converter writes into pages it has
// touched before and the figures compare the converters themselves. With --fresh-pages each
// result lands in newly mapped memory, as when a file is opened once: the kernel's page faults
// then cost about as much as the conversion.
#include "platform/encoding/DetectingReader.h"
#include "platform/encoding/EncodingDetector.h"
#include "platform/encoding/EncodingGuesser.h"
#include "platform/encoding/StrictCodec.h"

#include <QByteArray>
#include <QString>
#include <benchmark/benchmark.h>
#include <cstring>
#include <iconv.h>
#include <limits>
#include <malloc.h>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr int inputSize = 200 << 20;

// Words drawn at random, separated by spaces, with a line break now and then, until `size` bytes.
QByteArray words(const std::vector<QString> &vocabulary, int size, bool latin1) {
    std::mt19937 random(1);
    QByteArray bytes;
    bytes.reserve(size + 64);
    while (bytes.size() < size) {
        const QString &word = vocabulary[random() % vocabulary.size()];
        bytes += latin1 ? word.toLatin1() : word.toUtf8();
        bytes += random() % 12 == 0 ? '\n' : ' ';
    }
    // Cut at an ASCII byte so the input stays valid.
    int end = size;
    while (quint8(bytes[end - 1]) >= 0x80)
        --end;
    bytes.truncate(end);
    return bytes;
}

std::vector<QString> split(const char *text) {
    std::vector<QString> list;
    for (const QString &word : QString::fromUtf8(text).split(QLatin1Char(' ')))
        list.push_back(word);
    return list;
}

const QByteArray &asciiInput() {
    static const QByteArray bytes =
        words(split("the quick brown fox jumps over a lazy dog while int main return 0; if (x) { y = z; } "
                    "print value of items in list for each line of text editor buffer"),
              inputSize, false);
    return bytes;
}

const QByteArray &mixedInput() {
    static const QByteArray bytes =
        words(split("съешь же ещё этих мягких французских булок да выпей чаю в чащах юга жил бы цитрус "
                    "我能 吞下 玻璃 而不 伤 身体 这是 一段 用来 检验 编码 识别 是否 正确 的 中文 文字 "
                    "天地 玄黄 宇宙 洪荒 日月 盈昃 辰宿 列张 text, 42."),
              inputSize, false);
    return bytes;
}

const QByteArray &latin1Input() {
    static const QByteArray bytes =
        words(split("voilà l'été à paris café crème brûlée et déjà vu garçon où est la forêt le coeur a ses "
                    "raisons que la raison ne connaît point"),
              inputSize, true);
    return bytes;
}

const QByteArray &input(int which) {
    return which == 0 ? asciiInput() : which == 1 ? mixedInput() : latin1Input();
}

const char *label(int which) {
    return which == 0 ? "ASCII" : which == 1 ? "Cyrillic+Chinese" : "Latin 1";
}

const QString &decoded(int which) {
    static const QString texts[] = {QString::fromUtf8(asciiInput()), QString::fromUtf8(mixedInput()),
                                    QString::fromLatin1(latin1Input())};
    return texts[which];
}

Encoding encodingOf(int which) {
    return which == 2 ? Encodings::isoLatin1 : Encodings::utf8;
}

// Runs `step` on input `state.range(0)` once per iteration and counts that input's bytes.
template <typename Step> void measure(benchmark::State &state, Step step) {
    const int which = int(state.range(0));
    input(which);
    for (auto _ : state)
        step(which);
    state.SetBytesProcessed(int64_t(state.iterations()) * input(which).size());
    state.SetLabel(label(which));
}

template <typename T> void keep(const std::optional<T> &result) {
    if (!result)
        std::abort();
    benchmark::DoNotOptimize(result->constData());
}

// iconv into a buffer allocated per call, as a decoder returning a new string would.
void iconvConvert(const char *to, const char *from, const char *data, size_t size, size_t capacity) {
    iconv_t converter = iconv_open(to, from);
    std::unique_ptr<char[]> out(new char[capacity]);
    char *in = const_cast<char *>(data);
    char *target = out.get();
    size_t left = size;
    size_t room = capacity;
    if (iconv(converter, &in, &left, &target, &room) == size_t(-1))
        std::abort();
    benchmark::DoNotOptimize(target);
    iconv_close(converter);
}

void decodeOurs(benchmark::State &state) {
    measure(state, [](int which) { keep(StrictCodec::decode(input(which), encodingOf(which))); });
}

// Pieces of 64 Ki units, as a text buffer would take them; nothing of the input's size is allocated.
void decodeOursInChunks(benchmark::State &state) {
    measure(state, [](int which) {
        if (!StrictCodec::decodeInChunks(input(which), encodingOf(which), 1 << 16,
                                         [](QStringView piece) { benchmark::DoNotOptimize(piece.data()); }))
            std::abort();
    });
}

void decodeQt(benchmark::State &state) {
    measure(state, [](int which) {
        const QString text = which == 2 ? QString::fromLatin1(input(which)) : QString::fromUtf8(input(which));
        benchmark::DoNotOptimize(text.constData());
    });
}

void decodeIconv(benchmark::State &state) {
    measure(state, [](int which) {
        const QByteArray &bytes = input(which);
        iconvConvert("UTF-16LE", which == 2 ? "ISO-8859-1" : "UTF-8", bytes.constData(), size_t(bytes.size()),
                     size_t(bytes.size()) * 2);
    });
}

void encodeOurs(benchmark::State &state) {
    decoded(int(state.range(0)));
    measure(state, [](int which) { keep(StrictCodec::encode(decoded(which), encodingOf(which))); });
}

void encodeQt(benchmark::State &state) {
    decoded(int(state.range(0)));
    measure(state, [](int which) {
        const QByteArray bytes = which == 2 ? decoded(which).toLatin1() : decoded(which).toUtf8();
        benchmark::DoNotOptimize(bytes.constData());
    });
}

void encodeIconv(benchmark::State &state) {
    decoded(int(state.range(0)));
    measure(state, [](int which) {
        const QString &text = decoded(which);
        iconvConvert(which == 2 ? "ISO-8859-1" : "UTF-8", "UTF-16LE",
                     reinterpret_cast<const char *>(text.utf16()), size_t(text.size()) * 2,
                     size_t(text.size()) * 3);
    });
}

// The whole chain a document reader runs on bytes it could not read by itself: guess, then the
// first lossless decode.
void detect(benchmark::State &state) {
    measure(state, [](int which) {
        std::optional<QString> text;
        EncodingDetector::detect(ByteSample::of(input(which)), {}, [&](Encoding encoding) {
            text = StrictCodec::decode(input(which), encoding);
            return text.has_value();
        });
        keep(text);
    });
}

void guess(benchmark::State &state) {
    measure(state, [](int which) { benchmark::DoNotOptimize(EncodingGuesser::guess(input(which))); });
}

void detectingReader(benchmark::State &state) {
    measure(state, [](int which) {
        std::optional<QString> text;
        // Latin 1 without a mark is the detector's to guess: the reader finds nothing there.
        benchmark::DoNotOptimize(DetectingReader::read(ByteSample::of(input(which)), {}, [&](Encoding encoding) {
            text = StrictCodec::decode(input(which), encoding);
            return text.has_value();
        }));
        benchmark::DoNotOptimize(text);
    });
}

void allInputs(benchmark::internal::Benchmark *benchmark) {
    benchmark->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();
}

} // namespace

BENCHMARK(decodeOurs)->Apply(allInputs);
BENCHMARK(decodeOursInChunks)->Apply(allInputs);
BENCHMARK(decodeQt)->Apply(allInputs);
BENCHMARK(decodeIconv)->Apply(allInputs);
BENCHMARK(encodeOurs)->Apply(allInputs);
BENCHMARK(encodeQt)->Apply(allInputs);
BENCHMARK(encodeIconv)->Apply(allInputs);
BENCHMARK(detect)->Apply(allInputs);
BENCHMARK(guess)->Apply(allInputs);
BENCHMARK(detectingReader)->Apply(allInputs);

int main(int argc, char **argv) {
    bool freshPages = false;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--fresh-pages") == 0)
            freshPages = true;
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    if (!freshPages) {
        mallopt(M_MMAP_MAX, 0);
        mallopt(M_TRIM_THRESHOLD, std::numeric_limits<int>::max());
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
