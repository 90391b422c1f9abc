#pragma once
// Launching the app as main() does, in this test program's fresh app home, and reading the
// documents folder it prepared.
#include "BrowserHarness.h"

#include "Doc/PyCodeView.h"
#include "Doc/FirstLaunchWait.h"
#include "Main/AppDelegate.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/Application.h"
#include "Set/PyNavThemeView.h"

#include <QDirIterator>
#include <QTimer>
#include <functional>

namespace launchtest {

// The iCloud container of this program: a folder of its own, named before anything reads it.
inline QString iCloudContainer()
{
    static QTemporaryDir container;
    static const bool named = [] {
        qputenv("TIDEWELL_ICLOUD_CONTAINER", container.path().toUtf8());
        return true;
    }();
    (void)named;
    return container.path();
}

inline QString documents()
{
    return kit::FileManager::appHomePath() + QStringLiteral("/Documents");
}

inline QString temporary()
{
    return kit::FileManager::appHomePath() + QStringLiteral("/tmp");
}

inline void emptyFolder(const QString& folder)
{
    QDir().mkpath(folder);
    for (const QFileInfo& entry : QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                                             QDir::NoDotAndDotDot)) {
        if (entry.isDir() && !entry.isSymLink())
            QDir(entry.filePath()).removeRecursively();
        else
            QFile::remove(entry.filePath());
    }
}

// Removes what earlier launches left: the content of the documents and temporary folders, and the
// iCloud documents folder. The app home's folders themselves stay, as on a device. The app counts as
// launched before, so the browser lists at once (firstLaunch() undoes that).
inline void freshHome()
{
    kit::Bundle::setMainBundlePath(QStringLiteral(TIDEWELL_BUNDLE_DIR));
    kit::UserDefaults::standard().setString(FirstLaunchWait::launchedKey, FirstLaunchWait::launchedKey);
    emptyFolder(documents());
    emptyFolder(temporary());
    emptyFolder(iCloudContainer());
}

// Runs the app's UI run loop with AppDelegate; `whileRunning` runs once the window is on display,
// and the app quits after it.
inline int launch(const std::function<void(kit::Application&)>& whileRunning)
{
    AppDelegate::registerClass();
    QTimer::singleShot(0, [whileRunning] {
        whileRunning(*kit::Application::shared());
        QCoreApplication::quit();
    });
    static char name[] = "Tidewell";
    static char* arguments[] = {name, nullptr};
    return kit::Application::main(1, arguments, QStringLiteral("AppDelegate"));
}

// The root document browser in the launched app's window.
inline DocumentTableView* rootBrowser(kit::Application& application)
{
    kit::ViewController* root = application.window() ? application.window()->rootViewController() : nullptr;
    return root ? root->findChild<DocumentTableView*>() : nullptr;
}

// Taps the browser's row for `name` and waits for the code screen it presents; null when none shows.
inline PyCodeView* openFromBrowser(DocumentTableView* browser, const QString& name)
{
    if (!testtaps::tapRowNamed(browser, name))
        return nullptr;
    PyNavThemeView* container = nullptr;
    const bool shown = QTest::qWaitFor([&] {
        container = qobject_cast<PyNavThemeView*>(browser->presentedViewController());
        return container && container->view()->isVisible();
    }, 10000);
    return shown ? qobject_cast<PyCodeView*>(container->topViewController()) : nullptr;
}

// The names of the files under `folder`, with their paths relative to it, sorted.
inline QStringList treeOf(const QString& folder)
{
    QStringList names;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        names << QDir(folder).relativeFilePath(it.next());
    names.sort();
    return names;
}

} // namespace launchtest
