/*
 * Builds a menu bar with a submenu and a separator, runs Localize::localizeMainMenu over it with a
 * table of translations installed, and checks titles at each level. An item without a translation
 * keeps its text.
 */
#include "pavisk/Localize.h"

#include "support/QtPrinters.h"
#include "support/TableTranslator.h"

#include <QCoreApplication>
#include <QMenuBar>
#include <gtest/gtest.h>

namespace {

TEST(LocalizeTest, LocalizesEveryMenuAndItemTitle) {
    QMenuBar bar;
    QMenu *file = bar.addMenu("File");
    QAction *close = file->addAction("Close");
    file->addSeparator();
    QMenu *recent = file->addMenu("Open Recent");
    QAction *clear = recent->addAction("Clear Menu");
    QAction *untranslated = recent->addAction("Untranslated");

    TableTranslator translator({{"File", "Ablage"},
                                {"Close", "Schließen"},
                                {"Open Recent", "Benutzte Dokumente"},
                                {"Clear Menu", "Leeren"}});
    QCoreApplication::installTranslator(&translator);
    Localize::localizeMainMenu(&bar);
    // The checks run after the translator is gone, so they pass only if the translated titles were
    // stored in the menus and actions.
    QCoreApplication::removeTranslator(&translator);

    EXPECT_EQ(file->title(), "Ablage");
    EXPECT_EQ(close->text(), "Schließen");
    EXPECT_EQ(recent->title(), "Benutzte Dokumente");
    EXPECT_EQ(clear->text(), "Leeren");
    EXPECT_EQ(untranslated->text(), "Untranslated");
}

} // namespace
