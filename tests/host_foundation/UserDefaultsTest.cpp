/*
 * These tests run the settings store against real files in temporary folders. Where a value must
 * survive a restart, one UserDefaults object writes it inside an inner scope, and after that scope
 * a second object opens the same path, so the value compared comes from disk and not from memory.
 * The tests of corrupt files plant the damaged text first and then look at what the store does
 * with it. The last test makes a write fail and checks that the earlier file is untouched.
 */
#include "Platform/Foundation/UserDefaults.h"
#include "FileSizeLimit.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

using testfiles::readFile;
using testfiles::writeFile;

TEST(UserDefaults, TypesAreKeptApartAcrossARestart)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("UserDefaults.json");
    {
        kit::UserDefaults defaults(path);
        defaults.setInteger(12, "fontSize");
        // This is -2^63, the lower end of the 64-bit range. A store that narrowed integers to 32
        // bits would lose it.
        defaults.setInteger(std::numeric_limits<qint64>::min(), "low");
        defaults.setString("Menlo", "fontName");
        // Digits stored as text stay text: after the restart integerForKey must give 0 for this
        // key and stringForKey "12".
        defaults.setString("12", "textTwelve");
        defaults.setBool(true, "shouldShowLine");
        defaults.setBool(false, "off");
        // An int has another type id than a qint64. It is expected back as LongLong, so integers
        // of both widths end up as one stored type.
        defaults.setValue(QVariant(int(3)), "theme");
        defaults.setValue(QVariant(1.5), "double"); // refused
        // The refused double does not count as a failed write, so synchronize still reports
        // success.
        EXPECT_TRUE(defaults.synchronize());
    }
    kit::UserDefaults reread(path);
    struct Case {
        const char* key;
        QMetaType::Type type;
        qint64 integer;
        bool flag;
        QString text;
    };
    const Case cases[] = {
        {"fontSize", QMetaType::LongLong, 12, false, ""},
        {"low", QMetaType::LongLong, std::numeric_limits<qint64>::min(), false, ""},
        {"theme", QMetaType::LongLong, 3, false, ""},
        {"fontName", QMetaType::QString, 0, false, "Menlo"},
        {"textTwelve", QMetaType::QString, 0, false, "12"},
        {"shouldShowLine", QMetaType::Bool, 0, true, ""},
        {"off", QMetaType::Bool, 0, false, ""},
    };
    // Each key is read through all three typed getters. A getter that does not fit the stored type
    // gives 0, false or an empty string: "theme" holds 3, yet boolForKey gives false for it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(reread.value(c.key).typeId(), c.type);
        EXPECT_EQ(reread.integerForKey(c.key), c.integer);
        EXPECT_EQ(reread.boolForKey(c.key), c.flag);
        EXPECT_EQ(reread.stringForKey(c.key), c.text);
    }
    EXPECT_FALSE(reread.value("double").isValid());
    EXPECT_FALSE(reread.value("absent").isValid());
}

TEST(UserDefaults, RemovedKeysStayRemoved)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("UserDefaults.json");
    {
        kit::UserDefaults defaults(path);
        defaults.setInteger(4, "theme");
        defaults.removeObject("theme");
        defaults.setString("x", "gone");
        // Setting an invalid QVariant removes the key, just as removeObject does, and does not
        // store a null.
        defaults.setValue(QVariant(), "gone");
    }
    kit::UserDefaults reread(path);
    EXPECT_FALSE(reread.value("theme").isValid());
    EXPECT_FALSE(reread.value("gone").isValid());
}

TEST(UserDefaults, CorruptFileIsKeptAsideAndTheStoreStartsEmpty)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("UserDefaults.json");
    // The text starts like a good object with theme 3, so a reader that kept the part before the
    // damage would fail the check on "theme".
    const QByteArray corrupt = "{\"theme\": 3, broken";
    writeFile(path, corrupt);

    kit::UserDefaults defaults(path);
    EXPECT_FALSE(defaults.value("theme").isValid());
    const QStringList aside = QDir(dir.path()).entryList({"UserDefaults.json.corrupt-*"}, QDir::Files);
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(readFile(dir.filePath(aside.first())), corrupt);

    defaults.setInteger(5, "theme");
    // The store is still alive and synchronize was not called, so setInteger must itself have
    // brought the new value to disk.
    const QJsonObject stored = QJsonDocument::fromJson(readFile(path)).object();
    EXPECT_EQ(stored.value("theme").toInteger(), 5);
    EXPECT_EQ(readFile(dir.filePath(aside.first())), corrupt);
}

TEST(UserDefaults, AJsonFileThatIsNoObjectCountsAsCorrupt)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("UserDefaults.json");
    // This parses as JSON, but its top level is an array, which has no keys to read settings from.
    writeFile(path, "[1, 2]");
    // Nothing is read or set afterwards, so opening the store must be enough to put the file
    // aside.
    kit::UserDefaults defaults(path);
    EXPECT_EQ(QDir(dir.path()).entryList({"UserDefaults.json.corrupt-*"}, QDir::Files).size(), 1);
}

TEST(UserDefaults, WritesFromManyThreadsAreAllKept)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("UserDefaults.json");
    {
        kit::UserDefaults defaults(path);
        std::vector<std::thread> threads;
        // Eight threads write 20 keys each, 160 different ones; k3_7 holds 7, for example. No two
        // threads share a key, so none may overwrite another's value. The lambda copies t because
        // the loop goes on changing it.
        for (int t = 0; t < 8; ++t)
            threads.emplace_back([&defaults, t] {
                for (int i = 0; i < 20; ++i)
                    defaults.setInteger(i, QString("k%1_%2").arg(t).arg(i));
            });
        // The threads hold a reference to the store, so they must end before its scope does.
        for (auto& thread : threads)
            thread.join();
    }
    kit::UserDefaults reread(path);
    for (int t = 0; t < 8; ++t)
        for (int i = 0; i < 20; ++i)
            ASSERT_EQ(reread.integerForKey(QString("k%1_%2").arg(t).arg(i)), i);
    // No temporary files of the atomic writes are left behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"UserDefaults.json"});
}

TEST(UserDefaults, AFullDiskKeepsTheOldSettingsFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("UserDefaults.json");
    {
        kit::UserDefaults defaults(path);
        defaults.setInteger(3, "theme");
    }
    const QByteArray old = readFile(path);
    ASSERT_FALSE(old.isEmpty());
    {
        kit::UserDefaults defaults(path);
        // The limit leaves eight bytes more than the old file needs. The 200 characters set next
        // cannot fit, so writing the new contents has to fail.
        FileSizeLimit full(old.size() + 8);
        defaults.setString(QString(200, QLatin1Char('x')), "fontName");
        EXPECT_FALSE(defaults.synchronize()) << "the change is not on disk";
    }
    EXPECT_EQ(readFile(path), old);
    kit::UserDefaults reread(path);
    EXPECT_EQ(reread.integerForKey("theme"), 3) << "no setting is lost";
    // Hidden files are listed too, so a half-written temporary file whose name starts with a dot
    // would be found.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"UserDefaults.json"});
}

} // namespace
