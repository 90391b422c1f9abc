// Which file of a book's code folder a tapped link names, and where the archive is kept.
#include "Book/BookCodeFolder.h"
#include "TestFiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace BookCodeFolder;

TEST(BookCodeFolder, ArchiveLiesBesideTheCodeFolder)
{
    EXPECT_EQ(archiveFile("/d/tutorial/basics", "http://h/code/basics-1.zip"), QStringLiteral("/d/tutorial/basics-1.zip"));
    EXPECT_EQ(archiveFile("/d/basics", "http://h/a%20b.zip?x=1"), QStringLiteral("/d/a b.zip"));
    EXPECT_FALSE(archiveFile("/d/basics", "http://h/").has_value());
    EXPECT_FALSE(archiveFile("/d/basics", "http://h/..").has_value());
    EXPECT_FALSE(archiveFile("/d/basics", "not an address").has_value());
}

TEST(BookCodeFolder, LinksNameOnlyWhatLiesInsideTheCodeFolder)
{
    QTemporaryDir home;
    const QString pages = home.filePath("bundle/markdown");
    const QUrl base = QUrl::fromLocalFile(pages + "/page.html");
    const QString code = home.filePath("Documents/tutorial/basics");
    testfiles::writeFile(code + "/hello.py", "print()\n");
    testfiles::writeFile(code + "/lessons/names.py", "x = 1\n");
    testfiles::writeFile(home.filePath("Documents/tutorial/secret/key.py"), "secret\n");
    testfiles::writeFile(home.filePath("Documents/private.py"), "private\n");
    // Links as an archive may make them: one inside, two that lead outside the code folder.
    ASSERT_TRUE(QFile::link("lessons", code + "/inner"));
    ASSERT_TRUE(QFile::link("../secret", code + "/sibling"));
    ASSERT_TRUE(QFile::link(home.filePath("Documents/private.py"), code + "/private.py"));

    struct Case {
        QUrl link;
        std::optional<QString> file;
    };
    const Case cases[] = {
        {QUrl::fromLocalFile(pages + "/hello.py"), code + "/hello.py"},
        {QUrl::fromLocalFile(pages + "/lessons/names.py"), code + "/lessons/names.py"},
        {QUrl::fromLocalFile(pages + "/inner/names.py"), code + "/inner/names.py"},
        {QUrl::fromLocalFile(pages + "/lessons"), code + "/lessons"},
        {QUrl::fromLocalFile(pages + "/absent.py"), std::nullopt},
        {QUrl::fromLocalFile(pages + "/sibling/key.py"), std::nullopt},
        {QUrl::fromLocalFile(pages + "/private.py"), std::nullopt},
        {QUrl(QUrl::fromLocalFile(pages).toString() + "/%2e%2e/basics/hello.py"), std::nullopt},
        {QUrl(QUrl::fromLocalFile(pages).toString() + "/lessons/%2E%2E/hello.py"), std::nullopt},
        {QUrl::fromLocalFile(home.filePath("bundle/hello.py")), std::nullopt},
        {QUrl::fromLocalFile(code + "/hello.py"), std::nullopt},
        {QUrl("https://example.org" + pages + "/hello.py"), std::nullopt},
        {QUrl::fromLocalFile(pages + "/"), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link.toString().toStdString());
        EXPECT_EQ(fileForLink(c.link, base, code), c.file);
    }
}

TEST(BookCodeFolder, InstallingReplacesTheCodeFolderUnlessTheArchiveCannotBeWritten)
{
    QTemporaryDir home;
    const QString code = home.filePath("tutorial/basics");
    testfiles::writeFile(code + "/old.py", "old\n");
    // No archive can be written where a folder stands: the old code stays.
    QDir().mkpath(home.filePath("tutorial/basics-1.zip"));
    installArchive("not a zip", home.filePath("tutorial/basics-1.zip"), code);
    EXPECT_TRUE(QFileInfo(code + "/old.py").isFile());

    // Bytes that are no archive: written, the old code removed, nothing unpacked, nothing else touched.
    testfiles::writeFile(home.filePath("tutorial/other.py"), "kept\n");
    installArchive("not a zip", home.filePath("tutorial/basics-2.zip"), code);
    EXPECT_FALSE(QFileInfo::exists(code));
    EXPECT_EQ(testfiles::readFile(home.filePath("tutorial/basics-2.zip")), "not a zip");
    EXPECT_EQ(testfiles::readFile(home.filePath("tutorial/other.py")), "kept\n");
}
