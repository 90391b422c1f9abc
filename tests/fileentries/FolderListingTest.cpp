// Listing a fixture folder made here: what is left out, the order, and every field of a record.
#include "QStringPrinting.h"
#include "Util/FileDocUtils.h"
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaProperty>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Builds small folder trees in a temporary directory and checks what FileDocUtils::getDir reports
// about them: which entries appear, in what order and with which field values. The fixture's
// helpers take names relative to that directory, which is new for each test and removed with the
// fixture. Most tests create entries, list the folder and compare the names or single records. The
// permission test lists from a child process, and the last test needs no folder, as it looks only
// at the record's meta-object.
class FolderListingTest : public ::testing::Test {
protected:
    QString path(const QString& name) const { return m_dir.path() + QLatin1Char('/') + name; }

    void makeFile(const QString& name, qint64 bytes = 0) const
    {
        QFile file(path(name));
        // A failed assertion leaves only this helper, not the test that called it, so the name is
        // printed to show which file is missing.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << name.toStdString();
        file.write(QByteArray(bytes, 'x'));
    }
    void makeFolder(const QString& name) const { ASSERT_TRUE(QDir().mkpath(path(name))); }

    QStringList listedNames(const QString& folder) const
    {
        QStringList names;
        for (const DirInfo& info : FileDocUtils::getDir(folder))
            names << info.name;
        return names;
    }
    QStringList listedNames() const { return listedNames(m_dir.path()); }

    QTemporaryDir m_dir;
};

} // namespace

TEST_F(FolderListingTest, EmptyHiddenOnlyMissingAndNonFolderGiveNothing)
{
    makeFolder("empty");
    makeFolder("hidden-only/.git");
    makeFile("hidden-only/.profile");
    makeFile("plain.txt", 3);
    // An empty list is the answer in all four cases, so a caller cannot tell a missing folder or a
    // plain file from an empty folder.
    for (const char* folder : {"empty", "hidden-only", "missing", "plain.txt"})
        EXPECT_TRUE(FileDocUtils::getDir(path(QString::fromLatin1(folder))).isEmpty()) << folder;
}

TEST_F(FolderListingTest, FoldersFirstThenNamesWithoutRegardToCase)
{
    // The entries are made in an order unlike the expected one, and with mixed case: by plain
    // character codes Zeta would come before alpha.
    makeFile("b.py");
    makeFolder("Zeta");
    makeFile("A.txt");
    makeFolder("alpha");
    makeFile(".hidden.py");
    makeFolder(".cache");
    EXPECT_EQ(listedNames(), (QStringList{"alpha", "Zeta", "A.txt", "b.py"}));
}

TEST_F(FolderListingTest, NamesOrderByCodePointsOfTheirComposedLowercaseForms)
{
    const QString decomposed = QStringLiteral("e\u0301t\u00e9.py");   // "été" with a combining accent
    const QString supplementary = QString::fromUcs4(U"\U0001F600.py"); // above the UTF-16 surrogates
    const QString fullwidth = QStringLiteral("\uFF21.py");            // fullwidth A, lowercased U+FF41
    for (const QString& name : {QStringLiteral("9.py"), QStringLiteral("10.py"), QStringLiteral("b.py"),
                                QStringLiteral("_a.py"), QStringLiteral("zeta.py"), decomposed,
                                supplementary, fullwidth})
        makeFile(name);
    // Digits are compared as characters, so 10 comes before 9. The combining accent is composed to
    // U+00E9, which puts that name after zeta. The last two show that whole code points count:
    // U+FF41 is below U+1F600, but the emoji's first UTF-16 unit, U+D83D, is below U+FF41 and
    // would turn the order round.
    EXPECT_EQ(listedNames(), (QStringList{"10.py", "9.py", "_a.py", "b.py", "zeta.py", decomposed,
                                          fullwidth, supplementary}));
}

