#include "Doc/ScreenRouting.h"
#include "Main/AppDelegate.h"
#include "Main/Startup.h"
#include "Platform/UI/Application.h"
#include "Tool/ToolPopovers.h"

#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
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
    const int status = kit::Application::main(argc, argv, QStringLiteral("AppDelegate"));

    // The user's files are saved and the user interface is gone, but the interpreter's threads still run
    // (a script in a loop, the completion engine importing). Exit handlers and static destructors, such
    // as OpenSSL's clean-up, would free what those threads use under them, so the process ends here.
    std::fflush(nullptr);
    std::_Exit(status);
}
