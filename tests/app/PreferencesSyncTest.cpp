/*
 * Checks how the preferences controller keeps themes, snippets and commands in step between the
 * defaults and a key-value store. Local changes to the defaults are observed and sent to the
 * store; outside changes arrive through the store's handler, are checked for shape and written to
 * the defaults without being sent back. Most tests use an in-memory store that logs its writes,
 * and the last ones use a real folder. The controller and the defaults are shared by the process,
 * so the fixture sets a known theme list first and detaches the store afterwards.
 */
#include "app/AppPrefs.h"
#include "app/KeyValueStore.h"
#include "app/PreferencesController.h"
#include "app/SyncFolderStore.h"
#include "pavisk/Defaults.h"
#include "platform/files/SyncFolder.h"
#include "support/QtPrinters.h"
#include "support/TurnPump.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <map>

namespace {

// Holds values in memory and logs the key of each write made through `setObject()`. Tests fill
// `entries` directly to imitate data from elsewhere, which leaves `written` untouched, so the log
// shows just what the controller sent.
class RecordingStore final : public KeyValueStore {
public:
    std::map<QString, QVariant> entries;
    std::vector<QString> written;
    std::function<void(const QVariantMap &)> handler;

    // An absent key gives an invalid variant, which differs from a stored empty list.
    QVariant objectForKey(const QString &key) const override {
        const auto found = entries.find(key);
        return found == entries.end() ? QVariant() : found->second;
    }
    void setObject(const QVariant &value, const QString &key) override {
        entries[key] = value;
        written.push_back(key);
    }
    // There is nothing to flush in memory, so synchronizing succeeds at once.
    bool synchronize() override { return true; }
    void setExternalChangeHandler(std::function<void(const QVariantMap &)> fn) override {
        // The handler is kept so that a test can call it itself and so decide when an outside
        // change arrives.
        handler = std::move(fn);
    }
};

// Runs the event loop until `done` or five seconds passed (the folder is watched by the loop).
void waitFor(const std::function<bool()> &done) {
    // Running out of time is not reported, so callers must assert the condition themselves
    // afterwards. The short sleep keeps the loop from spinning while the file watcher has nothing
    // to deliver.
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 5000) {
        pumpTurns(1);
        QThread::msleep(10);
    }
}

QByteArray readAll(const QString &path) {
    QFile file(path);
    // A file that cannot be opened gives the same result as an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QVariant colour(double red) {
    // Only the first component varies, so a single number such as 0.2 tells which theme a colour
    // came from.
    return QVariantList{red, 0.5, 0.5, 1.0};
}

QVariantList list(std::initializer_list<QVariantMap> records) {
    // Each map is wrapped in its own variant, giving a list of records, the shape in which themes,
    // snippets and commands are stored.
    QVariantList result;
    for (const QVariantMap &record : records)
        result.append(record);
    return result;
}

class PreferencesSyncTest : public ::testing::Test {
protected:
    PreferencesSyncTest() {
        // Called before the themes are stored, so the list and the index below are set with the
        // observations already running. The first theme has text and background colours, the
        // second has just a text colour.
        controller.setDefaults(); // starts the theme observations once per process
        Defaults().setObject(
            list({{{Prefs::Color::text, colour(0.1)}, {Prefs::Color::background, colour(0.9)}},
                  {{Prefs::Color::text, colour(0.2)}}}),
            Prefs::themes);
        Defaults().setInteger(0, Prefs::currentTheme);
    }
    ~PreferencesSyncTest() override {
        // Observation stops before the keys are removed; otherwise clearing them could be taken
        // for local changes and sent on. Dropping the store also ends the life of the object that
        // `startSync()` returned a reference to.
        controller.removeValuesObserver();
        controller.setKeyValueStore(nullptr);
        for (const QString &key :
             {Prefs::themes, Prefs::currentTheme, Prefs::Color::text, Prefs::Color::background,
              Prefs::snippets, Prefs::commands, Prefs::syncKeyValue})
            Defaults().removeObjectForKey(key);
    }

