// The function list of 100 MB of C, parsed as the Functions menu's background task parses it: the
// text's comments, strings, preprocessor lines and function bodies hidden, then the C pattern run
// on what is left. The text is ordinary C: a comment block, a function with a switch of macro
// blocks, a K&R definition, a prototype and an initialised table, repeated.
#include "documents/Document.h"
#include "documents/FunctionsController.h"
#include "platform/text/TextBuffer.h"
#include "vintrel/SyntaxProperties.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

TextBuffer cText(qint64 size) {
    QString block;
    for (int i = 0; block.size() < (1 << 20); ++i) {
        const QString n = QString::number(i);
        block += QStringLiteral("/*\n * step_%1: runs one step (see run_%1(); it returns 0).\n */\n"
                                "static int\nstep_%1(struct state *s, int (*next)(int, void *))\n{\n"
                                "    switch (s->op) {\n    vmcase(OP_MOVE) {\n        s->a = \"{%1}\";\n"
                                "        break;\n    }\n    default:\n        return next(s->op, s);\n    }\n"
                                "    return 0;\n}\n\nint old_%1(a, b)\n    int a;\n    char *b;\n{\n"
                                "    return a + *b;\n}\n\nvoid prototype_%1(void);\n"
                                "static const int table_%1[] = { 1, 2, 3 };\n\n")
                     .arg(n);
    }
    TextBuffer text;
    while (text.length() + block.size() <= size)
        text.append(block);
    return text;
}

void BM_FunctionListOf100MBOfC(benchmark::State &state) {
    static const TextBuffer text = cText(100'000'000);
    Documents::Document document;
    const SyntaxProperties c =
        SyntaxProperties::forType(SyntaxType::fromRawValue(QStringLiteral("C")).value());
    FunctionsController::ParseInput input;
    input.document = &document;
    input.alive = &document;
    input.hasWindowController = true;
    input.hasSyntax = true;
    input.functionPattern = c.functionPattern();
    input.functionStripString = c.functionStripString();
    input.codeMaskRules = c.codeMaskRules();
    input.text = text.snapshot();
    size_t functions = 0;
    for (auto _ : state) {
        const std::optional<FunctionsController::FunctionList> list =
            FunctionsController::parseFunctions(input, false);
        functions = list ? list->size() : 0;
        benchmark::DoNotOptimize(functions);
    }
    state.counters["functions"] = double(functions);
    state.counters["MB"] = double(text.length()) / 1e6;
}
BENCHMARK(BM_FunctionListOf100MBOfC)->Unit(benchmark::kMillisecond)->Iterations(3);

// The masking step alone, its share of the above.
void BM_CodeMaskOf100MBOfC(benchmark::State &state) {
    static const TextBuffer text = cText(100'000'000);
    const CodeMaskRules rules =
        SyntaxProperties::forType(SyntaxType::fromRawValue(QStringLiteral("C")).value()).codeMaskRules();
    for (auto _ : state)
        benchmark::DoNotOptimize(CodeMask::masked(text.snapshot(), rules).size());
}
BENCHMARK(BM_CodeMaskOf100MBOfC)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
