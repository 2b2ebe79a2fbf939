/*
 * Checks a settings store that keeps its values in a JSON file and falls back to registered
 * defaults. Covered are typed reads, persistence, observers, files that are damaged or can't be
 * read, and reads that race with writes. Each test works in a temporary folder of its own, so no
 * stored value carries over. To see what reached the disk, tests open a second UserDefaults on the
 * same path once the first has been destroyed or synchronized.
 */
#include "platform/core/UserDefaults.h"

#include "support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPoint>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <memory>

namespace {

class UserDefaultsTest : public ::testing::Test {
protected:
    // Must stay above path, whose initializer asks it for the folder. The "sub" folder does not
    // exist at first, so tests that write through the store also need it to create the folder.
    QTemporaryDir dir;
    QString path = dir.filePath("sub/Settings.json");

    // The assertion leaves only this helper, not the test that called it. The file is closed on
    // return, so its contents are complete before a store opens it.
    void writeFile(const QByteArray &contents) {
        QDir().mkpath(dir.filePath("sub"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contents);
    }
};

TEST_F(UserDefaultsTest, UserValueWinsOverRegisteredAndRemovalFallsBack) {
    UserDefaults defaults(path);
    defaults.registerDefaults({{"Width", 4}, {"Name", "plain"}});
    EXPECT_EQ(defaults.integerForKey("Width"), 4);
    EXPECT_EQ(defaults.objectForKey("Missing"), QVariant());

    defaults.setInteger(8, "Width");
    defaults.registerDefaults({{"Width", 6}});
    EXPECT_EQ(defaults.integerForKey("Width"), 8);

    defaults.removeObjectForKey("Width");
    // Falls back to 6 and not 4: the second registration replaced the default even while the
    // user's 8 was hiding it.
    EXPECT_EQ(defaults.integerForKey("Width"), 6);
}

TEST_F(UserDefaultsTest, TypedReadsCheckTheShape) {
    UserDefaults defaults(path);
    defaults.registerDefaults({{"Flag", true}, {"Text", "registered"}, {"List", QVariantList{1, 2}}});
    // Wrong shapes from outside: each typed read falls back to the registered value, then to empty.
    defaults.setString("yes", "Flag");
    defaults.setInteger(3, "Text");
    defaults.setString("x", "List");
    defaults.setString("x", "Map");
    defaults.setObject(QVariantList{1, "two", 3}, "Color");

    EXPECT_EQ(defaults.boolForKey("Flag"), true);
    EXPECT_EQ(defaults.stringForKey("Text"), "registered");
    EXPECT_EQ(defaults.arrayForKey("List"), (QVariantList{qint64(1), qint64(2)}));
    EXPECT_EQ(defaults.dictionaryForKey("Map"), QVariantMap());
    EXPECT_EQ(defaults.dataForKey("Text"), QByteArray());
    // One string among the numbers disqualifies the whole list, and with no default registered for
    // this key the result is empty.
    EXPECT_EQ(defaults.colorArrayForKey("Color"), QVariantList());
    EXPECT_EQ(defaults.doubleForKey("List"), 0.0);
    // Numbers convert among each other.
    defaults.setDouble(2.5, "Number");
    EXPECT_EQ(defaults.doubleForKey("Number"), 2.5);
    EXPECT_EQ(defaults.boolForKey("Number"), true);
    defaults.setBool(true, "Number");
    EXPECT_EQ(defaults.integerForKey("Number"), 1);
    // A ranged read treats a number outside the range as the wrong shape.
    defaults.registerDefaults({{"Order", 2}});
    // One below and one above the range 0 to 3. Both fall back to the registered 2, while the
    // upper bound itself is accepted further down.
    for (const qint64 stored : {qint64(-1), qint64(4)}) {
        defaults.setInteger(stored, "Order");
        EXPECT_EQ(defaults.integerForKey("Order", 0, 3), 2) << stored;
    }
    defaults.setInteger(3, "Order");
    EXPECT_EQ(defaults.integerForKey("Order", 0, 3), 3);
}

TEST_F(UserDefaultsTest, NonPropertyListValueIsRefused) {
    UserDefaults defaults(path);
    defaults.setString("kept", "Key");
    // A point can't be stored, neither directly nor inside a list. Both calls must leave the
    // earlier string in place instead of clearing the key.
    defaults.setObject(QVariant::fromValue(QPoint(1, 2)), "Key");
    defaults.setObject(QVariantList{QVariant::fromValue(QPoint(1, 2))}, "Key");
    EXPECT_EQ(defaults.stringForKey("Key"), "kept");
}

TEST_F(UserDefaultsTest, NegateOfAnAbsentKeyStoresTrue) {
    UserDefaults defaults(path);
    // An absent key counts as false, so the first call stores and returns true. The second stores
    // false as a real value; it does not remove the key.
    EXPECT_EQ(defaults.negateWithBoolKey("Toggle"), true);
    EXPECT_EQ(defaults.objectForKey("Toggle"), QVariant(true));
    EXPECT_EQ(defaults.negateWithBoolKey("Toggle"), false);
    EXPECT_EQ(defaults.objectForKey("Toggle"), QVariant(false));
}

TEST_F(UserDefaultsTest, EveryValueKindPersistsAcrossInstances) {
    // The values are chosen to be lost easily: an integer beyond 32 bits, a fraction that has no
    // exact binary form, and data that begins with a NUL and therefore needs its length spelled
    // out.
    const struct {
        const char *key;
        QVariant value;
    } cases[] = {
        {"Bool", false},
        {"Integer", qint64(-1234567890123)},
        {"Double", 0.1},
        {"String", QString::fromUtf8("caf\u00e9 \u2014 \"quoted\"")},
        {"Data", QByteArray("\x00\xff{\"$data\"}", 12)},
        {"Array", QVariantList{qint64(1), "two", QVariantList{}}},
        // A dictionary that looks like the file's own form of data stays a dictionary.
        {"Dictionary", QVariantMap{{"$data", "bm90IGRhdGE="}}},
        {"Nested", QVariantMap{{"inner", QVariantList{true, 1.5, "s"}}, {"$", QVariantMap{}}}},
    };
    {
        // Destroyed at the end of this block, before the reader opens the path, so whatever the
        // reader finds came from the file.
        UserDefaults writer(path);
        for (const auto &c : cases)
            writer.setObject(c.value, c.key);
    }
    UserDefaults reader(path);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(reader.objectForKey(c.key), c.value);
    }
}

TEST_F(UserDefaultsTest, SynchronizeMakesChangesVisibleToAnotherInstance) {
    UserDefaults first(path);
    first.setBool(false, "ShowStatusBar");
    // The first store is still alive when the second opens, so this call, not a destructor, has to
    // bring the value to disk.
    first.synchronize();
    UserDefaults second(path);
    second.registerDefaults({{"ShowStatusBar", true}});
    EXPECT_EQ(second.boolForKey("ShowStatusBar"), false);
}

TEST_F(UserDefaultsTest, ObserverRunsOnTheWritingThreadAndMayWriteAnotherKey) {
    UserDefaults defaults(path);
    QObject context;
    QThread *observedOn = nullptr;
    defaults.observe("Source", &context, [&] {
        observedOn = QThread::currentThread();
        // Writes to the store from inside its own notification. If observers were called with a
        // non-recursive lock held, this would hang.
        defaults.setInteger(defaults.integerForKey("Source") * 2, "Derived");
    });
    int derivedSeen = 0;
    defaults.observe("Derived", &context, [&] { derivedSeen = int(defaults.integerForKey("Derived")); });

    std::unique_ptr<QThread> writer(QThread::create([&] { defaults.setInteger(21, "Source"); }));
    writer->start();
    // Joining the thread also makes it valid to read observedOn and derivedSeen here without a
    // lock. The writer stores 21, the observer doubles it, and 42 is expected.
    writer->wait();

    EXPECT_EQ(observedOn, writer.get());
    EXPECT_EQ(derivedSeen, 42);
    EXPECT_EQ(defaults.integerForKey("Derived"), 42);
}

TEST_F(UserDefaultsTest, ObserverEndsWithItsContextOrOnRemoval) {
    UserDefaults defaults(path);
    int calls = 0;
    auto context = std::make_unique<QObject>();
    QObject removed;
    defaults.observe("Key", context.get(), [&] { ++calls; });
    // Adds 100 so that a call after removal would stand out: the total would be 101 instead of 1.
    defaults.observe("Key", &removed, [&] { calls += 100; });
    defaults.removeObserver("Key", &removed);
    defaults.setBool(true, "Key");
    context.reset();
    defaults.setBool(false, "Key");
    EXPECT_EQ(calls, 1);
}

TEST_F(UserDefaultsTest, DamagedFileIsKeptAsideAndDefaultsAreRead) {
    const QByteArray damaged = "{\"ShowStatusBar\": false,";
    // Two kinds of damage: text that breaks off in the middle, and well-formed JSON whose top
    // level is an array and not an object.
    for (const QByteArray &contents : {damaged, QByteArray("[1, 2]")}) {
        SCOPED_TRACE(contents.constData());
        writeFile(contents);
        {
            UserDefaults defaults(path);
            defaults.registerDefaults({{"ShowStatusBar", true}});
            EXPECT_EQ(defaults.boolForKey("ShowStatusBar"), true);
            defaults.setInteger(1, "Written");
        }
        // Damage must not block later writes; the value set above has to be found in a new,
        // readable file.
        UserDefaults reopened(path);
        EXPECT_EQ(reopened.integerForKey("Written"), 1);
        QFile::remove(path);
    }
    // Each damaged file has its own copy; the first is never overwritten by the second.
    QFile first(path + ".damaged"), second(path + ".damaged-2");
    ASSERT_TRUE(first.open(QIODevice::ReadOnly));
    ASSERT_TRUE(second.open(QIODevice::ReadOnly));
    EXPECT_EQ(first.readAll(), damaged);
    EXPECT_EQ(second.readAll(), QByteArray("[1, 2]"));
}

TEST_F(UserDefaultsTest, UnreadableFileIsNeverOverwritten) {
    QDir().mkpath(path); // a folder where the file should be
    {
        UserDefaults defaults(path);
        defaults.setInteger(5, "Key");
        // The value is held in memory even though it can't be written to the path.
        EXPECT_EQ(defaults.integerForKey("Key"), 5);
    }
    EXPECT_TRUE(QFileInfo(path).isDir());
}

TEST_F(UserDefaultsTest, StandardStoreLivesInTheConfigFolder) {
    // The expected path is built from XDG_CONFIG_HOME, so the result depends on the environment
    // the tests are started in.
    EXPECT_EQ(UserDefaults::standardFilePath(),
              QDir(qEnvironmentVariable("XDG_CONFIG_HOME")).filePath("Tervane/Settings.json"));
}

} // namespace

namespace {

TEST(UserDefaultsThreadTest, ReadsRaceWithWritesOnAnotherThread) {
    QTemporaryDir dir;
    UserDefaults defaults(dir.filePath("Settings.json"));
    defaults.registerDefaults({{"Counter", -1}});
    constexpr int writes = 2000;
    std::unique_ptr<QThread> writer(QThread::create([&] {
        // Counter only ever grows, which is what lets the reader check order. The lists take turns
        // over seven keys, so List3 is replaced at 3, 10, 17 and so on while the other thread
        // reads it.
        for (int i = 0; i < writes; ++i) {
            defaults.setInteger(i, "Counter");
            defaults.setObject(QVariantList{i, QString::number(i)}, QStringLiteral("List%1").arg(i % 7));
        }
    }));
    writer->start();
    // Equals the registered default, so reads made before the first write count as in order too.
    qint64 last = -1;
    bool ordered = true;
    while (!writer->isFinished()) {
        const qint64 now = defaults.integerForKey("Counter");
        ordered = ordered && now >= last;
        last = now;
        defaults.arrayForKey("List3");
    }
    writer->wait();
    EXPECT_TRUE(ordered);
    EXPECT_EQ(defaults.integerForKey("Counter"), writes - 1);
}

} // namespace
