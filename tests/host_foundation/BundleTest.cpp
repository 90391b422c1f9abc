/*
 * Builds a small bundle in a temporary folder and checks that resources are found by name and
 * type, as paths and as URLs, and that a missing one gives no value.
 */
#include "Platform/Foundation/Bundle.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(Bundle, FindsResourcesByNameAndType)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile(dir.filePath("REPL.py")).open(QIODevice::WriteOnly);
    QDir(dir.path()).mkdir("site-packages1");
    // The slash at the end is there to be dropped: bundlePath is expected without it.
    kit::Bundle::setMainBundlePath(dir.path() + "/");
    const kit::Bundle& bundle = kit::Bundle::main();

    EXPECT_EQ(bundle.bundlePath(), dir.path());
    EXPECT_EQ(bundle.resourcePath(), dir.path());
    EXPECT_EQ(bundle.privateFrameworksPath(), dir.path() + "/Frameworks");
    EXPECT_EQ(bundle.pathForResource("REPL", "py"), dir.filePath("REPL.py"));
    EXPECT_EQ(bundle.pathForResource("site-packages1"), dir.filePath("site-packages1"));
    EXPECT_EQ(bundle.urlForResource("REPL", "py"), QUrl::fromLocalFile(dir.filePath("REPL.py")));
    // The type counts, so REPL alone does not find REPL.py. An empty name finds nothing, not the
    // folder itself.
    EXPECT_FALSE(bundle.pathForResource("REPL"));
    EXPECT_FALSE(bundle.pathForResource("PyStart", "py"));
    EXPECT_FALSE(bundle.urlForResource("missing", "py"));
    EXPECT_FALSE(bundle.pathForResource(""));
}

} // namespace
