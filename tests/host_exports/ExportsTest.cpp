// The executable exports the interpreter forwarders and the torch entry for module libraries.
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

TEST(Exports, TheAppExecutableExportsTheForwardersAndTheTorchEntry)
{
    QProcess nm;
    // The -D option lists the dynamic symbols, the ones a library loaded later can bind to, and
    // --defined-only leaves out those the executable itself imports.
    nm.start("nm", {"-D", "--defined-only", TIDEWELL_BUNDLE_DIR "/Tidewell"});
    ASSERT_TRUE(nm.waitForFinished(60000));
    ASSERT_EQ(nm.exitCode(), 0) << nm.readAllStandardError().toStdString();
    const QString symbols = QString::fromUtf8(nm.readAllStandardOutput());
    // nm marks an exported function with T. The blank before it and the line end after the name
    // keep longer names from matching.
    for (const char* name : {"MyUnicode_AsLatin1String", "MyArg_VaParseTupleAndKeywords", "MySequence_InPlaceRepeat",
                             "MySequence_Repeat", "_MyDict_Pop", "MyObject_AsReadBuffer", "PyInit__Torch"})
        EXPECT_TRUE(symbols.contains(QRegularExpression(QString(" T %1\\n").arg(name)))) << name;
}

} // namespace
