#pragma once
#include <QObject>
#include <QString>
#include <functional>

namespace kit {

class Application;
class Window;

// The app's delegate: told when launching has finished (the window holds the main storyboard's
// screens by then and is shown right after). Subclasses are made by class name; see Application.
class ApplicationDelegate : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual bool didFinishLaunching(Application& /*application*/) { return true; }
    Window* window() const { return m_window; }

private:
    friend class Application;
    Window* m_window = nullptr;
};

// The UI run loop of the app: main() ends with Application::main(argc, argv, "AppDelegate"), which
// makes the delegate of that registered class, the window with the root screen of the bundle's
// "Main" storyboard, tells the delegate that launching has finished, shows the window and runs the
// event loop until the app quits. It uses the QApplication that already exists, or makes one.
// SIGTERM, SIGHUP and SIGINT close the windows as the user does (their screens save what they show) and quit.
class Application {
public:
    using DelegateMaker = std::function<ApplicationDelegate*()>;

    static void registerDelegateClass(const QString& className, DelegateMaker maker);
    static int main(int argc, char** argv, const QString& delegateClassName);

    // The running application, or none before main() has made it.
    static Application* shared();
    Window* window() const { return m_window; }
    ApplicationDelegate* delegate() const { return m_delegate; }

private:
    Application() = default;
    Window* m_window = nullptr;
    ApplicationDelegate* m_delegate = nullptr;
};

} // namespace kit
