#include "Doc/ScreenRouting.h"
#include "Main/Startup.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    // Bridge calls go to the code screens; then the steps up to the interpreter thread; then the
    // user interface.
    installScreenRouting();
    tidewell::startInterpreter(argc, argv);
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Tidewell"));
    window.show();
    return app.exec();
}
