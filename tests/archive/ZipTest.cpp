// Unpacking archives made here with libzip: overwrite flag, errors, and entries that try to leave the folder.
#include "Platform/Archive/Zip.h"
#include "Platform/Foundation/Bundle.h"
#include "FileSizeLimit.h"
#include "TestFiles.h"
#include "ZipDeclaredSizes.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zip.h>

namespace {

// One entry for makeArchive. A name ending in "/" makes a folder and its content is ignored; a
// mode with S_IFLNK makes a link.
struct Entry {
    QString name;
    QByteArray content;       // a link's target for a link
    mode_t mode = 0;          // 0: no Unix attributes recorded
    QByteArray password = {}; // encrypts the entry when set
};

// Writes the entries in list order, which matters to the tests where a later entry depends on an
// earlier one. A failed ASSERT leaves only this function, not the test that called it.
void makeArchive(const QString& path, const QList<Entry>& entries)
{
    int error = 0;
    // ZIP_TRUNCATE discards an earlier archive at the same path, so a test can build one after
    // another under one name.
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(archive, nullptr);
    for (const Entry& entry : entries) {
        const QByteArray name = entry.name.toUtf8();
        zip_int64_t index;
        if (entry.name.endsWith('/')) {
            index = zip_dir_add(archive, name.constData(), ZIP_FL_ENC_UTF_8);
        } else {
            // libzip reads the data only in zip_close, so it gets a copy of its own; the final 1
            // passed to zip_source_buffer makes libzip free it. The extra byte keeps the
            // allocation above zero for empty content.
            void* copy = malloc(size_t(entry.content.size()) + 1);
            memcpy(copy, entry.content.constData(), size_t(entry.content.size()));
            zip_source_t* source = zip_source_buffer(archive, copy, zip_uint64_t(entry.content.size()), 1);
            index = zip_file_add(archive, name.constData(), source, ZIP_FL_ENC_UTF_8);
        }
        ASSERT_GE(index, 0) << zip_strerror(archive);
        // For Unix entries the mode sits in the upper 16 bits of the external attributes, file
        // type included, which is how a link is told from a file.
        if (entry.mode)
            zip_file_set_external_attributes(archive, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX, zip_uint32_t(entry.mode) << 16);
        if (!entry.password.isEmpty())
            ASSERT_EQ(zip_file_set_encryption(archive, zip_uint64_t(index), ZIP_EM_AES_256, entry.password.constData()), 0);
    }
    // The entries are read, compressed and written here, so errors in them can surface this late.
    ASSERT_EQ(zip_close(archive), 0);
}

using testfiles::readFile;
using testfiles::writeFile;

// Gives each test a fresh temporary folder. The destination lies two levels down and `outside` one
// level down, so "../../outside" from the destination reaches a real folder and an escape would
// leave a file that the tests can find.
class ZipTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        kit::Bundle::setMainBundlePath(TIDEWELL_BUNDLE_DIR); // where the error texts are
        ASSERT_TRUE(work.isValid());
        destination = work.filePath("Documents/lesson");
        outside = work.filePath("outside");
        QDir().mkpath(destination);
        QDir().mkpath(outside);
        archive = work.filePath("lesson.zip");
    }
    QString inDestination(const QString& name) const { return destination + '/' + name; }

    QTemporaryDir work;
    QString destination, outside, archive;
};

TEST_F(ZipTest, OverwriteFlagDecidesWhetherExistingFilesChange)
{
    struct Case {
        bool overwrite;
        QByteArray expectedExisting;
    };
    // Only the flag and the expected text of the existing file differ; new files must arrive
    // either way.
    for (const Case& c : {Case{false, "old text\n"}, Case{true, "print('new')\n"}}) {
        SCOPED_TRACE(c.overwrite ? "overwrite on" : "overwrite off");
        // Clears what the round before unpacked, so that the new files are proved to come from
        // this round.
        QDir(destination).removeRecursively();
        writeFile(inDestination("hello.py"), "old text\n");
        // "deep/er/" has no entry of its own, so unpacking has to create the parent folders of a
        // file.
        makeArchive(archive, {{"hello.py", "print('new')\n"},
                              {"chapter1/", {}},
                              {"chapter1/step.py", "x = 1\n"},
                              {"deep/er/file.txt", "deep\n"}});

        const auto error = kit::Zip::unzipFile(archive, destination, c.overwrite);

        ASSERT_FALSE(error.has_value()) << error->localizedDescription().toStdString();
        EXPECT_EQ(readFile(inDestination("hello.py")), c.expectedExisting);
        EXPECT_EQ(readFile(inDestination("chapter1/step.py")), "x = 1\n");
        EXPECT_EQ(readFile(inDestination("deep/er/file.txt")), "deep\n");
    }
}

