#include "Application.h"
#include <QApplication>
#include <QHash>
#include <QSocketNotifier>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <unistd.h>
#include "Font.h"
#include "Platform/Foundation/Localization.h"
#include "Storyboard.h"
#include "Window.h"

namespace kit {

namespace {

QHash<QString, Application::DelegateMaker>& delegateMakers()
{
    static QHash<QString, Application::DelegateMaker> table;
    return table;
}

Application*& current()
{
    static Application* application = nullptr;
    return application;
}

// Termination signals reach the event loop through this pipe: the handler only writes a byte.
constexpr int terminationSignals[] = {SIGTERM, SIGHUP, SIGINT};
int terminationPipe[2] = {-1, -1};

void onTerminationSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(terminationPipe[1], &byte, 1);
}

// SIGTERM, SIGHUP and SIGINT (kill, logging out of the desktop, Ctrl+C in the terminal that started
// the app) close the windows, as the user closing them does, so that what they show is saved; then the
// event loop ends. `owner` holds the listener for the life of the loop.
void quitOnTerminationSignals(QObject* owner)
{
    if (terminationPipe[0] < 0 && ::pipe2(terminationPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        std::perror("kit::Application: no pipe for termination signals");
        return;
    }
    const auto drain = [] {
        char bytes[16];
        while (::read(terminationPipe[0], bytes, sizeof bytes) > 0) {
        }
    };
    drain(); // a signal that came after an earlier loop had ended
    auto* notifier = new QSocketNotifier(terminationPipe[0], QSocketNotifier::Read, owner);
    QObject::connect(notifier, &QSocketNotifier::activated, owner, [drain] {
        drain();
        QApplication::closeAllWindows();
        QCoreApplication::quit();
    });
    struct sigaction action {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : terminationSignals)
        sigaction(signal, &action, nullptr);
}

} // namespace

void Application::registerDelegateClass(const QString& className, DelegateMaker maker)
{
    delegateMakers().insert(className, std::move(maker));
}

Application* Application::shared()
{
    return current();
}

int Application::main(int argc, char** argv, const QString& delegateClassName)
{
    std::unique_ptr<QApplication> own;
    if (!QCoreApplication::instance()) {
        static int args = argc;
        own = std::make_unique<QApplication>(args, argv);
    } else if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        std::fputs("kit::Application: the process made a QCoreApplication; screens need a QApplication\n", stderr);
        return 1;
    }

    static Application application;
    current() = &application;
    installQtTranslations();
    Font::registerBundleFonts();

    const auto maker = delegateMakers().constFind(delegateClassName);
    if (maker != delegateMakers().constEnd())
        application.m_delegate = (*maker)();
    else
        std::fprintf(stderr, "kit::Application: no delegate class \"%s\"\n", qPrintable(delegateClassName));

    // The window lives as long as the event loop.
    auto window = std::make_unique<Window>();
    application.m_window = window.get();
    window->setWindowTitle(QStringLiteral("Tidewell"));
    window->resize(1024, 768);
    if (std::optional<Storyboard> storyboard = Storyboard::named(QStringLiteral("Main")))
        window->setRootViewController(storyboard->instantiateInitialViewController());
    else
        std::fputs("kit::Application: the bundle has no readable Main storyboard\n", stderr);

    if (application.m_delegate) {
        application.m_delegate->m_window = window.get();
        application.m_delegate->didFinishLaunching(application);
    }
    window->show();
    int status = 0;
    {
        QObject signalListener;
        quitOnTerminationSignals(&signalListener);
        status = QApplication::exec();
        for (const int signal : terminationSignals)
            std::signal(signal, SIG_DFL);
    }
    delete application.m_delegate;
    application.m_delegate = nullptr;
    window.reset();
    application.m_window = nullptr;
    return status;
}

} // namespace kit
