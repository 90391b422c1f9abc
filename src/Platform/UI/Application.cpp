#include "Application.h"
#include <QApplication>
#include <QHash>
#include <cstdio>
#include <memory>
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
    const int status = QApplication::exec();
    delete application.m_delegate;
    application.m_delegate = nullptr;
    window.reset();
    application.m_window = nullptr;
    return status;
}

} // namespace kit
