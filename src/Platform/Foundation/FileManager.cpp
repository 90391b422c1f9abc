#include "Platform/Foundation/FileManager.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <mutex>
#include <QtGlobal>

namespace kit {
namespace {

QString cleanAbsolute(const QString& path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// Creates the folder the first time it is asked for (the home may change between calls in tests).
QString ensureFolder(const QString& path)
{
    // Never destroyed: Python threads may ask for folders while the process exits.
    static auto* mutex = new std::mutex();
    static auto* ensured = new QSet<QString>();
    std::lock_guard lock(*mutex);
    if (!ensured->contains(path) && QDir().mkpath(path))
        ensured->insert(path);
    return path;
}

} // namespace

QString FileManager::appHomePath()
{
    const QString home = qEnvironmentVariable("TIDEWELL_HOME");
    if (!home.isEmpty())
        return cleanAbsolute(home);
    QString data = qEnvironmentVariable("XDG_DATA_HOME");
    if (data.isEmpty())
        data = QDir::homePath() + QStringLiteral("/.local/share");
    return cleanAbsolute(data + QStringLiteral("/Tidewell"));
}

QString FileManager::documentsPath()
{
    return ensureFolder(appHomePath() + QStringLiteral("/Documents"));
}

QString FileManager::temporaryPath()
{
    return ensureFolder(appHomePath() + QStringLiteral("/tmp")) + u'/';
}

std::optional<QString> FileManager::ubiquityContainerPath()
{
    const QString container = qEnvironmentVariable("TIDEWELL_ICLOUD_CONTAINER");
    if (container.isEmpty())
        return std::nullopt;
    return cleanAbsolute(container);
}

} // namespace kit
