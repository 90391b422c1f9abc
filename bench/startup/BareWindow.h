#pragma once
// The peer window of startup_bench: an empty Qt widgets window of the app's size, until it is closed.
#include <QApplication>
#include <QWidget>

inline int showBareWindow(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare"));
    window.resize(1024, 768);
    window.show();
    return QApplication::exec();
}