TEST_F(FolderListingTest, NamesEqualUnderBothKeysKeepTheFileSystemsOrder)
{
    // Three names become read.py in lowercase, and the other two are the same once the accent is
    // composed. The file system has to keep all five apart for this test to work.
    const QStringList twins{"Read.py", "read.py", "READ.py", "re\u0301.py", "r\u00e9.py"};
    for (const QString& name : twins)
        makeFile(name);
    // The order in which the file system lists them, which the stable sort keeps among equals.
    QStringList systemOrder = QDir(m_dir.path()).entryList(QDir::Files, QDir::Unsorted);
    const auto isRead = [](const QString& n) { return n.compare("read.py", Qt::CaseInsensitive) == 0; };
    QStringList reads, accented;
    for (const QString& name : systemOrder)
        (isRead(name) ? reads : accented) << name;
    // The groups differ at their second letter, where e (U+0065) comes before é (U+00E9), so the
    // reads come first as a block. Within a block only the file system's order counts.
    EXPECT_EQ(listedNames(), reads + accented);
}

TEST_F(FolderListingTest, AFileRecordHasEveryField)
{
    makeFile("data.tar.gz", 1536);
    const QDateTime modified(QDate(2024, 2, 3), QTime(21, 5, 7)); // local time
    {
        // The inner block closes the file before the listing, so nothing touches the modification
        // time after it has been set.
        QFile file(path("data.tar.gz"));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
    }
    // A trailing slash on the folder does not double in the entry's path.
    const QList<DirInfo> entries = FileDocUtils::getDir(m_dir.path() + "/");
    ASSERT_EQ(entries.size(), 1);
    const DirInfo& info = entries[0];
    EXPECT_EQ(info.flat, "file");
    EXPECT_FALSE(info.isDir);
    EXPECT_EQ(info.image, "doc_zip");
    EXPECT_EQ(info.name, "data.tar.gz");
    EXPECT_EQ(info.path, path("data.tar.gz"));
    // Only what follows the last dot is the extension. That is also why the icon is doc_zip: gz is
    // a known extension, tar.gz is not.
    EXPECT_EQ(info.pathEx, "gz");
    EXPECT_EQ(info.size, "1.5 KB");
    EXPECT_EQ(info.iSize, 1536);
    EXPECT_EQ(info.update, "2024/02/03 21:05:07");
    // The same location hashes alike in every listing of this run.
    EXPECT_EQ(info.mHash, FileDocUtils::getDir(m_dir.path())[0].mHash);
}

TEST_F(FolderListingTest, IconsAndExtensionsOfFiles)
{
    // Six files are made but five records expected, because .env is hidden.
    for (const char* name : {"Picture.JPG", "photo.jpg", "README", "script.py", "archive.", ".env"})
        makeFile(QString::fromLatin1(name));
    const struct {
        const char* name;
        const char* pathEx;
        const char* image;
    } expected[] = {
        {"archive.", "", "doc_unkown"},
        {"photo.jpg", "jpg", "doc_image"},
        {"Picture.JPG", "JPG", "doc_unkown"},
        {"README", "", "doc_unkown"},
        {"script.py", "py", "doc_py"},
    };
    const QList<DirInfo> entries = FileDocUtils::getDir(m_dir.path());
    // The loop uses one index for both lists, so the sizes must agree before it runs.
    ASSERT_EQ(entries.size(), qsizetype(std::size(expected)));
    for (qsizetype i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(entries[i].name, expected[i].name);
        EXPECT_EQ(entries[i].pathEx, expected[i].pathEx);
        EXPECT_EQ(entries[i].image, expected[i].image);
        EXPECT_EQ(entries[i].size, "0 Byte");
    }
    EXPECT_NE(entries[0].mHash, entries[1].mHash);
}

TEST_F(FolderListingTest, AFolderShowsItsVisibleEntryCount)
{
    makeFolder("lesson/inner");
    // With the folder inner and b.py this makes three visible entries, the expected size text. The
    // hidden file is not counted, and the 5000 bytes play no part.
    makeFile("lesson/a.py");
    makeFile("lesson/b.py", 5000);
    makeFile("lesson/.hidden");
    makeFolder("empty.d");
    const QList<DirInfo> entries = FileDocUtils::getDir(m_dir.path());
    ASSERT_EQ(entries.size(), 2);
    const DirInfo& empty = entries[0];
    const DirInfo& lesson = entries[1];
    EXPECT_EQ(lesson.name, "lesson");
    EXPECT_EQ(lesson.flat, "dir");
    EXPECT_TRUE(lesson.isDir);
    EXPECT_EQ(lesson.image, "doc_folder1");
    EXPECT_EQ(lesson.size, "3");
    EXPECT_EQ(lesson.iSize, QFileInfo(path("lesson")).size()); // the folder's own size attribute
    EXPECT_FALSE(lesson.update.isEmpty());
    EXPECT_EQ(empty.name, "empty.d");
    EXPECT_EQ(empty.pathEx, "d");
    EXPECT_EQ(empty.size, "0");
}