TEST_F(ZipTest, AFullDiskIsReportedAndKeepsTheFileThatWasThere)
{
    writeFile(inDestination("lesson.py"), "old text\n");
    // 300 KB against a limit of 4096 bytes makes the write fail partway through the entry.
    makeArchive(archive, {{"lesson.py", QByteArray(300 * 1024, 'x')}});
    std::optional<kit::ZipError> error;
    {
        // Stands in for a full disk; the inner block ends the limit before the checks below run.
        FileSizeLimit full(4096);
        error = kit::Zip::unzipFile(archive, destination, true);
    }
    ASSERT_TRUE(error.has_value()) << "a file that could not be written is no success";
    EXPECT_TRUE(error->localizedDescription().contains("lesson.py"));
    EXPECT_TRUE(error->localizedDescription().contains(qt_error_string(EFBIG))) << error->localizedDescription().toStdString();
    EXPECT_EQ(readFile(inDestination("lesson.py")), "old text\n");
    // Hidden files are listed as well, so a leftover temporary file would show up.
    EXPECT_EQ(QDir(destination).entryList(QDir::Files | QDir::Hidden), QStringList{"lesson.py"});
}

// Compares whole messages, which name the file without its folder and tell a file of another kind
// from one that is absent.
TEST_F(ZipTest, ArchivesThatCannotBeOpenedGiveReadableErrors)
{
    const QString gzipFile = work.filePath("data.gz");
    writeFile(gzipFile, QByteArray::fromHex("1f8b0800000000000003cb48cdc9c9e70200ee4c4e5306000000"));
    const QString textFile = work.filePath("notes.zip");
    writeFile(textFile, "just some words, not an archive at all\n");

    struct Case {
        QString path;
        QString expected;
    };
    const Case cases[] = {
        {gzipFile, "The file “data.gz” is not a zip archive."},
        {textFile, "The file “notes.zip” is not a zip archive."},
        {work.filePath("absent.zip"), "The file “absent.zip” does not exist."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const auto error = kit::Zip::unzipFile(c.path, destination, false);
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->localizedDescription(), c.expected);
    }
    // None of the failed attempts may leave anything behind.
    EXPECT_TRUE(QDir(destination).isEmpty());
}

TEST_F(ZipTest, AnEntryClimbingOutRefusesTheWholeArchive)
{
    // From Documents/lesson, both "../x" and "a/../../x" arrive at Documents/x, the second only
    // after stepping into "a" first. "..\\x" checks that a backslash counts as a separator too.
    for (const QString& name : {QString("../x"), QString("a/../../x"), QString("..\\x"), QString("a/../../outside/x")}) {
        SCOPED_TRACE(name.toStdString());
        makeArchive(archive, {{"first.py", "1\n"}, {name, "escaped\n"}});

        const auto error = kit::Zip::unzipFile(archive, destination, true);

        ASSERT_TRUE(error.has_value());
        EXPECT_TRUE(error->localizedDescription().contains("points outside the folder"));
        EXPECT_FALSE(QFile::exists(work.filePath("Documents/x")));
        EXPECT_FALSE(QFile::exists(outside + "/x"));
        // first.py is harmless and comes before the bad name, so its absence shows that the names
        // are checked before the first write.
        EXPECT_FALSE(QFile::exists(inDestination("first.py"))) << "nothing is written from a refused archive";
    }
}

TEST_F(ZipTest, AnAbsoluteEntryNameIsKeptInside)
{
    const QString absoluteOutside = outside + "/x";
    // A leading "/" and a "." step are dropped, and the rest is taken as relative to the
    // destination.
    makeArchive(archive, {{"/etc/x", "one\n"}, {absoluteOutside, "two\n"}, {"./here.txt", "three\n"}});

    ASSERT_FALSE(kit::Zip::unzipFile(archive, destination, true).has_value());

    EXPECT_EQ(readFile(inDestination("etc/x")), "one\n");
    // mid(1) removes the leading "/", which leaves the path expected below the destination.
    EXPECT_EQ(readFile(inDestination(absoluteOutside.mid(1))), "two\n");
    EXPECT_EQ(readFile(inDestination("here.txt")), "three\n");
    EXPECT_FALSE(QFile::exists(absoluteOutside));
}

