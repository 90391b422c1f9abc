// Start-up with a bundle that lacks part of the Python side: the app goes on without the loop.
// Built twice: WITHOUT_LOOP leaves out REPL.py, otherwise PyStart.py is the missing file.
#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include "Main/PyStart.h"
#include "Main/Startup.h"
#include "Platform/Foundation/Bundle.h"
#include "Python/PyInterface.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <utility>

namespace {

TEST(IncompleteBundle, StartUpGoesOnWithoutTheInteractiveLoop)
{
    static bool startedBefore = false;
    if (std::exchange(startedBefore, true))
        GTEST_SKIP() << "the interpreter starts once per process: a repeat has nothing to start";
    QTemporaryDir bundle;
    QDir().mkpath(bundle.filePath("lib"));
    const QString stdlib = QFile::symLinkTarget(TIDEWELL_BUNDLE_DIR "/python37");
    ASSERT_TRUE(QFile::link(stdlib, bundle.filePath("lib/python3.11")));
    // None of the four path folders but the standard library's home.
#ifdef WITHOUT_LOOP
    QFile pyStart(bundle.filePath("PyStart.py"));
    ASSERT_TRUE(pyStart.open(QIODevice::WriteOnly));
    pyStart.write("import kitruntime\nkitruntime.lookUpClass('_TtC8Tidewell11PyInterface').send('setUserInput:', 'ran')\n");
    pyStart.close();
#else
    QFile loop(bundle.filePath("REPL.py"));
    ASSERT_TRUE(loop.open(QIODevice::WriteOnly));
    loop.write("import kitruntime\nkitruntime.lookUpClass('_TtC8Tidewell11PyInterface').send('setUserInput:', 'ran')\n");
    loop.close();
#endif
    kit::Bundle::setMainBundlePath(bundle.path());
    PyInterface::writeRequest("pending");
    char executable[] = "/nowhere/Tidewell";
    char* argv[] = {executable, nullptr};
    tidewell::startInterpreter(1, argv);

    EXPECT_TRUE(Py_IsInitialized());
#ifdef WITHOUT_LOOP
    // No work item was queued.
    QTest::qWait(300);
    EXPECT_EQ(PyStart::shared().thread(), nullptr);
#else
    // The work item ran, found no template and stopped.
    ASSERT_TRUE(QTest::qWaitFor([] { return PyStart::shared().thread() != nullptr; }, 20000));
    QTest::qWait(300);
#endif
    // Nothing ran Python: the request is still in the mailbox.
    EXPECT_EQ(PyInterface::userInput(), QString("pending"));

    // The interpreter itself is fine, for a thread that asks for it.
    const PyGILState_STATE state = PyGILState_Ensure();
    EXPECT_EQ(PyRun_SimpleString("import sys\nassert sys.path\n"), 0);
    PyGILState_Release(state);
}

} // namespace
