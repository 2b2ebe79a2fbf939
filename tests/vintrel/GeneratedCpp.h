/*
 * Builds a repeatable list of C++ lines for colouring tests by adding randomly chosen blocks until
 * there are enough lines.
 */
#pragma once

#include <QStringList>
#include <random>

// C++ whose states reach far: block comments over a few or hundreds of lines, raw strings and
// disabled blocks over several, line comments continued on the next line, between ordinary lines.
inline QStringList generatedCpp(int count, unsigned seed) {
    // The standard fixes the output of mt19937, so the same count and seed give the same lines on
    // each run. Plain remainders keep that true, while the standard distributions may differ
    // between libraries.
    std::mt19937 random(seed);
    const QStringList ordinary{QStringLiteral("int value = 42; // the answer"),
                               QStringLiteral("const char *s = \"a \\\" b\";"),
                               QStringLiteral("for (int i = 0; i < n; ++i) {"),
                               QStringLiteral("    total += i * 2; /* short */"),
                               QStringLiteral("}"),
                               QStringLiteral("#include <vector>"),
                               QString(),
                               QStringLiteral("return 'c' + 1;")};
    QStringList lines;
    while (lines.size() < count) {
        // Values 0 to 3 pick a construct that spans lines; the other six in ten add one ordinary
        // line.
        switch (random() % 10) {
        case 0: {
            // About one comment in three is long, with 150 to 549 inner lines; the others have 1
            // to 5.
            const int length = random() % 3 == 0 ? 150 + int(random() % 400) : 1 + int(random() % 5);
            lines << QStringLiteral("/* begins");
            for (int i = 0; i < length; ++i)
                lines << QStringLiteral(" * inside \"not a string\" int x;");
            lines << QStringLiteral(" ends */ int after;");
            break;
        }
        case 1:
            lines << QStringLiteral("auto raw = R\"x(first") << QStringLiteral("  middle )\" still")
                  << QStringLiteral(")x\"; int y;");
            break;
        case 2:
            lines << QStringLiteral("#if 0") << QStringLiteral("int disabled;") << QStringLiteral("#endif");
            break;
        case 3:
            lines << QStringLiteral("// continued \\") << QStringLiteral("still a comment int z;");
            break;
        default:
            lines << ordinary.at(int(random() % ordinary.size()));
        }
    }
    // The last block may run past count. Cutting it gives the exact number of lines but can leave
    // a comment or raw string open at the end.
    return lines.mid(0, count);
}
