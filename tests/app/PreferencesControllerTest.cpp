/*
 * Runs the registration of defaults once and compares what can then be read, in type as well as
 * value, with a table of expected settings. One value is stored beforehand to show that
 * registration ranks below stored values, and the order matters: store, register, compare, then
 * remove the stored value to uncover the registered one. The table also holds keys that must stay
 * without a value.
 */
#include "app/PreferencesController.h"

#include "pavisk/Defaults.h"
#include "pavisk/Prefs.h"
#include "pavisk/PrefsForms.h"
#include "support/QtPrinters.h"

#include <QFontInfo>
#include <gtest/gtest.h>

namespace {

// Gives the variant the type qint64. A plain literal such as 4 would make an int variant and fail
// the type comparison in the loop.
QVariant integer(qint64 value) {
    return value;
}

TEST(PreferencesControllerTest, FirstLaunchReadsEveryRegisteredDefaultWithItsType) {
    // A value stored before registration survives it.
    Defaults().setBool(false, "ShowStatusBar");
    // The controller is shared by the whole process, so this may not be its first start here; a
    // repeated call must leave the same values readable.
    PreferencesController::shared().setDefaults();
    // An earlier test's start may have seeded the list; what counts here is that none is registered.
    Defaults().removeObjectForKey("Snippets");

    // Code prints in the editor's monospaced family.
    const QString printFont = QFontInfo(Prefs::defaultFont()).family() + " 12";
    // The C++ type of each value is part of the expectation: 24.0 must come back as a double,
    // `integer(0)` as a qint64 and ".txt" as a QString.
    const struct {
        const char *key;
        QVariant value;
    } table[] = {
        {"TabWidth", integer(4)},
        {"ShowPageGuideAtColumn", integer(80)},
        {"CompleteAutoAfterDelay", 0.5},
        {"CompleteSuggestAutomatically", false},
        {"CompleteIncludeStandardWords", true},
        {"AlwaysUseTextEncoding", false},
        {"EncodingsPopUp", integer(4)},
        {"ShowSyntaxColors", true},
        {"LineWrap", true},
        {"AutoSave", true},
        {"ShowInvisibleCharacters", false},
        {"ShowLineNumbers", true},
        {"ShowPathBar", false},
        {"IndentNewLinesAutomatically", true},
        {"IndentWithSpaces", false},
        {"HighlightLine", false},
        {"IgnoreCaseAdvancedFind", true},
        {"UseRegularExpressionsAdvancedFind", false},
        {"OnlyInSelectionAdvancedFind", false},
        {"AdvancedFindSearchScope", integer(0)},
        {"PrintHeader", false},
        {"PrintSyntaxColours", false},
        {"OnlyPrintSelection", false},
        {"PrintLineNumbers", false},
        {"MarginsMin", 24.0},
        {"PrintFont", printFont},
        {"MultiTouchGestures", true},
        {"StatusBarPosition", false},
        {"StatusBarWords", true},
        {"UTF8WithBOM", false},
        {"ConvertLineEndings", false},
        {"LineEndings", integer(0)},
        {"ShowSidebar", true},
        {"ShowTabBar", false},
        {"SyncKeyValue", false},
        {"ThreadSyntax", false},
        {"SortDocuments", integer(0)},
        {"AlwaysUseFileNameExtension", false},
        {"FileNameExtension", ".txt"},
        {"OpenUntitled", false},
        {"AutomaticDashSubstitution", false},
        {"AutomaticDataDetection", false},
        {"AutomaticLinkDetection", true},
        {"AutomaticQuoteSubstitution", false},
        {"SmartInsertDelete", false},
        {"AutomaticTextReplacement", true},
        {"AutomaticSpellingCorrection", false},
        {"ContinuousSpellChecking", false},
        {"GrammarChecking", false},
        {"PreferencesTab", integer(0)},
        {"TabCloseButton", true},
        {"RunText", "/bin/sh"},
        {"MergeAllWindows", false},
        {"SwapWindows", false},
        // The user's value, not the registered true.
        {"ShowStatusBar", false},
        // Not registered.
        {"ShowPageGuide", QVariant()},
        {"Snippets", QVariant()},
    };
    for (const auto &entry : table) {
        SCOPED_TRACE(entry.key);
        const QVariant value = Defaults().objectForKey(entry.key);
        // Types are compared separately because QVariant treats numbers of different types as
        // equal when their values match, so a qint64 4 and an int 4 would pass the value check
        // alone.
        EXPECT_EQ(value.userType(), entry.value.userType());
        EXPECT_EQ(value, entry.value);
    }
    // The object is absent, as the table shows, yet reading it as a bool gives false; callers that
    // use `boolForKey` cannot tell the two apart.
    EXPECT_EQ(Defaults().boolForKey("ShowPageGuide"), false);
    // The syntax framework's entries (its theme list among them) come in the same registration.
    EXPECT_FALSE(Defaults().arrayForKey(Prefs::themes).isEmpty());
    // Once the stored false is gone the registered true appears, so registration did record its
    // value underneath. This also leaves the key clean for later tests.
    Defaults().removeObjectForKey("ShowStatusBar");
    EXPECT_EQ(Defaults().boolForKey("ShowStatusBar"), true);
}

} // namespace