    // Sync as it starts when "SyncKeyValue" is on at launch.
    RecordingStore &startSync() {
        auto store = std::make_unique<RecordingStore>();
        // The reference is taken before ownership moves to the controller. It stays valid until
        // another store is set or the fixture is destroyed.
        RecordingStore &kept = *store;
        controller.setKeyValueStore(std::move(store));
        // The setting is stored before the store is initialized, as it would be found at a launch.
        // Entries a test adds to the returned store come later, so they count as changes and are
        // not taken at start.
        Defaults().setBool(true, Prefs::syncKeyValue);
        controller.initializeKeyValueStore();
        return kept;
    }

    PreferencesController &controller = PreferencesController::shared();
};

TEST_F(PreferencesSyncTest, ChoosingAThemeCopiesItIntoTheDefaultsWithoutChangingTheList) {
    // The list is saved whole for comparison because copying a theme changes a colour, and colour
    // changes are normally written into the current theme. Selecting index 1 must bring in 0.2
    // without that second step altering the list.
    const QVariant themes = Defaults().objectForKey(Prefs::themes);
    Defaults().setInteger(1, Prefs::currentTheme);
    EXPECT_EQ(Defaults().objectForKey(Prefs::Color::text), colour(0.2));
    EXPECT_EQ(Defaults().objectForKey(Prefs::themes), themes);
}

TEST_F(PreferencesSyncTest, AColourChangeIsWrittenIntoTheCurrentThemeOnly) {
    // Index 0 is current, so 0.3 replaces 0.1 in the first theme. Its background stays, showing
    // that one entry is updated and not the whole theme replaced.
    Defaults().setObject(colour(0.3), Prefs::Color::text);
    const QVariantList themes = Defaults().objectForKey(Prefs::themes).toList();
    ASSERT_EQ(themes.size(), 2);
    EXPECT_EQ(themes[0].toMap().value(Prefs::Color::text), colour(0.3));
    EXPECT_EQ(themes[0].toMap().value(Prefs::Color::background), colour(0.9));
    EXPECT_EQ(themes[1].toMap().value(Prefs::Color::text), colour(0.2));

    // An index past the list: the colour applies, no theme changes.
    Defaults().setInteger(5, Prefs::currentTheme);
    const QVariant before = Defaults().objectForKey(Prefs::themes);
    Defaults().setObject(colour(0.4), Prefs::Color::text);
    EXPECT_EQ(Defaults().objectForKey(Prefs::themes), before);
    EXPECT_EQ(Defaults().objectForKey(Prefs::Color::text), colour(0.4));
}

TEST_F(PreferencesSyncTest, AUsersEmptyListIsNotReseeded) {
    // An empty list is a stored value and not a missing one, so seeding has to ask whether the key
    // exists and not whether the list has entries.
    Defaults().setObject(QVariantList(), Prefs::snippets);
    controller.insertDefaultData();
    EXPECT_EQ(Defaults().objectForKey(Prefs::snippets), QVariant(QVariantList()));
}

