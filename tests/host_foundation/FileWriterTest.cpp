#include "Platform/Foundation/FileWriter.h"
#include "FileSizeLimit.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using testfiles::readFile;
using testfiles::writeFile;

// The file's own permission bits (Qt's "User" bits say what this process may do).
QFileDevice::Permissions modeOf(const QString& path)
{
    return QFile::permissions(path) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
}

QStringList filesIn(const QTemporaryDir& dir)
{
    return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

TEST(FileWriter, NewAndReplacedFilesAndTheirPermissions)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("script.py");
    EXPECT_EQ(kit::replaceFile(path, "first\n"), std::nullopt);
    EXPECT_EQ(readFile(path), "first\n");

    const auto script = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
        | QFileDevice::ReadGroup | QFileDevice::ExeGroup;
    ASSERT_TRUE(QFile::setPermissions(path, script));
    EXPECT_EQ(kit::replaceFile(path, "second\n"), std::nullopt);
    EXPECT_EQ(readFile(path), "second\n");
    EXPECT_EQ(modeOf(path), script) << "a replaced file keeps its permissions";

    // A link is followed: the file it points at takes the new content, the link stays a link.
    const QString link = dir.filePath("link.py");
    ASSERT_TRUE(QFile::link(path, link));
    EXPECT_EQ(kit::replaceFile(link, "third\n"), std::nullopt);
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(readFile(path), "third\n");
    EXPECT_EQ(filesIn(dir), (QStringList{"link.py", "script.py"}));
}

TEST(FileWriter, AFullDiskKeepsTheOldFileAndSaysWhy)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("settings.json");
    const QByteArray old(3000, 'o');
    writeFile(path, old);
    // Small and large contents: a small one fails only when it is flushed, a large one on its write.
    for (const qsizetype size : {qsizetype(7 * 1024), qsizetype(300 * 1024)}) {
        SCOPED_TRACE(size);
        std::optional<QString> error;
        {
            FileSizeLimit full(4096);
            error = kit::replaceFile(path, QByteArray(size, 'n'));
        }
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(*error, qt_error_string(EFBIG)) << "the reason names the cause";
        EXPECT_EQ(readFile(path), old);
        EXPECT_EQ(filesIn(dir), QStringList{"settings.json"}) << "no temporary file is left";
    }
    // A write that failed keeps failing: the writer does not go on with a hole in the content.
    {
        FileSizeLimit full(4096);
        kit::FileWriter writer(path);
        ASSERT_TRUE(writer.open());
        EXPECT_FALSE(writer.write(QByteArray(8192, 'a')));
        EXPECT_FALSE(writer.write(QByteArray("b")));
        EXPECT_FALSE(writer.commit());
        EXPECT_EQ(writer.errorString(), qt_error_string(EFBIG));
    }
    EXPECT_EQ(readFile(path), old);
}

TEST(FileWriter, AFileNobodyMayWriteIsNeverReplaced)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("locked.py");
    writeFile(path, "locked\n");
    const auto readOnly = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    ASSERT_TRUE(QFile::setPermissions(path, readOnly));
    EXPECT_TRUE(kit::isReadOnlyFile(path));

    const std::optional<QString> error = kit::replaceFile(path, "changed\n");
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(readFile(path), "locked\n");
    EXPECT_EQ(modeOf(path), readOnly) << "no write bit is added";

    ASSERT_TRUE(QFile::setPermissions(path, readOnly | QFileDevice::WriteOwner));
    EXPECT_FALSE(kit::isReadOnlyFile(path));
    EXPECT_EQ(kit::replaceFile(path, "changed\n"), std::nullopt);
    EXPECT_EQ(readFile(path), "changed\n");
    EXPECT_FALSE(kit::isReadOnlyFile(dir.filePath("absent.py")));
}

// The same on a real full disk: a small tmpfs, mounted in a mount namespace of a child process of
// its own, filled up before the save. Where the system allows no such mount the case is skipped.
TEST(FileWriter, ARealFullDiskKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QByteArray folder = QFile::encodeName(dir.path());
    const QByteArray old(3000, 'o');
    enum Outcome { Kept = 0, Replaced = 1, NoMount = 2, Damaged = 3, NotFull = 4 };
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (unshare(CLONE_NEWNS) != 0 || mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
            || mount("tmpfs", folder.constData(), "tmpfs", 0, "size=64k") != 0)
            _exit(NoMount);
        const QString path = dir.filePath("script.py");
        if (kit::replaceFile(path, old))
            _exit(Damaged);
        // Fill what is left of the disk.
        const int filler = ::open(QFile::encodeName(dir.filePath("filler")).constData(), O_WRONLY | O_CREAT, 0644);
        const QByteArray block(4096, 'f');
        while (::write(filler, block.constData(), size_t(block.size())) > 0) {
        }
        ::close(filler);
        if (!kit::replaceFile(path, QByteArray(7 * 1024, 'n')))
            _exit(NotFull);
        _exit(readFile(path) == old && QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size() == 2 ? Kept
                                                                                                        : Damaged);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == NoMount)
        GTEST_SKIP() << "no tmpfs can be mounted here";
    EXPECT_EQ(WEXITSTATUS(status), Kept);
}

} // namespace
