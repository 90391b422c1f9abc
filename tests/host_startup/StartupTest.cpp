// Start-up as the app does it, with a bundle of our own: a start-up template and a loop script that
// report what the interpreter thread sees.
#include "Main/PyStart.h"
#include "Main/Startup.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/FileManager.h"
#include "Python/BridgeTarget.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <mutex>
#include <unistd.h>
#include <utility>

namespace {

const char* const startTemplate = R"(import sys
loop = '%@'
percent = 100 %% 7
exec(compile(open(loop, encoding='utf-8').read(), loop, 'exec'),
     {'__name__': '__main__', 'LOOP_PATH': loop, 'PERCENT': percent})
)";

// The lock check comes before PyGILState_Ensure, which takes the lock itself and would hide that
// the thread had not held it. ctypes.pythonapi keeps the lock during its calls, so the check sees
// the state the script runs in. The report leaves through print_info:hash: and reaches the test in
// ReportTarget::print.
const char* const loopScript = R"(import ctypes, json, os, sys, threading
import kitruntime
bridge = kitruntime.lookUpClass('_TtC8Tidewell11PyInterface')
# An extension module asking for the lock on this thread finds it held by this thread's own state.
ctypes.pythonapi.PyGILState_Check.restype = ctypes.c_int
held = ctypes.pythonapi.PyGILState_Check()
state = ctypes.pythonapi.PyGILState_Ensure()
ctypes.pythonapi.PyGILState_Release(state)
names = ['PYTHONOPTIMIZE', 'PYTHONDONTWRITEBYTECODE', 'TMP', 'PYTHONHOME', 'PYTHONPATH', 'MPLBACKEND']
report = {
    'argv': sys.argv, 'path0': sys.path[0], 'loop': LOOP_PATH, 'percent': PERCENT,
    'environment': {name: os.environ.get(name) for name in names},
    'nativeThread': threading.get_native_id(),
    'held': held, 'prefix': sys.prefix, 'kitruntimeBuiltin': 'kitruntime' in sys.builtin_module_names,
}
# Hex, so that the display form of paths leaves the report alone.
bridge.send('print_info:hash:', json.dumps(report).encode().hex(), 1)
)";

// Keeps the latest report for the test to poll. print() and received() may run on different
// threads, so both take the mutex before they touch the report.
class ReportTarget : public BridgeTarget {
public:
    kit::RuntimeColor plainTextColor() override { return {}; }
    void print(qint64, const QString& text, const kit::RuntimeColor&, OutputKind) override
    {
        // Undoes the script's hex, then its JSON. Text without a JSON object yields an empty one,
        // which the test's wait takes as nothing received yet; a further print replaces the
        // report.
        std::lock_guard lock(mutex);
        report = QJsonDocument::fromJson(QByteArray::fromHex(text.toLatin1())).object();
    }
    void printImage(qint64, const QString&) override {}
    void showError(qint64, qint64) override {}
    void showAlert(qint64, const QString&) override {}
    void suggestForCode(qint64, const QStringList&, const QStringList&, const QStringList&) override {}
    void setScriptStatus(qint64, bool) override {}
    void reloadFile(qint64) override {}
    void openUrl(qint64, const QString&) override {}

    // Hands out a copy made under the lock, so the caller can read it while another print() comes
    // in.
    QJsonObject received()
    {
        std::lock_guard lock(mutex);
        return report;
    }

private:
    std::mutex mutex;
    QJsonObject report;
};

using testfiles::writeFile;

