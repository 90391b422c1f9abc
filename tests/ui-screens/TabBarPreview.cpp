// Starts into the app's root tab bar from the built bundle, as the app does, for a look or a
// screenshot: ui-screens-preview [--grab FILE.png] saves the window and quits once it is shown.
#include <QApplication>
#include <QTimer>
#include "Platform/Foundation/Bundle.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Window.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    kit::Bundle::setMainBundlePath(TIDEWELL_BUNDLE_DIR);
    const QStringList args = app.arguments();
    const qsizetype grab = args.indexOf("--grab");
    if (grab > 0 && grab + 1 < args.size()) {
        const QString file = args[grab + 1];
        QTimer::singleShot(1500, [file] {
            kit::Application::shared()->window()->grab().save(file);
        });
    }
    if (args.contains("--quit"))
        QTimer::singleShot(3000, &app, &QApplication::quit);
    return kit::Application::main(argc, argv, "AppDelegate");
}
