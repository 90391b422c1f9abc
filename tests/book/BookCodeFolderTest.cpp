// Which file of a book's code folder a tapped link names, and where the archive is kept.
#include "Book/BookCodeFolder.h"
#include "TestFiles.h"
#include "ZipMaker.h"

#include <QDir>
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

// An archive with the book's folder, a file for the folder above it and one for "site-packages".
QByteArray bookArchive(const QString& folder, const QByteArray& hello)
{
    QTemporaryDir scratch;
    EXPECT_TRUE(documentstest::makeZip(scratch.filePath("a.zip"), {{folder + "/hello.py", hello},
                                                                     {folder + "/lessons/names.py", "x = 1\n"},
                                                                     {"hello_word.py", "overwritten\n"},
                                                                     {"site-packages/qa_evil.py", "evil\n"}}));
    return testfiles::readFile(scratch.filePath("a.zip"));
}

TEST(BookCodeFolder, InstallingFillsOnlyTheCodeFolderAndOnlyOneABookMade)
{
    QTemporaryDir home;
    const QString code = home.filePath("tutorial/basics");
    testfiles::writeFile(home.filePath("tutorial/hello_word.py"), "mine\n");

    installArchive(bookArchive("basics", "one\n"), home.filePath("tutorial/basics-1.zip"), code);
    EXPECT_EQ(testfiles::readFile(code + "/hello.py"), "one\n");
    EXPECT_TRUE(QFileInfo(code + "/lessons/names.py").isFile());
    EXPECT_TRUE(mayFill(code));
    EXPECT_EQ(testfiles::readFile(home.filePath("tutorial/hello_word.py")), "mine\n");
    EXPECT_FALSE(QFileInfo::exists(home.filePath("tutorial/site-packages")));

    // Marked as the book's: refilled from a new archive.
    testfiles::writeFile(code + "/old.py", "old\n");
    installArchive(bookArchive("basics", "two\n"), home.filePath("tutorial/basics-2.zip"), code);
    EXPECT_EQ(testfiles::readFile(code + "/hello.py"), "two\n");
    EXPECT_FALSE(QFileInfo::exists(code + "/old.py"));

    // A folder of the user's, without the mark: untouched, and no archive written beside it.
    const QString users = home.filePath("tutorial/mine");
    testfiles::writeFile(users + "/mine.py", "mine\n");
    EXPECT_FALSE(mayFill(users));
    installArchive(bookArchive("mine", "book\n"), home.filePath("tutorial/mine.zip"), users);
    EXPECT_EQ(QDir(users).entryList(QDir::Files | QDir::Hidden), QStringList{"mine.py"});
    EXPECT_FALSE(QFileInfo::exists(home.filePath("tutorial/mine.zip")));
    // A link to a folder is no folder a book made.
    ASSERT_TRUE(QFile::link(code, home.filePath("tutorial/linked")));
    EXPECT_FALSE(mayFill(home.filePath("tutorial/linked")));
}

TEST(BookCodeFolder, TheOldCodeStaysUnlessTheArchiveHoldsTheCodeFolder)
{
    QTemporaryDir home;
    const QString code = home.filePath("tutorial/basics");
    installArchive(bookArchive("basics", "one\n"), home.filePath("tutorial/basics-1.zip"), code);
    ASSERT_EQ(testfiles::readFile(code + "/hello.py"), "one\n");

    // No archive can be written where a folder stands.
    QDir().mkpath(home.filePath("tutorial/basics-2.zip"));
    installArchive(bookArchive("basics", "two\n"), home.filePath("tutorial/basics-2.zip"), code);
    // A file of the user's bearing the archive's name is not replaced.
    testfiles::writeFile(home.filePath("tutorial/basics-3.zip"), "my notes\n");
    installArchive(bookArchive("basics", "three\n"), home.filePath("tutorial/basics-3.zip"), code);
    EXPECT_EQ(testfiles::readFile(home.filePath("tutorial/basics-3.zip")), "my notes\n");
    // Bytes that are no archive, and an archive without the code folder: kept as the marker only.
    installArchive("not a zip", home.filePath("tutorial/basics-4.zip"), code);
    EXPECT_EQ(testfiles::readFile(home.filePath("tutorial/basics-4.zip")), "not a zip");
    installArchive(bookArchive("other", "five\n"), home.filePath("tutorial/basics-5.zip"), code);
    EXPECT_FALSE(QFileInfo::exists(home.filePath("tutorial/other")));

    EXPECT_EQ(testfiles::readFile(code + "/hello.py"), "one\n");
}