TEST(Startup, TheInterpreterThreadRunsTheTemplateWithTheLoopsPath)
{
    static bool startedBefore = false;
    if (std::exchange(startedBefore, true))
        GTEST_SKIP() << "the interpreter starts once per process: a repeat has nothing to start";
    QTemporaryDir root;
    // Blanks and a non-ASCII letter in the bundle path, and no "site-packages2".
    const QString bundle = root.path() + QString::fromUtf8("/b\xc3\xbcndle app");
    QDir().mkpath(bundle + "/lib");
    QDir().mkpath(bundle + "/site-packages1");
    QDir().mkpath(bundle + "/site-packages3");
    // The target is empty when python37 in the built bundle is no link, hence the check. The same
    // library is linked twice: python37 is an entry of PYTHONPATH, and lib/python3.11 is where
    // Python looks below PYTHONHOME.
    const QString stdlib = QFile::symLinkTarget(TIDEWELL_BUNDLE_DIR "/python37");
    ASSERT_FALSE(stdlib.isEmpty());
    ASSERT_TRUE(QFile::link(stdlib, bundle + "/python37"));
    ASSERT_TRUE(QFile::link(stdlib, bundle + "/lib/python3.11"));
    writeFile(bundle + "/PyStart.py", startTemplate);
    writeFile(bundle + "/REPL.py", loopScript);
    writeFile(bundle + "/Tidewell", "");

    // Static, because install() gets a bare pointer and the interpreter thread may still print
    // after the test body has returned.
    static ReportTarget target;
    BridgeTarget::install(&target);
    kit::Bundle::setMainBundlePath(bundle);
    // The array owns the bytes that argv points into, so it has to outlive the call below. The
    // closing null is not part of the count of 3.
    QByteArray arguments[] = {QFile::encodeName(bundle + "/Tidewell"), "--first", QByteArray("z\xc3\xa9")};
    char* argv[] = {arguments[0].data(), arguments[1].data(), arguments[2].data(), nullptr};
    tidewell::startInterpreter(3, argv);

    // The script runs on its own thread, so the test polls for up to 60 seconds; an empty object
    // means no report so far.
    ASSERT_TRUE(QTest::qWaitFor([] { return !target.received().isEmpty(); }, 60000));
    const QJsonObject report = target.received();
    const QJsonObject environment = report["environment"].toObject();

    // A variable that is not set arrives as JSON null and would read as "unset" here, which tells
    // it from one set to the empty text.
    EXPECT_EQ(environment["PYTHONOPTIMIZE"].toString("unset"), "");
    EXPECT_EQ(environment["PYTHONDONTWRITEBYTECODE"].toString(), "1");
    EXPECT_EQ(environment["TMP"].toString(), kit::FileManager::temporaryPath());
    EXPECT_TRUE(environment["TMP"].toString().endsWith("/tmp/"));
    EXPECT_EQ(environment["PYTHONHOME"].toString(), bundle);
    // Four entries in order, the missing folder standing as a text that names no folder.
    EXPECT_EQ(environment["PYTHONPATH"].toString(),
              bundle + "/site-packages1:(null):" + bundle + "/site-packages3:" + bundle + "/python37");
    EXPECT_EQ(environment["MPLBACKEND"].toString(), "module://ferncliff.mpl_backend");
    EXPECT_EQ(report["prefix"].toString(), bundle);

    EXPECT_EQ(report["argv"].toVariant().toStringList(),
              (QStringList{bundle + "/Tidewell", "--first", QString::fromUtf8("z\xc3\xa9")}));
    EXPECT_EQ(report["path0"].toString(), bundle);

    // The plain path (not percent-escaped), and "%%" read as "%".
    EXPECT_EQ(report["loop"].toString(), bundle + "/REPL.py");
    EXPECT_EQ(report["percent"].toInt(), 2);

    // Both sides are kernel thread ids, so a difference proves that the script ran off the test's
    // thread.
    EXPECT_NE(qint64(report["nativeThread"].toDouble()), qint64(gettid()));
    EXPECT_EQ(report["held"].toInt(), 1);
    // Being built in, the module needs no file on any of the path entries.
    EXPECT_TRUE(report["kitruntimeBuiltin"].toBool());
    ASSERT_NE(PyStart::shared().thread(), nullptr);
    EXPECT_NE(PyStart::shared().thread(), QThread::currentThread());
}

TEST(Startup, TheTemplateTakesThePathForEachMarkerAndOnePercentForTwo)
{
    struct Case {
        QString templateText, expected;
    };
    // The path goes in as it is, blanks included. A lone '%' stays, at the end of the text or
    // before another letter, and '%%s' comes out as '%s', which is not read again as a marker.
    const Case cases[] = {
        {"run('%@')", "run('/a b/REPL.py')"},
        {"print(1)", "print(1)"},
        {"x = 7 %% 3; s = '%%s' %% 1", "x = 7 % 3; s = '%s' % 1"},
        {"%@ %@", "/a b/REPL.py /a b/REPL.py"},
        {"100%", "100%"},
        {"%d stays", "%d stays"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PyStart::formatTemplate(c.templateText, "/a b/REPL.py"), c.expected) << c.templateText.toStdString();
}

} // namespace
