/*
 * Keeps two maps, user values and registered fall-backs, and searches them in that order on a
 * read, with a test of the value's shape deciding whether it counts. Setters end in store(), which
 * changes the user map under m_lock, queues a save and then notifies the key's observers with the
 * lock released. The save runs on a one-thread pool and writes the whole user map, so several
 * changes can share one write. m_saveScheduled, guarded by the same lock, ties the two sides
 * together; m_persistent turns saving off when load() could neither read an existing file nor move
 * it aside.
 */
#include "platform/core/UserDefaults.h"

#include "platform/core/PropertyList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRunnable>
#include <QSaveFile>
#include <QStandardPaths>
#include <QtDebug>

namespace {
// Numbers convert among Boolean, integer and double reads.
bool isNumber(const QVariant &value) {
    return value.userType() == QMetaType::Bool || PropertyList::isNumber(value);
}

template <int Type> bool isOfType(const QVariant &value) {
    return value.userType() == Type;
}

// Components go through PropertyList::isNumber, without the allowance for Booleans made by
// isNumber above. [1, 0, 0] passes; an array of two numbers does not.
bool isColorArray(const QVariant &value) {
    if (value.userType() != QMetaType::QVariantList)
        return false;
    const QVariantList components = value.toList();
    return (components.size() == 3 || components.size() == 4) &&
           std::all_of(components.begin(), components.end(), PropertyList::isNumber);
}

// Bounded so that a folder full of old copies cannot stall start-up.
constexpr int maxAsideCopies = 1000;
} // namespace

UserDefaults::UserDefaults(const QString &filePath)
    : m_filePath(filePath) {
    m_writer.setMaxThreadCount(1); // one writer: saves land in the order they were taken
    // Runs without m_lock: no other thread can know the store yet.
    load();
}

UserDefaults::~UserDefaults() {
    // A queued save uses this object's map, lock and path, so it has to finish before they are
    // destroyed.
    m_writer.waitForDone();
}

UserDefaults &UserDefaults::standard() {
    static UserDefaults defaults(standardFilePath());
    return defaults;
}

QString UserDefaults::standardFilePath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Tervane/Settings.json");
}

void UserDefaults::load() {
    QFile file(m_filePath);
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly)) {
        // Whatever is there may still matter to the user: leave it alone and keep changes in memory.
        m_persistent = false;
        qWarning("Settings file %s cannot be read (%s); settings will not be saved", qPrintable(m_filePath),
                 qPrintable(file.errorString()));
        return;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    file.close();
    if (error.error == QJsonParseError::NoError && document.isObject()) {
        const QJsonObject object = document.object();
        // An entry that does not convert is skipped, so reads of its key fall through to the
        // registered value.
        for (auto it = object.begin(); it != object.end(); ++it)
            if (QVariant value = PropertyList::fromJson(it.value()); value.isValid())
                m_user.insert(it.key(), value);
        return;
    }
    const QString reason =
        error.error == QJsonParseError::NoError ? QStringLiteral("not an object") : error.errorString();
    // Tries .damaged, then .damaged-2, .damaged-3 and so on, passing over names already taken so
    // that earlier copies survive. After a move m_persistent stays true, and the next change
    // writes a new file at the old path.
    for (int copy = 1; copy <= maxAsideCopies; ++copy) {
        const QString aside = m_filePath + QStringLiteral(".damaged") +
                              (copy > 1 ? QStringLiteral("-%1").arg(copy) : QString());
        if (QFileInfo::exists(aside))
            continue;
        if (QFile::rename(m_filePath, aside)) {
            qWarning("Settings file %s cannot be parsed (%s); moved to %s, starting from the defaults",
                     qPrintable(m_filePath), qPrintable(reason), qPrintable(aside));
            return;
        }
        // The name was free, so another number is unlikely to help.
        break;
    }
    m_persistent = false;
    qWarning("Settings file %s cannot be parsed (%s) nor moved aside; settings will not be saved",
             qPrintable(m_filePath), qPrintable(reason));
}

// Keys missing from the table keep their earlier defaults, and a repeated key takes the new one.
// Nothing is saved and no observer is called.
void UserDefaults::registerDefaults(const QVariantMap &defaults) {
    QWriteLocker lock(&m_lock);
    for (auto it = defaults.begin(); it != defaults.end(); ++it) {
        if (auto value = PropertyList::normalized(it.value()))
            m_registered.insert(it.key(), *value);
        else
            qWarning("Default for %s is not a property list; ignored", qPrintable(it.key()));
    }
}

// The shape test is applied to each domain separately, so a user value of the wrong shape does not
// hide a usable default. With the integer 7 stored by the user and "abc" registered, stringForKey
// gives "abc" while integerForKey gives 7. When neither fits, the invalid QVariant converts to the
// caller's empty value: 0, false or an empty container.
template <typename Accepts> QVariant UserDefaults::valueOfShape(const QString &key, Accepts accepts) const {
    QReadLocker lock(&m_lock);
    if (auto it = m_user.find(key); it != m_user.end() && accepts(*it))
        return *it;
    if (auto it = m_registered.find(key); it != m_registered.end() && accepts(*it))
        return *it;
    return {};
}

