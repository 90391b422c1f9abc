#include "Doc/ScreenRouting.h"
#include "Main/AppDelegate.h"
#include "Main/Startup.h"
#include "Platform/UI/Application.h"
#include "Tool/ToolPopovers.h"

#include <QtGlobal>
#include <unistd.h>

int main(int argc, char** argv)
{
    // Bridge calls go to the code screens, whose bars open the tools' popovers; then the steps up to
    // the interpreter thread; then the user interface with the app's delegate.
    installScreenRouting();
    installToolPopovers();
    tidewell::startInterpreter(argc, argv);

    // Chromium's sandbox cannot start as root. The web engine sets itself up when the first web view
    // is made (kit::WebEngineLibrary).
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    AppDelegate::registerClass();
    return kit::Application::main(argc, argv, QStringLiteral("AppDelegate"));
}