TEST_F(ZipTest, LinkEntriesNeverPointOut)
{
    writeFile(outside + "/secret.txt", "secret\n");
    // A relative target counts from the link's own folder: "../real.py" in sub/ stays inside,
    // while "../../outside/secret.txt" from the destination reaches the secret file.
    makeArchive(archive, {{"real.py", "print(1)\n"},
                          {"inner", "real.py", S_IFLNK | 0777},
                          {"sub/up", "../real.py", S_IFLNK | 0777},
                          {"escape", "../../outside/secret.txt", S_IFLNK | 0777},
                          {"absolute", (outside + "/secret.txt").toUtf8(), S_IFLNK | 0777}});

    // Links that lead out are skipped without an error, unlike file names that climb out, which
    // refuse the archive.
    ASSERT_FALSE(kit::Zip::unzipFile(archive, destination, false).has_value());

    EXPECT_EQ(QFileInfo(inDestination("inner")).symLinkTarget(), inDestination("real.py"));
    EXPECT_EQ(readFile(inDestination("sub/up")), "print(1)\n");
    // exists() follows a link and is false for a dangling one, so isSymLink() is asked as well.
    EXPECT_FALSE(QFileInfo(inDestination("escape")).exists() || QFileInfo(inDestination("escape")).isSymLink());
    EXPECT_FALSE(QFileInfo(inDestination("absolute")).exists() || QFileInfo(inDestination("absolute")).isSymLink());
}

TEST_F(ZipTest, LinkTargetLongerThanAnyPathIsLeftOut)
{
    QByteArray huge;
    for (int i = 0; i < 4 * 1024 * 1024; ++i)
        huge += "a/"; // 8 MB that compress to a few KB
    makeArchive(archive, {{"long", huge, S_IFLNK | 0777},
                          {"after.txt", "after\n"}});
    huge.clear();
    // Makes sure that the archive is small while the target is huge, so the archive's size gives
    // no hint of it.
    ASSERT_LT(QFileInfo(archive).size(), 100 * 1024);

    ASSERT_FALSE(kit::Zip::unzipFile(archive, destination, false).has_value());

    EXPECT_FALSE(QFileInfo(inDestination("long")).isSymLink());
    // The entry after the oversized link must still be unpacked.
    EXPECT_EQ(readFile(inDestination("after.txt")), "after\n");
}

// Every link below the folder, each with where it leads now (empty when it leads nowhere).
QList<QPair<QString, QString>> linksBelow(const QString& folder)
{
    QList<QPair<QString, QString>> links;
    // Without FollowSymlinks the iterator does not descend into linked folders, so links forming a
    // loop cannot trap it. QDir::System is needed for links that lead nowhere.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        if (info.isSymLink())
            links.append({info.filePath(), info.canonicalFilePath()});
    }
    return links;
}

TEST_F(ZipTest, ChainedLinksAreCheckedAgainstWhatEarlierEntriesMade)
{
    // p/l0 leads to the destination itself, which is allowed. p/l1 is "l0/..": read as text it
    // stays in p, but followed through l0 it is the parent of the destination. Each further link
    // would climb one level more.
    QList<Entry> entries{{"p/", {}}, {"p/l0", "..", S_IFLNK | 0777}};
    for (int i = 1; i < 8; ++i)
        entries.append(Entry{QString("p/l%1").arg(i), QString("l%1/..").arg(i - 1).toUtf8(), S_IFLNK | 0777});
    // With p/l7 refused as a link, this entry has to create an ordinary folder of that name and
    // land in it.
    entries.append(Entry{"p/l7/escaped.txt", "out\n"});
    entries.append(Entry{"p/l0/through.txt", "in\n"});
    // A ".." after a step that does not exist yet could lead out once a later entry makes that step.
    entries.append(Entry{"later-up", "later/..", S_IFLNK | 0777});
    // Had "later-up" been made, this link to the destination would turn "later/.." into the folder
    // above it.
    entries.append(Entry{"later", ".", S_IFLNK | 0777});
    makeArchive(archive, entries);

    ASSERT_FALSE(kit::Zip::unzipFile(archive, destination, false).has_value());

    // The temporary folder's path may itself contain links, so both sides are compared in
    // canonical form.
    const QString root = QFileInfo(destination).canonicalFilePath();
    for (const auto& [link, leadsTo] : linksBelow(destination)) {
        SCOPED_TRACE(link.toStdString());
        // The added "/" keeps a neighbour whose name merely starts with the folder's name from
        // passing. A link that leads nowhere has an empty path and fails here.
        EXPECT_TRUE(leadsTo == root || leadsTo.startsWith(root + '/')) << leadsTo.toStdString();
    }
    EXPECT_EQ(QFileInfo(inDestination("p/l0")).canonicalFilePath(), root);
    EXPECT_EQ(readFile(inDestination("through.txt")), "in\n") << "written through an earlier link, inside";
    EXPECT_EQ(readFile(inDestination("p/l7/escaped.txt")), "out\n");
    EXPECT_FALSE(QFileInfo(inDestination("p/l7")).isSymLink());
    EXPECT_FALSE(QFileInfo(inDestination("later-up")).isSymLink());
    EXPECT_FALSE(QFile::exists(work.filePath("escaped.txt")));
    EXPECT_FALSE(QFile::exists(work.filePath("Documents/escaped.txt")));
    EXPECT_FALSE(QFile::exists("/escaped.txt"));
}

