/*
 * Registers fall-back settings, then links the theme keys, three lists and an optional store
 * through observers on the defaults. A font or colour write goes into the current theme's entry of
 * the theme list and on to the store; a new theme index goes the other way, into the font and
 * colour keys. Two guards stop these paths from feeding each other: shouldResaveTheme is false
 * during a theme copy, and the list observers are off while lists are copied from the store.
 * Neither guard is locked, so store callbacks move to the main thread first.
 */
#include "app/PreferencesController.h"

#include "app/AppPrefs.h"
#include "app/FindScope.h"
#include "app/KeyValueStore.h"
#include "app/PreferencesTab.h"
#include "app/SortDocuments.h"
#include "pavisk/Const.h"
#include "pavisk/Defaults.h"
#include "pavisk/LineEnding.h"
#include "pavisk/PrefsForms.h"
#include "platform/core/Dispatch.h"
#include "platform/core/PropertyList.h"
#include "platform/encoding/Encoding.h"
#include "vintrel/SyntaxColor.h"
#include "vintrel/SyntaxHelper.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QSet>
#include <algorithm>
#include <utility>
#include <vector>

namespace {
// An empty list passes, an absent value does not, and a single entry that is no dictionary refuses
// the whole list.
bool isArrayOfDictionaries(const QVariant &value) {
    if (value.userType() != QMetaType::QVariantList)
        return false;
    const QVariantList list = value.toList();
    return std::all_of(list.begin(), list.end(),
                       [](const QVariant &entry) { return entry.userType() == QMetaType::QVariantMap; });
}

// A snippet or command record whose known fields hold their own types: names and texts are
// strings, the two switches Booleans. A record of another shape never reaches the menus.
bool isWellTypedRecord(const QVariant &record) {
    const QVariantMap fields = record.toMap();
    // Only fields that are present are tested: an empty record passes, while one whose text is the
    // number 5 fails. Unknown fields are let through.
    for (const QString &key : {Const::Key::name, Const::Key::text})
        if (fields.contains(key) && fields.value(key).userType() != QMetaType::QString)
            return false;
    for (const QString &key : {Const::Key::inline_, Const::Key::suppressCommandResult})
        if (fields.contains(key) && fields.value(key).userType() != QMetaType::Bool)
            return false;
    return true;
}

// The font and colour keys a theme sets, in their order of observation.
const std::vector<QString> &themeKeys() {
    // The first key is the index that selects a theme, not a part of one; observeValueForKeyPath
    // handles it apart from the font and the thirteen colours after it.
    static const std::vector<QString> keys = {
        Prefs::currentTheme,         Prefs::textFont,
        Prefs::Color::command,       Prefs::Color::comment,
        Prefs::Color::instruction,   Prefs::Color::keyword,
        Prefs::Color::api,           Prefs::Color::variable,
        Prefs::Color::string,        Prefs::Color::attribute,
        Prefs::Color::background,    Prefs::Color::text,
        Prefs::Color::invisibleText, Prefs::Color::selectedText,
        Prefs::Color::highlightLine,
    };
    return keys;
}

// The lists mirrored with the key-value store.
const std::vector<QString> &mirroredKeys() {
    // This is also the list of permitted keys: updatedKeyValueStoreItems ignores a changed key
    // that is not in it.
    static const std::vector<QString> keys = {Prefs::snippets, Prefs::commands, Prefs::themes};
    return keys;
}
} // namespace

PreferencesController &PreferencesController::shared() {
    static PreferencesController controller;
    return controller;
}

PreferencesController::~PreferencesController() = default;

