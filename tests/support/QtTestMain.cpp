// Entry of every GoogleTest program: a QApplication (offscreen under CTest) and an app home of its own,
// so that no test touches the user's files.
#include <QApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    // Chromium refuses to start its sandbox as root; only then is it turned off. The web engine sets
    // itself up as in the app: when linked in, while the application is made; else at the first web view.
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    int status = 0;
    {
        QTemporaryDir home;
        if (qEnvironmentVariableIsEmpty("TIDEWELL_HOME"))
            qputenv("TIDEWELL_HOME", home.path().toUtf8());
        QApplication app(argc, argv);
        ::testing::InitGoogleTest(&argc, argv);
        status = RUN_ALL_TESTS();
    }
    // As the app's main() does: an interpreter started here still runs its threads, which the exit
    // handlers and static destructors would pull state from under.
    std::fflush(nullptr);
    std::_Exit(status);
}