TEST_F(PreferencesSyncTest, ListsStoredHereGoToTheStoreAndListsFromTheStoreDoNotComeBack) {
    RecordingStore &store = startSync();
    const QVariantList snippets = list({{{"name", "hello"}, {"text", "Hello"}}});
    Defaults().setObject(snippets, Prefs::snippets);
    // One change must give one write; a second entry here would mean the controller reacted twice
    // to the same store.
    EXPECT_EQ(store.written, std::vector<QString>{Prefs::snippets});
    EXPECT_EQ(store.entries[Prefs::snippets], QVariant(snippets));

    // A malformed list is not sent.
    Defaults().setObject(QVariantList{1, 2}, Prefs::commands);
    EXPECT_EQ(store.written.size(), 1u);

    const QVariantList arrived = list({{{"name", "from elsewhere"}}});
    // Assigned to `entries` directly, so these values look as if another machine had put them
    // there.
    store.entries[Prefs::snippets] = arrived;
    store.entries[Prefs::themes] = list({{{Prefs::Color::text, colour(0.7)}}});
    // The log is emptied so that whatever it holds later was sent after the outside change
    // arrived.
    store.written.clear();
    ASSERT_TRUE(store.handler);
    store.handler({{KeyValueStore::changeReasonKey, qint64(KeyValueStore::serverChange)},
                   {KeyValueStore::changedKeysKey, QVariantList{Prefs::snippets, Prefs::themes}}});
    // A turn of the event loop runs before the checks, so that an echo to the store delivered
    // through the loop would be seen too.
    pumpTurns(1);
    EXPECT_EQ(Defaults().objectForKey(Prefs::snippets), QVariant(arrived));
    // The index is still 0, so the first theme of the arrived list takes effect at once and its
    // 0.7 becomes the text colour.
    EXPECT_EQ(Defaults().objectForKey(Prefs::Color::text), colour(0.7));
    EXPECT_EQ(store.written, std::vector<QString>{});

    // Observed again afterwards.
    Defaults().setObject(snippets, Prefs::snippets);
    // Pulling must suspend the sending of changes just for its own writes: the next local change
    // is sent as before.
    EXPECT_EQ(store.written, std::vector<QString>{Prefs::snippets});
}

TEST_F(PreferencesSyncTest, OutsideChangesForOtherReasonsOrWithoutKeysChangeNothing) {
    RecordingStore &store = startSync();
    // The store holds a well-formed list that would be taken if a notice were accepted, so a
    // missing local value shows that the notice was refused.
    store.entries[Prefs::snippets] = list({{{"name", "from elsewhere"}}});
    const struct {
        const char *name;
        QVariantMap information;
    } table[] = {
        {"quota",
         {{KeyValueStore::changeReasonKey, qint64(2)},
          {KeyValueStore::changedKeysKey, QVariantList{Prefs::snippets}}}},
        {"account",
         {{KeyValueStore::changeReasonKey, qint64(3)},
          {KeyValueStore::changedKeysKey, QVariantList{Prefs::snippets}}}},
        {"no reason", {{KeyValueStore::changedKeysKey, QVariantList{Prefs::snippets}}}},
        {"keys not strings",
         {{KeyValueStore::changeReasonKey, qint64(0)}, {KeyValueStore::changedKeysKey, QVariantList{1}}}},
    };
    // The notices go straight to the controller and not through the store's handler. Rows build on
    // each other: an accepted one would leave snippets behind and fail the rows after it too.
    for (const auto &row : table) {
        SCOPED_TRACE(row.name);
        controller.updatedKeyValueStoreItems(row.information);
        EXPECT_FALSE(Defaults().objectForKey(Prefs::snippets).isValid());
    }
}

// The store is outside data: only the three lists in their own shape ever reach the settings.
TEST_F(PreferencesSyncTest, ForeignKeysMissingAndMalformedValuesChangeNothingLocal) {
    RecordingStore &store = startSync();
    const QVariantList local = list({{{"name", "mine"}}});
    Defaults().setObject(local, Prefs::snippets);
    // The local lists are stored first, because storing them sends them to the store and would
    // overwrite the malformed commands entry planted below.
    Defaults().setObject(local, Prefs::commands);
    // This key is a setting of the program and not one of the synchronized lists. Even when it is
    // named as changed, its registered value must stay.
    store.entries[Prefs::runText] = QStringLiteral("/tmp/evil");
    store.entries[Prefs::commands] = QStringLiteral("not a list");
    store.entries[Prefs::themes] = QVariantList{1, 2};
    // "Snippets" is listed as changed but the store has no value for it.
    store.handler({{KeyValueStore::changeReasonKey, qint64(KeyValueStore::serverChange)},
                   {KeyValueStore::changedKeysKey,
                    QVariantList{Prefs::runText, Prefs::snippets, Prefs::commands, Prefs::themes}}});
    pumpTurns(1);
    EXPECT_EQ(Defaults().stringForKey(Prefs::runText), QStringLiteral("/bin/sh"));
    EXPECT_EQ(Defaults().objectForKey(Prefs::snippets), QVariant(local));
    EXPECT_EQ(Defaults().objectForKey(Prefs::commands), QVariant(local));
    EXPECT_EQ(Defaults().arrayForKey(Prefs::themes).size(), 2);
}

