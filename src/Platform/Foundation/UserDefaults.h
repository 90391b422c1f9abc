#pragma once
#include <QMutex>
#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace kit {

// The app's settings: integer, text and Boolean values by key, kept apart by type. Safe from any
// thread. They live in one JSON file in the app home; each change is written at once, atomically
// (a new file replaces the old one). A file that cannot be read as settings is moved aside, never
// overwritten, and the store starts empty.
class UserDefaults {
public:
    // The app's store, in <app home>/UserDefaults.json.
    static UserDefaults& standard();
    // A store kept in the given file (the app uses standard()).
    explicit UserDefaults(QString filePath);

    // Invalid when absent; otherwise qint64, QString or bool, as stored.
    QVariant value(const QString& key) const;
    qint64 integerForKey(const QString& key) const; // 0 when absent or not an integer
    bool boolForKey(const QString& key) const;      // false when absent or not a Boolean
    QString stringForKey(const QString& key) const; // empty when absent or not a text

    void setInteger(qint64 value, const QString& key);
    void setBool(bool value, const QString& key);
    void setString(const QString& value, const QString& key);
    // Integers (any width), bool and QString are stored; an invalid value removes the key; values of
    // other types are refused with a warning.
    void setValue(const QVariant& value, const QString& key);
    void removeObject(const QString& key);

    // Writes what a failed earlier write left unsaved; returns whether the file is up to date.
    bool synchronize();

    QString filePath() const { return m_filePath; }

private:
    void load();
    void store(const QString& key, const QVariant& value);
    bool writeLocked();

    const QString m_filePath;
    mutable QMutex m_mutex;
    QVariantMap m_values;
    bool m_dirty = false;
};

} // namespace kit
