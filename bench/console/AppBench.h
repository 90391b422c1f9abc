#pragma once
// The app as a benchmark drives it: the real interpreter, the screen routing, a code screen for a
// script in a window, and a main loop that runs until a condition holds.
#include "Doc/CodeUtils.h"
#include "Doc/PyCodeView.h"
#include "Doc/ScreenRouting.h"
#include "Main/Startup.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/UI/Window.h"
#include "Set/PyNavThemeView.h"
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <algorithm>

// Runs the main loop until `done` holds, checking every millisecond; the time it took, or -1. The
// longest single turn of the loop (how long input would have waited) goes to `longestTurnMs`.
template <typename Predicate>
double waitMs(Predicate done, int timeoutMs, double* longestTurnMs = nullptr)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        QElapsedTimer turn;
        turn.start();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (longestTurnMs)
            *longestTurnMs = std::max(*longestTurnMs, turn.nsecsElapsed() / 1e6);
        if (done())
            return clock.nsecsElapsed() / 1e6;
        QThread::msleep(1);
    }
    return -1;
}

// Before the application is made: offscreen unless told otherwise, a home of its own, the built bundle.
inline void prepareAppEnvironment(const QTemporaryDir& home)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("TIDEWELL_HOME", home.path().toUtf8());
    qunsetenv("PYTHONUNBUFFERED");
    kit::Bundle::setMainBundlePath(TIDEWELL_BUNDLE_DIR);
}

inline void startAppInterpreter()
{
    installScreenRouting();
    static QByteArray executable = QFile::encodeName(kit::Bundle::main().bundlePath() + "/Tidewell");
    static char* interpreterArguments[] = {executable.data(), nullptr};
    tidewell::startInterpreter(1, interpreterArguments);
}

// A code screen for a script of the documents folder, shown in the window; none if it cannot be made.
inline PyCodeView* showScriptScreen(kit::Window& window, const QTemporaryDir& home, const QString& name,
                                    const QByteArray& script)
{
    QDir(home.path()).mkpath("Documents");
    const QString scriptPath = home.filePath("Documents/" + name);
    QFile file(scriptPath);
    if (!file.open(QIODevice::WriteOnly) || file.write(script) != script.size())
        return nullptr;
    file.close();
    auto* root = new kit::ViewController;
    window.setRootViewController(root);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return nullptr;
    PyCodeView* screen = CodeUtils::shard().getViewOrCreate(scriptPath, name);
    screen->setDoctext(QString::fromUtf8(script));
    root->present(new PyNavThemeView(screen), false);
    if (waitMs([&] { return screen->appearance() == kit::ViewController::Appearance::Appeared; }, 10000) < 0)
        return nullptr;
    return screen;
}

// Idle again: the last run reported stopped and nothing is in flight.
inline bool waitUntilIdle(PyCodeView* screen)
{
    return waitMs([&] { return !screen->isScriptRun() && !screen->isClientRun(); }, 60000) >= 0;
}

// The whole app for a benchmark: a home of its own, the interpreter, and a code screen for the script
// shown in an 800 x 900 window. `screen` is none when it could not be made. ROUNDS is the first argument.
struct BenchApp {
    QTemporaryDir home;
    bool prepared = (prepareAppEnvironment(home), true);
    QApplication app;
    int rounds;
    kit::Window window;
    PyCodeView* screen = nullptr;

    BenchApp(int& argc, char** argv, const QString& name, const QByteArray& script)
        : app(argc, argv), rounds(argc > 1 ? std::max(1, atoi(argv[1])) : 3)
    {
        startAppInterpreter();
        window.resize(800, 900);
        screen = showScriptScreen(window, home, name, script);
    }
};
