#include <Python.h>

#include "Main/Startup.h"

#include "Main/ModuleTables.h"
#include "Main/PyStart.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Runtime/RuntimePythonModule.h"
#include "Python/PyInterface.h"

#include <QStringList>
#include <csignal>
#include <cstdlib>
#include <cstring>

namespace tidewell {
namespace {

// putenv keeps the text itself, so each entry lives for the process.
void putEnvironment(const QString& entry)
{
    putenv(strdup(entry.toUtf8().constData()));
}

// A resource folder's path, or the formatter's text for a missing object, which names no folder.
QString resourcePathOrMissing(const QString& name)
{
    return kit::Bundle::main().pathForResource(name).value_or(QStringLiteral("(null)"));
}

} // namespace

void startInterpreter(int argc, char** argv)
{
    // The app's own built-in module and class, found by the Python side through the object runtime.
    kit::registerRuntimePythonModule();
    PyInterface::registerWithRuntime();

    // 1. Every extension module, before the interpreter starts.
    registerExtensionModules();

    // 2. The bundle.
    const QString bundlePath = kit::Bundle::main().bundlePath();

    // 3. The environment that the interpreter reads. It is all set here, before the interpreter thread
    // starts: setting a variable while another thread reads one (Qt and fontconfig do, as the first
    // window is made) can free the table under the reader.
    putEnvironment(QStringLiteral("PYTHONOPTIMIZE="));
    putEnvironment(QStringLiteral("PYTHONDONTWRITEBYTECODE=1"));
    putEnvironment(QStringLiteral("TMP=") + kit::FileManager::temporaryPath());
    putEnvironment(QStringLiteral("PYTHONHOME=") + bundlePath);
    putEnvironment(QStringLiteral("PYTHONPATH=")
                   + QStringList{resourcePathOrMissing(QStringLiteral("site-packages1")),
                                 resourcePathOrMissing(QStringLiteral("site-packages2")),
                                 resourcePathOrMissing(QStringLiteral("site-packages3")),
                                 resourcePathOrMissing(QStringLiteral("python37"))}
                         .join(u':'));
    // Figures are drawn without a window; plt.show() sends them to the console.
    putEnvironment(QStringLiteral("MPLBACKEND=module://ferncliff.mpl_backend"));

    // Steps 4 to 7 use the classic embedding calls, deprecated in 3.11 but still complete.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    // 4. The interpreter's home; the interpreter keeps its own copy, the buffer is never freed.
    Py_SetPythonHome(Py_DecodeLocale(bundlePath.toUtf8().constData(), nullptr));

    // 5, 6.
    Py_Initialize();
    PyEval_InitThreads();
    // The interpreter's SIGINT handler only acts on the thread that initialised it, which never runs
    // Python again; without this, Ctrl+C in a terminal would no longer end the app.
    std::signal(SIGINT, SIG_DFL);

    // 7. sys.argv from the process arguments; neither the vector nor its strings are freed.
    auto** arguments = static_cast<wchar_t**>(PyMem_RawMalloc(sizeof(wchar_t*) * size_t(argc > 0 ? argc : 1)));
    for (int i = 0; i < argc; ++i)
        arguments[i] = Py_DecodeLocale(argv[i], nullptr);
    PySys_SetArgv(argc, arguments);
#pragma GCC diagnostic pop

    // The main thread never runs Python again: it lets go of the lock, which the interpreter thread
    // takes with a thread state of its own.
    PyEval_SaveThread();

    // 8. The interactive loop, on the interpreter thread.
    if (const auto loop = kit::Bundle::main().urlForResource(QStringLiteral("REPL"), QStringLiteral("py")))
        PyStart::shared().runScript(*loop);
}

} // namespace tidewell