// Command and snippet records from the store are outside data too: a list holding a record whose
// known fields have the wrong type is refused whole.
TEST_F(PreferencesSyncTest, PulledListsWithWrongTypedRecordsChangeNothingLocal) {
    RecordingStore &store = startSync();
    const QVariantList local = list({{{"name", "mine"}, {"text", "echo mine"}}});
    Defaults().setObject(local, Prefs::commands);
    // Every row breaks one known field by type. Numbers are not converted to text, and neither
    // "yes" nor 1 passes for a bool.
    const struct {
        const char *name;
        QVariantMap record;
    } table[] = {
        {"name a number", {{"name", 42}, {"text", "echo"}}},
        {"name an object", {{"name", QVariantMap{{"x", 1}}}, {"text", "echo"}}},
        {"text a list", {{"name", "n"}, {"text", QVariantList{"echo"}}}},
        {"inline a string", {{"name", "n"}, {"text", "echo"}, {"inline", "yes"}}},
        {"suppress a number", {{"name", "n"}, {"suppressCommandResult", 1}}},
    };
    for (const auto &row : table) {
        SCOPED_TRACE(row.name);
        // A good record precedes the bad one, so taking the list record by record would let "fine"
        // through and change the local commands. The local list must stay exactly as it was.
        store.entries[Prefs::commands] = list({{{"name", "fine"}, {"text", "echo"}}, row.record});
        store.handler({{KeyValueStore::changeReasonKey, qint64(KeyValueStore::serverChange)},
                       {KeyValueStore::changedKeysKey, QVariantList{Prefs::commands}}});
        pumpTurns(1);
        EXPECT_EQ(Defaults().objectForKey(Prefs::commands), QVariant(local));
    }
    // Unknown fields of any type are the record's own business.
    const QVariantList extra = list({{{"name", "n"}, {"text", "echo"}, {"colour", 3}}});
    store.entries[Prefs::commands] = extra;
    store.handler({{KeyValueStore::changeReasonKey, qint64(KeyValueStore::serverChange)},
                   {KeyValueStore::changedKeysKey, QVariantList{Prefs::commands}}});
    pumpTurns(1);
    EXPECT_EQ(Defaults().objectForKey(Prefs::commands), QVariant(extra));
}