void PreferencesController::setDefaults() {
    QVariantMap defaults = defaultsTable();
    SyntaxHelper::addToDefaults(defaults);
    // Registration comes before everything else because the steps below already read settings such
    // as the theme index and the sync switch.
    Defaults().registerDefaults(defaults);
    // A later call registers the table again but stops here, so observers and the delayed seeding
    // are set up once.
    if (std::exchange(m_started, true))
        return;
    // The theme is applied before its keys are observed, so these writes cannot reach
    // observeValueForKeyPath and be saved back into the theme list.
    SyntaxHelper::insertCurrentTheme();
    initializeKeyValueStore();
    for (const QString &key : themeKeys())
        Defaults().observe(key, this, [this, key] { observeValueForKeyPath(key); });
    // By now the store's lists have been taken over, so a snippet list from another machine is
    // found by insertDefaultData and is not replaced with the built-in one.
    Delay(0.05, this, [this] { insertDefaultData(); });
}

void PreferencesController::setKeyValueStore(std::unique_ptr<KeyValueStore> store) {
    m_keyValueStore = std::move(store);
}

std::optional<std::pair<int, QVariantList>> PreferencesController::currentThemeAndList() {
    const qint64 index = Defaults().integerForKey(Prefs::currentTheme);
    const QVariant list = Defaults().objectForKey(Prefs::themes);
    // The index must be below the size: with three themes 2 is accepted and 3 is not, and an empty
    // list has no valid index at all.
    if (!isArrayOfDictionaries(list) || index < 0 || index >= list.toList().size())
        return std::nullopt;
    return std::pair(int(index), list.toList());
}

void PreferencesController::insertCurrentTheme() {
    // Only the font and colour entries of the right type: a theme is outside data (it may come
    // from another machine), and none of its entries may reach any other setting.
    shouldResaveTheme = false;
    SyntaxHelper::insertCurrentTheme();
    shouldResaveTheme = true;
}

void PreferencesController::insertDefaultData() {
    for (const auto &[key, resource] : {std::pair(Prefs::snippets, defaultSnippetsResource),
                                        std::pair(Prefs::commands, defaultCommandsResource)}) {
        // A skipped key does not end the loop, so the commands are still seeded when the snippets
        // exist or their resource cannot be read.
        if (Defaults().objectForKey(key).isValid())
            continue;
        QFile file(resource);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QJsonDocument json = QJsonDocument::fromJson(file.readAll());
        const QVariant list = json.isArray() ? PropertyList::fromJson(json.array()) : QVariant();
        // Unparsable JSON gives an invalid value and is refused here. The key then stays absent,
        // and the next start tries again.
        if (isArrayOfDictionaries(list))
            Defaults().setObject(list, key);
    }
}

void PreferencesController::initializeKeyValueStore() {
    if (!Defaults().boolForKey(Prefs::syncKeyValue) || !m_keyValueStore)
        return;
    QPointer<PreferencesController> self(this);
    // Outside changes may arrive on any thread; the settings change on the main thread only.
    m_keyValueStore->setExternalChangeHandler([self](const QVariantMap &information) {
        Main(self, [self, information] { self->updatedKeyValueStoreItems(information); });
    });
    m_keyValueStore->synchronize();
    // What the store held before this start (other machines' changes made while this program
    // was not running) is no outside change the store reports: it is taken as a pull takes it.
    removeValuesObserver();
    for (const QString &key : mirroredKeys())
        takeFromStore(key);
    observeValues();
}

void PreferencesController::observeValues() {
    // Removing first keeps one observer per key however often this is called; a second one would
    // send every change twice.
    removeValuesObserver();
    for (const QString &key : mirroredKeys())
        Defaults().observe(key, this, [this, key] { observeValueForKeyPath(key); });
}

void PreferencesController::removeValuesObserver() {
    for (const QString &key : mirroredKeys())
        Defaults().removeObserver(key, this);
}

