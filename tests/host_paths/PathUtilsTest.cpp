/*
 * Checks the iCloud folder derived from an environment variable, and the shortening of the app's
 * own folders in text. The location is kept after its first read, so the variable must be set
 * before the process starts its tests.
 */
#include "Util/ICloudDriveContainer.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/FileManager.h"
#include "Python/PyInterface.h"
#include "Util/PathUtils.h"

#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

TEST(ICloudDriveContainer, IsTheContainersDocumentsFolderWhetherOrNotItExists)
{
    const QString container = qEnvironmentVariable("TIDEWELL_ICLOUD_CONTAINER");
    ASSERT_FALSE(container.isEmpty());
    // First reads from several threads at once give one and the same value.
    std::vector<std::thread> readers;
    // The vector has its full size before the threads start and each thread writes only its own
    // element, so no lock is needed.
    std::vector<QString> seen(8);
    for (int i = 0; i < 8; ++i)
        readers.emplace_back([&seen, i] { seen[i] = ICloudDriveContainer::location()->toLocalFile(); });
    for (auto& reader : readers)
        reader.join();
    for (const QString& path : seen)
        EXPECT_EQ(path, container + "/Documents");
    EXPECT_EQ(PyInterface::getCloudPath(), container + "/Documents");
}

TEST(PathUtils, FilterPathShowsTheAppsFoldersUnderShortNames)
{
    // The bundle path must be set before the expected texts are built, since they use it too.
    kit::Bundle::setMainBundlePath(TIDEWELL_BUNDLE_DIR);
    const QString documents = kit::FileManager::documentsPath();
    const QString bundle = kit::Bundle::main().bundlePath();
    const QString iCloud = qEnvironmentVariable("TIDEWELL_ICLOUD_CONTAINER") + "/Documents";
    struct Case {
        QString text;
        QString expected;
    };
    // Every occurrence in the text is replaced, not just a leading one. "/private" disappears
    // before the Chinese folder name and before Tidewell.app, but stays in front of a shortened
    // documents path, giving "/privateDocuments". The container counts only from its Documents
    // folder down, so "/other" beside it keeps its full path.
    const Case cases[] = {
        {documents + "/lesson/a.py", "Documents/lesson/a.py"},
        {documents + "/a.py and " + documents + "/b.py", "Documents/a.py and Documents/b.py"},
        {"File \"" + bundle + "/python37/os.py\", line 3", "File \"APP/python37/os.py\", line 3"},
        {"/private" + documents + "/a.py", "/privateDocuments/a.py"},
        {QString::fromUtf8("/private文档/a.py"), QString::fromUtf8("文档/a.py")},
        {"/privateTidewell.app/x", "APP/x"},
        {iCloud + "/notes.py", "iCloud/notes.py"},
        {qEnvironmentVariable("TIDEWELL_ICLOUD_CONTAINER") + "/other", qEnvironmentVariable("TIDEWELL_ICLOUD_CONTAINER") + "/other"},
        {"", ""},
        {"no path here", "no path here"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PathUtils::filterPath(c.text), c.expected) << c.text.toStdString();
}

} // namespace
