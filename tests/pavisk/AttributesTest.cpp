/*
 * Checks that a font key and a colour key in the defaults become a pair of text attributes, and
 * that malformed values give usable ones too.
 */
#include "pavisk/Attributes.h"

#include "pavisk/Defaults.h"
#include "pavisk/Prefs.h"
#include "pavisk/PrefsForms.h"
#include "platform/text/AttributeName.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

TEST(AttributesTest, FontAndColorComeFromTheirKeys) {
    Defaults().setString("DejaVu Serif 15", Prefs::textFont);
    // The components run from 0 to 1 as red, green, blue and alpha, so this is opaque green.
    Defaults().setObject(QVariantList{0.0, 1.0, 0.0, 1.0}, Prefs::Color::text);
    const QVariantMap attributes = Attributes::fontKey(Prefs::textFont, Prefs::Color::text);
    EXPECT_EQ(attributes.size(), 2);
    EXPECT_EQ(attributes.value(AttributeName::font).value<QFont>(), Prefs::font("DejaVu Serif 15"));
    EXPECT_EQ(attributes.value(AttributeName::foregroundColor).value<QColor>(), QColor(Qt::green));

    // Malformed values from outside fall back to the default font and colour.
    Defaults().setInteger(3, Prefs::textFont);
    // Even a colour's name is malformed here: the key expects a list, so the result is black and
    // not red.
    Defaults().setString("red", Prefs::Color::text);
    const QVariantMap fallback = Attributes::fontKey(Prefs::textFont, Prefs::Color::text);
    EXPECT_EQ(fallback.value(AttributeName::font).value<QFont>(), Prefs::defaultFont());
    EXPECT_EQ(fallback.value(AttributeName::foregroundColor).value<QColor>(), QColor(Qt::black));
    // Stored values outlive the temporary Defaults objects, so they are removed for later tests.
    Defaults().removeObjectForKey(Prefs::textFont);
    Defaults().removeObjectForKey(Prefs::Color::text);
}

} // namespace
