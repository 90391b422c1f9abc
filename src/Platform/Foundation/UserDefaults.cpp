/*
 * Holds the settings in a map in memory and mirrors the whole map to a JSON file on each change.
 * Values are brought to one of three stored types on the way in, from the file as well as from
 * callers, and the typed getters rely on that. One mutex guards the map and the flag for unsaved
 * changes. A failed write keeps that flag set, so that the next change or synchronize() writes
 * everything again.
 */
#include "Platform/Foundation/UserDefaults.h"

#include "Platform/Foundation/FileManager.h"
#include "Platform/Foundation/FileWriter.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtDebug>
#include <limits>

namespace kit {
namespace {

// The one stored form of a value, or an invalid QVariant when its type is not a settings type.
QVariant normalised(const QVariant& value)
{
    // Integers are widened to qint64, so that the getters have a single integer type to test for.
    switch (value.typeId()) {
    case QMetaType::Bool:
        return QVariant(value.toBool());
    case QMetaType::QString:
        return QVariant(value.toString());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return QVariant(value.toLongLong());
    case QMetaType::ULong:
    case QMetaType::ULongLong: {
        bool ok = false;
        const qulonglong u = value.toULongLong(&ok);
        // 9223372036854775807 still fits into qint64; one more would turn negative, so it is
        // refused.
        if (ok && u <= qulonglong(std::numeric_limits<qint64>::max()))
            return QVariant(qint64(u));
        return {};
    }
    default:
        return {};
    }
}

void moveAside(const QString& path)
{
    // The time, down to the millisecond, keeps files set aside earlier from being in the way:
    // QFile::rename() does not overwrite.
    const QString aside = path + QStringLiteral(".corrupt-")
        + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddTHHmmsszzz"));
    if (!QFile::rename(path, aside))
        qWarning() << "user defaults: could not move the unreadable file" << path << "aside";
    else
        qWarning() << "user defaults: unreadable file moved to" << aside;
}

} // namespace

UserDefaults& UserDefaults::standard()
{
    // Never deleted, so it can still be used while other static objects are destroyed at exit.
    static UserDefaults* instance = // lives for the process
        new UserDefaults(FileManager::appHomePath() + QStringLiteral("/UserDefaults.json"));
    return *instance;
}

UserDefaults::UserDefaults(QString filePath)
    : m_filePath(std::move(filePath))
{
    // No lock is needed, as no other thread can know the object yet.
    load();
}

void UserDefaults::load()
{
    const QString& path = m_filePath;
    QFile file(path);
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning() << "user defaults: cannot read" << path << file.errorString();
        return;
    }
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    file.close();
    // Valid JSON with an array at the top is set aside too, since settings need an object. An
    // empty file counts as a parse error.
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        moveAside(path);
        return;
    }
    const QJsonObject object = document.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        // A number with a fraction, such as 7.5, arrives as a double and is skipped, as are
        // arrays, objects and null.
        const QVariant stored = normalised(it.value().toVariant());
        if (stored.isValid())
            m_values.insert(it.key(), stored);
        else
            qWarning() << "user defaults: value of" << it.key() << "is of no settings type; skipped";
    }
}

QVariant UserDefaults::value(const QString& key) const
{
    QMutexLocker lock(&m_mutex);
    return m_values.value(key);
}

qint64 UserDefaults::integerForKey(const QString& key) const
{
    const QVariant v = value(key);
    // Types are not converted: a stored text "7" or a stored true gives 0 here.
    return v.typeId() == QMetaType::LongLong ? v.toLongLong() : 0;
}

bool UserDefaults::boolForKey(const QString& key) const
{
    const QVariant v = value(key);
    // A stored integer 1 is not a Boolean and reads as false.
    return v.typeId() == QMetaType::Bool && v.toBool();
}

QString UserDefaults::stringForKey(const QString& key) const
{
    const QVariant v = value(key);
    return v.typeId() == QMetaType::QString ? v.toString() : QString();
}

void UserDefaults::setInteger(qint64 value, const QString& key)
{
    // A qint64 is already in the stored form, so normalised() is not needed; the same holds for
    // the Boolean and text setters.
    store(key, QVariant(value));
}

void UserDefaults::setBool(bool value, const QString& key)
{
    store(key, QVariant(value));
}

void UserDefaults::setString(const QString& value, const QString& key)
{
    store(key, QVariant(value));
}

void UserDefaults::setValue(const QVariant& value, const QString& key)
{
    if (!value.isValid()) {
        removeObject(key);
        return;
    }
    const QVariant stored = normalised(value);
    if (!stored.isValid()) {
        qWarning() << "user defaults: a value of type" << value.typeName() << "cannot be stored for" << key;
        // The value stored before under this key stays.
        return;
    }
    store(key, stored);
}

void UserDefaults::removeObject(const QString& key)
{
    QMutexLocker lock(&m_mutex);
    // Removing an absent key changes nothing and so writes nothing.
    if (m_values.remove(key) > 0) {
        m_dirty = true;
        writeLocked();
    }
}

void UserDefaults::store(const QString& key, const QVariant& value)
{
    QMutexLocker lock(&m_mutex);
    m_values.insert(key, value);
    m_dirty = true;
    // Written while the lock is held, so that the files of two threads' changes replace each other
    // in the order of the changes.
    writeLocked();
}

bool UserDefaults::synchronize()
{
    QMutexLocker lock(&m_mutex);
    // Without unsaved changes this is true at once and the file is not touched.
    return !m_dirty || writeLocked();
}

// The caller must hold m_mutex. The mutex is not recursive, so nothing called from here may lock
// it again.
bool UserDefaults::writeLocked()
{
    const QString& path = m_filePath;
    // The folder must exist first, because the temporary file is made beside the target.
    QDir().mkpath(QFileInfo(path).absolutePath());
    // A failed write leaves the old file as it was; the change stays in memory for synchronize().
    if (const std::optional<QString> error =
            replaceFile(path, QJsonDocument(QJsonObject::fromVariantMap(m_values)).toJson())) {
        qWarning() << "user defaults: cannot write" << path << *error;
        return false;
    }
    m_dirty = false;
    return true;
}

} // namespace kit