TEST_F(ZipTest, NothingIsWrittenThroughAnExistingLinkThatLeavesTheFolder)
{
    // This link is already there before unpacking, so checking the archive's own links would not
    // be enough.
    ASSERT_TRUE(QFile::link(outside, inDestination("shortcut")));
    writeFile(outside + "/kept.txt", "kept\n");
    ASSERT_TRUE(QFile::link(outside + "/kept.txt", inDestination("kept.txt")));
    // Covers a file directly behind the link, a file whose parent would have to be made there, and
    // a bare folder entry. Each must fail with an error and create nothing outside.
    for (const QString& planted : {QString("shortcut/planted.txt"), QString("shortcut/made/planted.txt"),
                                   QString("shortcut/made/")}) {
        SCOPED_TRACE(planted.toStdString());
        makeArchive(archive, {{planted, "planted\n"}});
        EXPECT_TRUE(kit::Zip::unzipFile(archive, destination, true).has_value());
        EXPECT_FALSE(QFile::exists(outside + "/planted.txt"));
        EXPECT_FALSE(QFile::exists(outside + "/made"));
    }

    // Here the link is the last step of the path, not a folder on the way, and unpacking succeeds
    // by putting a file in its place.
    makeArchive(archive, {{"kept.txt", "replaced\n"}});
    ASSERT_FALSE(kit::Zip::unzipFile(archive, destination, true).has_value());
    EXPECT_EQ(readFile(outside + "/kept.txt"), "kept\n") << "a link is replaced, not written through";
    EXPECT_EQ(readFile(inDestination("kept.txt")), "replaced\n");
}

TEST_F(ZipTest, FileModesAreSane)
{
    // Covers a mode that grants too much, one that would leave the file unreadable, and no
    // recorded mode.
    makeArchive(archive, {{"run.sh", "#!/bin/sh\n", S_IFREG | S_ISUID | 0777},
                          {"locked.txt", "x\n", S_IFREG | 0000},
                          {"plain.txt", "y\n"}});

    ASSERT_FALSE(kit::Zip::unzipFile(archive, destination, false).has_value());

    auto modeOf = [&](const char* name) {
        struct stat info {};
        stat(QFile::encodeName(inDestination(name)).constData(), &info);
        // The mask keeps the set-user-ID, set-group-ID and sticky bits, so one that survived would
        // make the comparison fail.
        return info.st_mode & 07777;
    };
    EXPECT_EQ(modeOf("run.sh"), 0755u);
    EXPECT_EQ(modeOf("locked.txt"), 0644u);
    EXPECT_EQ(modeOf("plain.txt"), 0644u);
}

TEST_F(ZipTest, EncryptedEntriesNeedTheirPassword)
{
    makeArchive(archive, {{"answer.py", "print(42)\n", 0, "tide"}});

    struct Case {
        QString password;
        bool succeeds;
        QString errorPart;
    };
    const Case cases[] = {
        {"", false, "needs a password"},
        {"wrong", false, "password does not open"},
        {"tide", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.password.toStdString());
        // Overwriting is off, so a file left by a failed attempt would stay in place and spoil the
        // final content check.
        const auto error = kit::Zip::unzipFile(archive, destination, false, c.password);
        EXPECT_EQ(!error.has_value(), c.succeeds);
        if (error)
            EXPECT_TRUE(error->localizedDescription().contains(c.errorPart)) << error->localizedDescription().toStdString();
    }
    EXPECT_EQ(readFile(inDestination("answer.py")), "print(42)\n");
}

