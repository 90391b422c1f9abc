#include "Main/Startup.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    // Steps up to the interpreter thread; then the user interface.
    tidewell::startInterpreter(argc, argv);
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Tidewell"));
    window.show();
    return app.exec();
}