// The folder held other machines' lists before this program started: they are taken at start,
// with the checks of a pull, and not sent back.
TEST_F(PreferencesSyncTest, ListsInTheSyncFolderAtStartAreTaken) {
    QTemporaryDir folder;
    const QVariantList local = list({{{"name", "mine"}, {"text", "1"}}});
    // Local lists exist before the start, so the test shows which side wins: a valid list in the
    // folder replaces the local one, and a refused list leaves it.
    Defaults().setObject(local, Prefs::snippets);
    Defaults().setObject(local, Prefs::commands);
    // As another machine's program left them.
    const auto write = [&folder](const QString &key, const QByteArray &json) {
        QFile file(folder.filePath(key + ".json"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(json);
    };
    write(Prefs::snippets, R"([{"name": "theirs", "text": "2"}])");
    // The name is a number, so this file has the same kind of fault as the records refused in a
    // pull, and the local commands must survive.
    write(Prefs::commands, R"([{"name": 7, "text": "echo"}])");
    write(Prefs::themes, R"([{"TextColor": [0.8, 0.5, 0.5, 1.0]}])");
    const QVariantList theirs = list({{{"name", "theirs"}, {"text", "2"}}});
    // Read before the store starts, so the comparison below can show that the local commands were
    // not written over a file whose content was refused.
    const QByteArray commandsFile = readAll(folder.filePath(Prefs::commands + ".json"));

    controller.setKeyValueStore(std::make_unique<SyncFolderStore>(folder.path()));
    Defaults().setBool(true, Prefs::syncKeyValue);
    controller.initializeKeyValueStore();
    // No turn of the event loop is pumped before these checks: the lists are taken within
    // `initializeKeyValueStore()` itself.
    EXPECT_EQ(Defaults().objectForKey(Prefs::snippets), QVariant(theirs));
    EXPECT_EQ(Defaults().objectForKey(Prefs::commands), QVariant(local));
    // The file's one theme replaces the two from the fixture, and as index 0 is current its 0.8
    // reaches the text colour.
    EXPECT_EQ(Defaults().objectForKey(Prefs::Color::text), colour(0.8));
    EXPECT_EQ(readAll(folder.filePath(Prefs::commands + ".json")), commandsFile);

    // Observed from then on.
    Defaults().setObject(local, Prefs::snippets);
    // Read through the controller's store, as the test gave up its own pointer when it handed the
    // store over.
    EXPECT_EQ(controller.keyValueStore()->objectForKey(Prefs::snippets), QVariant(local));
}

// A theme is copied as font and colours only: other keys, and entries of the wrong type, stay out.
TEST_F(PreferencesSyncTest, ATakenThemeSetsOnlyItsFontAndColours) {
    const QVariant before = Defaults().objectForKey(Prefs::Color::background);
    // One valid colour sits beside a colour given as text, a font given as a number and two keys
    // that are no part of a theme, so the checks below show each entry being judged on its own.
    Defaults().setObject(list({{{Prefs::Color::text, colour(0.6)},
                                {Prefs::Color::background, QStringLiteral("red")},
                                {Prefs::textFont, 12},
                                {Prefs::currentTheme, qint64(0)},
                                {Prefs::runText, QStringLiteral("/tmp/evil")}}}),
                         Prefs::themes);
    // The index is already 0 and does not change, so the copy is asked for directly.
    controller.insertCurrentTheme();
    EXPECT_EQ(Defaults().objectForKey(Prefs::Color::text), colour(0.6));
    EXPECT_EQ(Defaults().objectForKey(Prefs::Color::background), before);
    EXPECT_EQ(Defaults().stringForKey(Prefs::runText), QStringLiteral("/bin/sh"));
    // The 12 in the theme is an int, so the font setting keeps its string.
    EXPECT_EQ(Defaults().objectForKey(Prefs::textFont).userType(), QMetaType::QString);
}

// Two programs whose stores share one sync folder.
TEST_F(PreferencesSyncTest, SnippetsAddedInOneProgramArriveInTheOtherThroughTheFolder) {
    QTemporaryDir folder;
    controller.setKeyValueStore(std::make_unique<SyncFolderStore>(folder.path()));
    Defaults().setBool(true, Prefs::syncKeyValue);
    controller.initializeKeyValueStore();
    // A second store on the same folder plays the other program. It bypasses the controller, so
    // its values can reach the defaults only through the folder.
    SyncFolderStore other(folder.path());
    bool told = false;
    other.setExternalChangeHandler([&told](const QVariantMap &) { told = true; });

    const QVariantList mine = list({{{"name", "here"}, {"text", "1"}}});
    Defaults().setObject(mine, Prefs::snippets);
    // The wait can also end by running out of time, so the check below on the value is what
    // decides.
    waitFor([&] { return told; });
    EXPECT_EQ(other.objectForKey(Prefs::snippets), QVariant(mine));

    const QVariantList theirs = list({{{"name", "there"}, {"text", "2"}}});
    other.setObject(theirs, Prefs::snippets);
    // Waits for the value itself, since the controller holds its store's handler and the test has
    // no notice of its own to wait for. The write must pass through the folder, the watcher and
    // the checks of a pull before it shows in the defaults.
    waitFor([&] { return Defaults().objectForKey(Prefs::snippets) == QVariant(theirs); });
    EXPECT_EQ(Defaults().objectForKey(Prefs::snippets), QVariant(theirs));
}

} // namespace