QVariant UserDefaults::objectForKey(const QString &key) const {
    return valueOfShape(key, [](const QVariant &) { return true; });
}

bool UserDefaults::boolForKey(const QString &key) const {
    return valueOfShape(key, isNumber).toBool();
}

qint64 UserDefaults::integerForKey(const QString &key) const {
    return valueOfShape(key, isNumber).toLongLong();
}

// An out-of-range value is passed over, not clamped: for the range 1...32, a stored 40 with 4
// registered reads as 4. If the default is out of range too the result is 0, even where 0 lies
// outside the range.
qint64 UserDefaults::integerForKey(const QString &key, qint64 minimum, qint64 maximum) const {
    return valueOfShape(key,
                        [&](const QVariant &value) {
                            if (!isNumber(value))
                                return false;
                            const qint64 number = value.toLongLong();
                            return number >= minimum && number <= maximum;
                        })
        .toLongLong();
}

double UserDefaults::doubleForKey(const QString &key) const {
    return valueOfShape(key, isNumber).toDouble();
}

QString UserDefaults::stringForKey(const QString &key) const {
    return valueOfShape(key, isOfType<QMetaType::QString>).toString();
}

QVariantList UserDefaults::arrayForKey(const QString &key) const {
    return valueOfShape(key, isOfType<QMetaType::QVariantList>).toList();
}

QVariantMap UserDefaults::dictionaryForKey(const QString &key) const {
    return valueOfShape(key, isOfType<QMetaType::QVariantMap>).toMap();
}

QByteArray UserDefaults::dataForKey(const QString &key) const {
    return valueOfShape(key, isOfType<QMetaType::QByteArray>).toByteArray();
}

QVariantList UserDefaults::colorArrayForKey(const QString &key) const {
    return valueOfShape(key, isColorArray).toList();
}

void UserDefaults::setObject(const QVariant &value, const QString &key) {
    // Tested before normalizing, so that removal is not refused as a bad value.
    if (!value.isValid()) {
        store(key, {});
        return;
    }
    const auto normal = PropertyList::normalized(value);
    if (!normal) {
        qWarning("Value of type %s for setting %s is not a property list; not stored", value.typeName(),
                 qPrintable(key));
        return;
    }
    store(key, *normal);
}

void UserDefaults::setBool(bool value, const QString &key) {
    store(key, value);
}

void UserDefaults::setInteger(qint64 value, const QString &key) {
    store(key, value);
}

void UserDefaults::setDouble(double value, const QString &key) {
    // Takes the route through PropertyList::normalized, unlike the other typed setters; a refused
    // value leaves the old one in place.
    setObject(value, key);
}

void UserDefaults::setString(const QString &value, const QString &key) {
    store(key, value);
}

void UserDefaults::removeObjectForKey(const QString &key) {
    // The registered value, if there is one, shows through again.
    store(key, {});
}

// The starting value may come from the defaults: with true registered and nothing stored, the
// first call stores false.
bool UserDefaults::negateWithBoolKey(const QString &key) {
    const bool value = !boolForKey(key);
    setBool(value, key);
    return value;
}

void UserDefaults::store(const QString &key, const QVariant &value) {
    {
        QWriteLocker lock(&m_lock);
        if (value.isValid())
            m_user.insert(key, value);
        else
            m_user.remove(key);
        // Has to stay inside the lock, which guards m_saveScheduled.
        scheduleSave();
    }
    // Observers run after the lock is released because they may read or write settings, and m_lock
    // is not recursive: they would deadlock on it. They are also called when the new value equals
    // the old.
    m_observers.notify([&](const QString &observed) { return observed == key; });
}

void UserDefaults::observe(const QString &key, QObject *context, std::function<void()> fn) {
    m_observers.add(context, key, std::move(fn));
}

void UserDefaults::removeObserver(const QString &key, QObject *context) {
    m_observers.remove(context, [&](const QString &observed) { return observed == key; });
}

void UserDefaults::synchronize() {
    m_writer.waitForDone();
}

void UserDefaults::scheduleSave() {
    // A save that is queued but has not yet copied the map will pick up this change as well, so a
    // burst of writes costs one save.
    if (!m_persistent || m_saveScheduled)
        return;
    m_saveScheduled = true;
    m_writer.start(QRunnable::create([this] { save(); }));
}

void UserDefaults::save() {
    QJsonObject object;
    {
        // Clearing the flag and copying the map under one write lock means a change is either in
        // this copy or queues another save. The disk work follows outside the lock, so readers and
        // writers do not wait for it.
        QWriteLocker lock(&m_lock);
        m_saveScheduled = false; // changes from here on schedule the next save
        for (auto it = m_user.begin(); it != m_user.end(); ++it)
            object.insert(it.key(), PropertyList::toJson(it.value()));
    }
    QDir().mkpath(QFileInfo(m_filePath).absolutePath());
    // QSaveFile replaces the target only on commit, so a failed write leaves the previous file
    // whole. The values stay in memory and go out with the next change's save.
    QSaveFile file(m_filePath);
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(object).toJson()) < 0 || !file.commit())
        qWarning("Settings file %s cannot be written: %s", qPrintable(m_filePath),
                 qPrintable(file.errorString()));
}
