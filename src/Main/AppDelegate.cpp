#include "Main/AppDelegate.h"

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

namespace {

std::filesystem::path fsPath(const QString& path)
{
    return std::filesystem::path(path.toStdU16String());
}

// Something is at the path: a file, a folder, or a link (even one that leads nowhere).
bool existsAt(const QString& path)
{
    return QFileInfo::exists(path) || QFileInfo(path).isSymLink();
}

} // namespace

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
    const QFileInfoList entries = folder.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
    for (const QFileInfo& entry : entries) {
        std::error_code error;
        std::filesystem::remove_all(fsPath(entry.filePath()), error);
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
    if (!existsAt(sitePackages)) {
        std::error_code error;
        std::filesystem::create_directory(fsPath(sitePackages), error);
        if (error) {
            std::fprintf(stdout, "%s\n", error.message().c_str());
            std::fflush(stdout);
            return;
        }
    }

    const QString samples = documents + QStringLiteral("/test-sample");
    if (!existsAt(samples)) {
        const QString bundled = kit::Bundle::main().resourcePath() + QStringLiteral("/test-sample");
        if (QFileInfo(bundled).isDir()) {
            std::error_code error;
            std::filesystem::copy(fsPath(bundled), fsPath(samples), std::filesystem::copy_options::recursive, error);
        }
        // An existing hello_word.py keeps the user's text: the copy then fails and is passed over.
        if (std::optional<QString> untitled = kit::Bundle::main().pathForResource(QStringLiteral("Untitled"),
                                                                                  QStringLiteral("py"))) {
            QFile::copy(*untitled, documents + QStringLiteral("/hello_word.py"));
        }
    }

    if (iCloud) {
        const QString folder = iCloud->toLocalFile();
        if (!existsAt(folder))
            QDir().mkpath(folder);
    }
}
