/*
 * Makes the screen classes known by name and gets the app's folders ready at launch. Constructing
 * the delegate registers the screens; didFinishLaunching then tints the window and hands over to
 * prepareLaunch, which runs its three steps in turn. None of these steps returns a result, so
 * launching goes on whether or not a folder could be made or a file copied.
 */
#include "Main/AppDelegate.h"
#include "Platform/Foundation/FilePaths.h"

#include "Book/PyBookView.h"
#include "Doc/DocumentTableView.h"
#include "Doc/LaunchScene.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/Color.h"
#include "Platform/UI/TextView.h"
#include "Platform/UI/Window.h"
#include "Set/PySettingView.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <filesystem>
#include <system_error>

AppDelegate::AppDelegate()
{
    // The storyboard is read before launching finishes; its screens must be known by then.
    DocumentTableView::registerClass();
    PyBookView::registerClass();
    PySettingView::registerClass();
    LaunchScene::registerClass();
}

void AppDelegate::registerClass()
{
    kit::Application::registerDelegateClass(QStringLiteral("AppDelegate"), [] { return new AppDelegate; });
}

bool AppDelegate::didFinishLaunching(kit::Application&)
{
    // A missing window costs only the tint; the preparation below runs either way.
    if (kit::Window* w = window())
        w->setTintColor(kit::Color::srgb(tintRed, tintGreen, tintBlue, 1.0));
    prepareLaunch();
    return true;
}

void AppDelegate::prepareLaunch()
{
    emptyTemporaryFolder();
    installTextMenu();
    prepareDocuments();
}

void AppDelegate::emptyTemporaryFolder()
{
    // Hidden entries stay; a removal that fails is passed over. A link goes, never what it leads to.
    const QDir folder(kit::FileManager::temporaryPath());
    // QDir::System adds entries that the other filters leave out on Unix, such as links whose
    // target is gone, so those are removed as well.
    const QFileInfoList entries = folder.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
    for (const QFileInfo& entry : entries) {
        std::error_code error;
        std::filesystem::remove_all(kit::fsPath(entry.filePath()), error);
    }
}

void AppDelegate::installTextMenu()
{
    kit::TextView::setSharedMenuItems(
        {kit::TextMenuItem{kit::localizedString(QStringLiteral("code_note"), QStringLiteral("注解")),
                           QByteArrayLiteral("toggleComment")}});
}

void AppDelegate::prepareDocuments()
{
    const QString documents = kit::FileManager::documentsPath();
    const std::optional<QUrl>& iCloud = DocumentTableView::iCloudDriveContainer();

    const QString sitePackages = documents + QStringLiteral("/site-packages");
    if (!kit::itemExists(sitePackages)) {
        std::error_code error;
        std::filesystem::create_directory(kit::fsPath(sitePackages), error);
        // Leaving here skips the samples and the iCloud folder too. create_directory makes a
        // single level, so a missing documents folder also ends here.
        if (error) {
            std::fprintf(stdout, "%s\n", error.message().c_str());
            std::fflush(stdout);
            return;
        }
    }

    const QString samples = documents + QStringLiteral("/test-sample");
    // One test guards both copies: while test-sample exists, a deleted hello_word.py is not
    // brought back. If the bundle has no sample folder, test-sample is not created here and this
    // block runs again at the next launch.
    if (!kit::itemExists(samples)) {
        const QString bundled = kit::Bundle::main().resourcePath() + QStringLiteral("/test-sample");
        if (QFileInfo(bundled).isDir()) {
            std::error_code error;
            std::filesystem::copy(kit::fsPath(bundled), kit::fsPath(samples), std::filesystem::copy_options::recursive, error);
        }
        // An existing hello_word.py keeps the user's text: the copy then fails and is passed over.
        if (std::optional<QString> untitled = kit::Bundle::main().pathForResource(QStringLiteral("Untitled"),
                                                                                  QStringLiteral("py"))) {
            QFile::copy(*untitled, documents + QStringLiteral("/hello_word.py"));
        }
    }

    // Without a container URL there is no folder to make. mkpath also creates missing parents,
    // unlike create_directory above.
    if (iCloud) {
        const QString folder = iCloud->toLocalFile();
        if (!kit::itemExists(folder))
            QDir().mkpath(folder);
    }
}
