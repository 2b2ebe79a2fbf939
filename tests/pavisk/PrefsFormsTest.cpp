/*
 * Checks the conversions between stored preferences and Qt values: font strings to QFont and back,
 * and number arrays to QColor. Unusable input yields a default, the fixed-pitch font or black,
 * while namedFont reports a missing family by returning no value.
 */
#include "pavisk/PrefsForms.h"

#include "support/QtPrinters.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <gtest/gtest.h>

namespace {

QString fixedFamily() {
    return QFontInfo(Prefs::defaultFont()).family();
}

TEST(PrefsFormsTest, DefaultFontIsAUsableFixedPitchFont) {
    const QFont font = Prefs::defaultFont();
    const QFontMetricsF metrics(font);
    // A narrow and a wide letter with equal advances show that the pitch is fixed.
    EXPECT_EQ(metrics.horizontalAdvance(QLatin1Char('i')), metrics.horizontalAdvance(QLatin1Char('M')));
    EXPECT_EQ(QFontInfo(font).pixelSize(), 13);
}

TEST(PrefsFormsTest, FontStringReadsFamilyAndSize) {
    const QString sans = QFontInfo(QFontDatabase::systemFont(QFontDatabase::GeneralFont)).family();
    // The last word is the size, rounded to whole pixels: 9.6 gives 10. A size of 0, -5, 1e9 or
    // nan is dropped for 13 while the family is kept, and an unknown family keeps its size, as in
    // 21.
    const struct {
        QString string;
        QString family;
        int pixelSize;
    } cases[] = {
        {"DejaVu Serif 17", "DejaVu Serif", 17},
        {"  DejaVu   Serif  9.6 ", "DejaVu Serif", 10},
        {"Menlo 11", fixedFamily(), 11},
        {"HelveticaNeue 12", sans, 12},
        // Bogus strings still give the fixed-pitch font.
        {"", fixedFamily(), 13},
        {"No Such Family 21", fixedFamily(), 21},
        {"DejaVu Serif", "DejaVu Serif", 13},
        {"42", fixedFamily(), 13},
        {"DejaVu Serif 0", "DejaVu Serif", 13},
        {"DejaVu Serif -5", "DejaVu Serif", 13},
        {"DejaVu Serif 1e9", "DejaVu Serif", 13},
        {"DejaVu Serif nan", "DejaVu Serif", 13},
        {QString::fromUtf8("\xff\xfe garbage \u2014 \x01"), fixedFamily(), 13},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.string.toStdString());
        const QFont font = Prefs::font(c.string);
        // QFontInfo gives the family really used after substitution; the size is read from the
        // font as it was requested.
        EXPECT_EQ(QFontInfo(font).family(), c.family);
        EXPECT_EQ(font.pixelSize(), c.pixelSize);
    }
}

TEST(PrefsFormsTest, FontStringRoundTrips) {
    for (const QString string : {"DejaVu Sans Mono 13", "DejaVu Serif 17", "DejaVu Sans 8"}) {
        SCOPED_TRACE(string.toStdString());
        EXPECT_EQ(Prefs::string(Prefs::font(string)), string);
    }
    QFont pointSized(QStringLiteral("DejaVu Serif"));
    pointSized.setPixelSize(24);
    EXPECT_EQ(Prefs::font(Prefs::string(pointSized)), pointSized);
    // An alias is stored under the family it stands for, so the string stays stable.
    EXPECT_EQ(Prefs::string(Prefs::font("Menlo 11")), fixedFamily() + " 11");
    EXPECT_EQ(Prefs::string(std::nullopt), Prefs::string(Prefs::defaultFont()));
}

TEST(PrefsFormsTest, NamedFontIsNoneForAMissingFamily) {
    EXPECT_FALSE(Prefs::namedFont("No Such Family", 12).has_value());
    // Stops the test before the next line dereferences an empty optional.
    ASSERT_TRUE(Prefs::namedFont("HelveticaNeue", 12.0).has_value());
    EXPECT_EQ(Prefs::namedFont("HelveticaNeue", 12.0)->pixelSize(), 12);
}

// Three numbers are red, green and blue with full opacity, and a fourth is alpha. Components are
// clamped to 0 through 1, so 2.0, -1.0, 0.5, 7 becomes 1, 0, 0.5, 1. Other lengths and strings,
// even "1", give black.
TEST(PrefsFormsTest, ColorArrays) {
    const QColor black(Qt::black);
    const struct {
        const char *name;
        QVariantList array;
        QColor color;
    } cases[] = {
        {"rgba", {1.0, 0.5, 0.0, 0.25}, QColor::fromRgbF(1, 0.5, 0, 0.25)},
        {"rgb is opaque", {0, 0, 1}, QColor::fromRgbF(0, 0, 1, 1)},
        {"clamped", {2.0, -1.0, 0.5, 7}, QColor::fromRgbF(1, 0, 0.5, 1)},
        {"too short", {1.0, 1.0}, black},
        {"too long", {1, 1, 1, 1, 1}, black},
        {"not numbers", {"1", "0", "0"}, black},
        {"empty", {}, black},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Prefs::color(c.array), c.color);
    }
}

} // namespace
