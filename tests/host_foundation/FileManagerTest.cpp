/*
 * Checks where the app keeps its files, as steered by environment variables. Each test sets or
 * clears the variables through ScopedEnv, which puts the old values back at the end of its scope,
 * so neither the caller's environment nor an earlier test affects the result.
 */
#include "Platform/Foundation/FileManager.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Sets an environment variable for one test and restores it afterwards.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const QByteArray& value)
        : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name))
    {
        // A null array clears the variable, while an empty one sets it to an empty text; the
        // container test needs both cases.
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    ~ScopedEnv()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    // Only the pointer is kept, so the name must outlive the object, as a string literal does.
    const char* m_name;
    bool m_had;
    QByteArray m_old;
};

TEST(FileManager, FoldersLieInTheAppHomeAndAreCreated)
{
    QTemporaryDir dir;
    ScopedEnv home("TIDEWELL_HOME", (dir.path() + "/home").toUtf8());
    EXPECT_EQ(kit::FileManager::appHomePath(), dir.path() + "/home");
    EXPECT_EQ(kit::FileManager::documentsPath(), dir.path() + "/home/Documents");
    EXPECT_TRUE(QFileInfo(dir.path() + "/home/Documents").isDir());
    // The temporary path ends with a slash, unlike the other two.
    EXPECT_EQ(kit::FileManager::temporaryPath(), dir.path() + "/home/tmp/");
    EXPECT_TRUE(QFileInfo(dir.path() + "/home/tmp").isDir());
}

TEST(FileManager, HomeDefaultsToTheDataFolder)
{
    QTemporaryDir dir;
    ScopedEnv home("TIDEWELL_HOME", QByteArray());
    {
        // The inner scope ends before the next case, so the two settings of XDG_DATA_HOME do not
        // nest.
        ScopedEnv data("XDG_DATA_HOME", dir.path().toUtf8());
        EXPECT_EQ(kit::FileManager::appHomePath(), dir.path() + "/Tidewell");
    }
    ScopedEnv data("XDG_DATA_HOME", QByteArray());
    EXPECT_EQ(kit::FileManager::appHomePath(), QDir::homePath() + "/.local/share/Tidewell");
}

TEST(FileManager, UbiquityContainerOnlyWhenNamed)
{
    {
        ScopedEnv cloud("TIDEWELL_ICLOUD_CONTAINER", QByteArray());
        EXPECT_FALSE(kit::FileManager::ubiquityContainerPath());
    }
    {
        // A variable that is set but empty counts as no container.
        ScopedEnv cloud("TIDEWELL_ICLOUD_CONTAINER", "");
        EXPECT_FALSE(kit::FileManager::ubiquityContainerPath());
    }
    ScopedEnv cloud("TIDEWELL_ICLOUD_CONTAINER", "/some/container");
    EXPECT_EQ(kit::FileManager::ubiquityContainerPath(), QString("/some/container"));
}

} // namespace
