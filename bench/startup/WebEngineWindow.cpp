// The bare window of startup_bench in a program that links Qt WebEngine and sets it up as a web view
// needs before the application exists (a URL scheme, a shared graphics context), without making any
// web view: what linking the engine costs at launch.
#include "BareWindow.h"

#include <QWebEngineUrlScheme>

int main(int argc, char** argv)
{
    QWebEngineUrlScheme::registerScheme(QWebEngineUrlScheme("bench-local"));
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    return showBareWindow(argc, argv);
}
