#include "app/PreferencesController.h"

#include "app/AppPrefs.h"
#include "app/FindScope.h"
#include "app/PreferencesTab.h"
#include "app/SortDocuments.h"
#include "pavisk/Defaults.h"
#include "pavisk/LineEnding.h"
#include "pavisk/PrefsForms.h"
#include "platform/encoding/Encoding.h"
#include "vintrel/SyntaxHelper.h"

PreferencesController &PreferencesController::shared() {
    static PreferencesController controller;
    return controller;
}

void PreferencesController::setDefaults() {
    QVariantMap defaults = defaultsTable();
    SyntaxHelper::addToDefaults(defaults);
    Defaults().registerDefaults(defaults);
}

QVariantMap PreferencesController::defaultsTable() {
    // Types matter: Bool, Int (qint64) and Double entries are read back with those types.
    const auto integer = [](auto value) { return QVariant(qint64(value)); };
    return {
        {Prefs::tabWidth, integer(4)},
        {Prefs::showPageGuideAtColumn, integer(80)},
        {Prefs::Complete::autoAfterDelay, 0.5},
        {Prefs::Complete::suggestAutomatically, false},
        {Prefs::Complete::includeStandardWords, true},
        {Prefs::alwaysUseTextEncoding, false},
        {Prefs::encodingsPopUp, integer(Encodings::utf8)},
        {Prefs::showSyntaxColors, true},
        {Prefs::lineWrap, true},
        {Prefs::autoSave, true},
        {Prefs::showInvisibleCharacters, false},
        {Prefs::showStatusBar, true},
        {Prefs::showLineNumbers, true},
        {Prefs::showPathBar, false},
        {Prefs::Indent::newLinesAutomatically, true},
        {Prefs::Indent::withSpaces, false},
        {Prefs::highlightLine, false},
        {Prefs::AdvancedFind::ignoreCase, true},
        {Prefs::AdvancedFind::useRegularExpressions, false},
        {Prefs::AdvancedFind::onlyInSelection, false},
        {Prefs::AdvancedFind::searchScope, integer(FindScope::currentDocument)},
        {Prefs::Print::header, false},
        {Prefs::Print::syntaxColours, false},
        {Prefs::Print::onlySelection, false},
        {Prefs::Print::lineNumbers, false},
        {Prefs::Print::marginsMin, 24.0},
        {Prefs::Print::font, Prefs::string(Prefs::namedFont(QStringLiteral("HelveticaNeue"), 12.0))},
        {Prefs::multiTouchGestures, true},
        {Prefs::StatusBar::position, false},
        {Prefs::StatusBar::words, true},
        {Prefs::utf8WithBOM, false},
        {Prefs::convertLineEndings, false},
        {Prefs::lineEndings, integer(LineEnding::lf)},
        {Prefs::showSidebar, true},
        {Prefs::showTabBar, false},
        {Prefs::syncKeyValue, false},
        {Prefs::threadSyntax, false},
        {Prefs::sortDocuments, integer(SortDocuments::nameAsc)},
        {Prefs::alwaysUseFileNameExtension, false},
        {Prefs::fileNameExtension, QStringLiteral(".txt")},
        {Prefs::openUntitled, false},
        {Prefs::Substitution::automaticDashSubstitution, false},
        {Prefs::Substitution::automaticDataDetection, false},
        {Prefs::Substitution::automaticLinkDetection, true},
        {Prefs::Substitution::automaticQuoteSubstitution, false},
        {Prefs::Substitution::smartInsertDelete, false},
        {Prefs::Substitution::automaticTextReplacement, true},
        {Prefs::Spelling::automaticSpellingCorrection, false},
        {Prefs::Spelling::continuousSpellChecking, false},
        {Prefs::Spelling::grammarChecking, false},
        {Prefs::preferencesTab, integer(PreferencesTab::general)},
        {Prefs::tabCloseButton, true},
        {Prefs::runText, QStringLiteral("/bin/sh")},
        {Prefs::mergeAllWindows, false},
        {Prefs::swapWindows, false},
    };
}
