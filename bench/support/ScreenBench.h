#pragma once
// What the whole-app benchmarks share: an offscreen app home of their own, a code screen on display
// in a window, and waiting on the main loop.
#include "Doc/PyCodeView.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/UI/Window.h"
#include "Set/PyNavThemeView.h"
#include "Util/CodeUtils.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

namespace screenbench {

// Offscreen unless told otherwise, in the given app home, with the built bundle; before the
// application object is made.
inline void prepare(const QTemporaryDir& home)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("TIDEWELL_HOME", home.path().toUtf8());
    kit::Bundle::setMainBundlePath(TIDEWELL_BUNDLE_DIR);
}

// Runs the main loop until `done` holds, checking often; the time it took in ms, or -1.
template <typename Predicate>
double waitMs(Predicate done, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (done())
            return clock.nsecsElapsed() / 1e6;
        QThread::usleep(200);
    }
    return -1;
}

// A window showing the registry's code screen for `path` with `text` in its editor; screen() is none
// when it did not appear.
class ScreenWindow {
public:
    ScreenWindow(const QString& path, const QString& text, QSize size)
    {
        m_window.resize(size);
        auto* root = new kit::ViewController;
        m_window.setRootViewController(root);
        m_window.show();
        (void)QTest::qWaitForWindowExposed(&m_window);
        PyCodeView* screen = CodeUtils::shard().getViewOrCreate(path, QFileInfo(path).fileName());
        screen->setDoctext(text);
        root->present(new PyNavThemeView(screen), false);
        if (waitMs([&] { return screen->appearance() == kit::ViewController::Appearance::Appeared; }, 10000) >= 0)
            m_screen = screen;
    }
    PyCodeView* screen() const { return m_screen; }

private:
    kit::Window m_window;
    PyCodeView* m_screen = nullptr;
};

} // namespace screenbench