void PreferencesController::observeValueForKeyPath(const QString &keyPath) {
    if (keyPath == Prefs::themes || keyPath == Prefs::currentTheme) {
        insertCurrentTheme();
        return;
    }
    if (keyPath == Prefs::snippets || keyPath == Prefs::commands) {
        pushToStore(keyPath);
        return;
    }
    // The font or a colour.
    SyntaxColor::prepareColors();
    if (!shouldResaveTheme)
        return;
    auto current = currentThemeAndList();
    if (!current)
        return;
    // The list is a copy. With index 1, entry 1 is changed in it and the whole list is written
    // back, since the setting is stored as one value.
    auto &[index, themes] = *current;
    QVariantMap theme = themes.at(index).toMap();
    const QVariant value = Defaults().objectForKey(keyPath);
    if (value.isValid())
        theme.insert(keyPath, value);
    else
        theme.remove(keyPath);
    themes[index] = theme;
    Defaults().setObject(themes, Prefs::themes);
    // The observer of the theme list only applies the theme and sends nothing, so the push has to
    // be made here.
    pushToStore(Prefs::themes);
}

void PreferencesController::pushToStore(const QString &key) {
    const QVariant list = Defaults().objectForKey(key);
    // The switch is read at each push, so turning it off stops the sending from the next change
    // on. A malformed local list is not sent.
    if (!m_keyValueStore || !Defaults().boolForKey(Prefs::syncKeyValue) || !isArrayOfDictionaries(list))
        return;
    m_keyValueStore->setObject(list, key);
    m_keyValueStore->synchronize();
}

void PreferencesController::updatedKeyValueStoreItems(const QVariantMap &information) {
    if (!m_keyValueStore)
        return;
    const QVariant reason = information.value(KeyValueStore::changeReasonKey);
    // A missing reason would convert to 0, which equals serverChange, hence the separate validity
    // test. Quota and account changes (2 and 3) are ignored.
    if (!reason.isValid() || (reason.toLongLong() != KeyValueStore::serverChange &&
                              reason.toLongLong() != KeyValueStore::initialSyncChange))
        return;
    const QVariant changed = information.value(KeyValueStore::changedKeysKey);
    const QVariantList keys = changed.toList();
    // One key that is no string discards the whole report. These early returns come before the
    // observers are removed, so they cannot leave the lists unobserved.
    if (changed.userType() != QMetaType::QVariantList ||
        !std::all_of(keys.begin(), keys.end(),
                     [](const QVariant &key) { return key.userType() == QMetaType::QString; }))
        return;
    // Unobserved while copying, so that the copies are not sent back.
    removeValuesObserver();
    for (const QVariant &entry : keys) {
        const QString key = entry.toString();
        if (std::find(mirroredKeys().begin(), mirroredKeys().end(), key) == mirroredKeys().end()) {
            // The set lives as long as the process, so each unknown key is logged once and not at
            // every report.
            static QSet<QString> logged;
            if (!logged.contains(key)) {
                logged.insert(key);
                qWarning("Key-value store: the key %s is not synchronised; ignored", qPrintable(key));
            }
            continue;
        }
        takeFromStore(key);
    }
    observeValues();
}

void PreferencesController::takeFromStore(const QString &key) {
    // The store is outside data: only the mirrored lists, and only in their own shape, reach the
    // settings; a missing or malformed value never replaces or deletes the local list.
    const QVariant value = m_keyValueStore->objectForKey(key);
    if (!isArrayOfDictionaries(value))
        return;
    if (key != Prefs::themes) {
        const QVariantList records = value.toList();
        // One bad record refuses the whole list, so the local list is never mixed with a partial
        // one. Themes skip this test because insertCurrentTheme picks their entries by type.
        if (!std::all_of(records.begin(), records.end(), isWellTypedRecord)) {
            qWarning("Key-value store: the list %s holds records of the wrong type; ignored",
                     qPrintable(key));
            return;
        }
    }
    // An equal list is not written again. An empty list is valid, though, and does replace a local
    // one that has entries.
    if (Defaults().objectForKey(key) == value)
        return;
    Defaults().setObject(value, key);
    // With the list observers removed, nothing else would apply the new theme list to the font and
    // colour keys.
    if (key == Prefs::themes)
        insertCurrentTheme();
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
        {Prefs::Print::font, Prefs::string(Prefs::namedFont(QStringLiteral("Menlo"), 12.0))},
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