TEST_F(ZipTest, AMissingDestinationIsCreated)
{
    makeArchive(archive, {{"a.py", "a\n"}});
    // Neither "new" nor "place" exists, so more than one level has to be made.
    const QString fresh = work.filePath("Documents/new/place");
    ASSERT_FALSE(kit::Zip::unzipFile(archive, fresh, false).has_value());
    EXPECT_EQ(readFile(fresh + "/a.py"), "a\n");
}

} // namespace

TEST_F(ZipTest, AnArchiveThatWouldNotFitTheFreeSpaceIsRefusedBeforeAnythingIsWritten)
{
    const qint64 free = QStorageInfo(destination).bytesAvailable();
    // 4,294,967,040 bytes, a little under what a 32-bit size field can hold, so few entries are
    // needed to exceed the disk.
    const quint32 declared = 0xFFFFFF00u;
    QList<Entry> entries{{"first/", {}}};
    // Makes free / declared + 2 entries. With 10,000,000,000 bytes free the quotient is 2, so 4
    // entries declare about 17 GB together, while each really holds four bytes.
    for (qint64 i = 0; i <= free / declared + 1; ++i)
        entries.append(Entry{QString("first/big%1.bin").arg(i), "tiny"});
    makeArchive(archive, entries);
    // The sizes are falsified after the archive is finished, since libzip records the true ones.
    ASSERT_TRUE(testfiles::declareEntrySizes(archive, declared));

    const std::optional<kit::ZipError> error = kit::Zip::unzipFile(archive, destination, false);
    ASSERT_TRUE(error.has_value());
    EXPECT_TRUE(error->localizedDescription().contains("lesson.zip")) << error->localizedDescription().toStdString();
    EXPECT_TRUE(error->localizedDescription().contains("free")) << error->localizedDescription().toStdString();
    // The folder entry "first/" comes first, so even that must not have been made before the
    // check.
    EXPECT_TRUE(QDir(destination).isEmpty());
}

// An archive that declares its entries far smaller than their data (a zip bomb that the free-space
// check cannot see) writes no more than it declares: the entry that runs past is damaged.
TEST_F(ZipTest, AnEntryWhoseDataRunsPastItsDeclaredSizeIsDamagedAndNotWritten)
{
    // "small" is exactly five bytes long, so the size declared below is true for kept.txt and
    // false only for the 8 MB of zeros.
    makeArchive(archive, {{"kept.txt", "small"}, {"bomb.bin", QByteArray(8 << 20, '\0')}});
    ASSERT_TRUE(testfiles::declareEntrySizes(archive, 5)); // every entry claims five bytes

    const std::optional<kit::ZipError> error = kit::Zip::unzipFile(archive, destination, false);
    ASSERT_TRUE(error.has_value());
    EXPECT_TRUE(error->localizedDescription().contains("bomb.bin")) << error->localizedDescription().toStdString();
    // Entries finished before the damaged one stay; the error does not undo them.
    EXPECT_EQ(readFile(destination + "/kept.txt"), "small");
    EXPECT_FALSE(QFileInfo::exists(destination + "/bomb.bin"));
}

TEST_F(ZipTest, ProgressRisesOncePerPercentAtMostAndEndsAtOne)
{
    QList<Entry> entries;
    // Sixty entries without data would cause repeated reports if each finished entry reported
    // regardless of the percentage.
    for (int i = 0; i < 60; ++i)
        entries.append(Entry{QString("empty/%1.txt").arg(i), {}});
    entries.append(Entry{"zeros.bin", QByteArray(4 << 20, '\0')});
    makeArchive(archive, entries);

    QList<double> reports;
    ASSERT_FALSE(kit::Zip::unzipFile(archive, destination, false, {}, [&](double f) { reports << f; }).has_value());
    ASSERT_FALSE(reports.isEmpty());
    // Percentages from 0 to 100 allow 101 different values.
    EXPECT_LE(reports.size(), 101);
    EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end()));
    EXPECT_GT(reports.size(), 10) << "the large entry reports as it is written, not only at its end";
    EXPECT_EQ(reports.last(), 1.0);
    EXPECT_EQ(QFileInfo(inDestination("zeros.bin")).size(), 4 << 20);
}
