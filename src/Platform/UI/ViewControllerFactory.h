#pragma once
#include <QString>
#include <functional>

namespace kit {

class ViewController;

// Makes screens by class name, for the storyboards. The app registers its screen classes before
// the storyboard that names them is loaded (before Application::main, or in the application
// delegate's constructor).
class ViewControllerFactory {
public:
    using Maker = std::function<ViewController*()>;

    static void registerClass(const QString& className, Maker maker);
    // A new screen of that class, or none when the class is not registered.
    static ViewController* create(const QString& className);
};

} // namespace kit