TEST_F(FolderListingTest, LinksAreFollowedForTheKindButNotForTheAttributes)
{
    makeFile("target.txt", 4000);
    makeFolder("folder");
    makeFile("folder/one.py");
    ASSERT_TRUE(QFile::link(path("target.txt"), path("link.txt")));
    ASSERT_TRUE(QFile::link(path("folder"), path("folder-link")));
    // A link that leads nowhere is left out of the listing, so four records remain of the five
    // entries.
    ASSERT_TRUE(QFile::link(path("nowhere"), path("broken.py")));

    const QList<DirInfo> entries = FileDocUtils::getDir(m_dir.path());
    QStringList names;
    for (const DirInfo& info : entries)
        names << info.name;
    EXPECT_EQ(names, (QStringList{"folder", "folder-link", "link.txt", "target.txt"}));

    const DirInfo& folderLink = entries[1];
    EXPECT_TRUE(folderLink.isDir);
    // The count is that of the folder the link leads to, which holds one.py.
    EXPECT_EQ(folderLink.size, "1");
    const DirInfo& fileLink = entries[2];
    EXPECT_FALSE(fileLink.isDir);
    struct stat own {};
    // lstat describes the link itself, where stat would follow it and report the target's 4000
    // bytes.
    ASSERT_EQ(::lstat(QFile::encodeName(path("link.txt")).constData(), &own), 0);
    EXPECT_EQ(fileLink.iSize, qint64(own.st_size)); // the link's own size, not the target's 4000
    EXPECT_NE(fileLink.iSize, 4000);
    EXPECT_EQ(entries[3].size, "3.9 KB");
}

TEST_F(FolderListingTest, AFolderThatCannotBeReadCountsZero)
{
    makeFolder("locked");
    makeFile("locked/a.py");
    // Takes every permission away, so the folder can still be seen in its parent but its content
    // cannot be listed.
    ASSERT_TRUE(QFile::setPermissions(path("locked"), QFileDevice::Permissions()));
    // Root reads every folder, so the listing is made by a child that runs as an ordinary user when
    // the test runs as root; it reports through its exit status.
    ASSERT_TRUE(QFile::setPermissions(m_dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                          | QFileDevice::ExeOwner | QFileDevice::ReadOther | QFileDevice::ExeOther));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const uid_t nobody = 65534;
        // The group has to change first: once setuid has given up root, the process may no longer
        // change its group.
        if (geteuid() == 0 && (setgid(nobody) != 0 || setuid(nobody) != 0))
            _exit(3);
        const QList<DirInfo> entries = FileDocUtils::getDir(m_dir.path());
        // The child leaves through _exit so that it does not run the destructors and exit handlers
        // it shares with the parent; one of them would remove the temporary directory while the
        // parent still uses it.
        _exit(entries.size() == 1 && entries[0].size == QLatin1String("0") ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Restored only after the child has finished, and before the assertions that may end the test,
    // because the temporary directory cannot be cleared while this folder is locked.
    QFile::setPermissions(path("locked"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // The exit status has a meaning only if the child ended normally and was not killed by a
    // signal.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the folder did not count 0; 3: could not become an ordinary user";
}

TEST(DirInfoRecord, FieldsAreVisibleAsPropertiesOfTheSameName)
{
    const QMetaObject& meta = DirInfo::staticMetaObject;
    // The meta-object lists properties in the order of their declaration, so moving one in DirInfo
    // fails this test as well as renaming one.
    const QStringList expected{"flat", "isDir", "image", "name", "path", "pathEx", "size", "iSize", "update", "mHash"};
    QStringList names;
    for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i)
        names << QString::fromLatin1(meta.property(i).name());
    EXPECT_EQ(names, expected);

    DirInfo info;
    // Writes through the property and reads the plain member afterwards, which shows that both are
    // the same storage.
    ASSERT_TRUE(meta.property(meta.indexOfProperty("iSize")).writeOnGadget(&info, qint64(2048)));
    EXPECT_EQ(info.iSize, 2048);
    EXPECT_EQ(meta.property(meta.indexOfProperty("flat")).readOnGadget(&info).toString(), QString());
}
