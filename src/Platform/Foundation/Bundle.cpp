/*
 * Finds the app's folder and looks up resources and info values in it. The one main bundle is made
 * on first use from the executable's folder, or earlier from a path given to setMainBundlePath; a
 * mutex guards its creation and replacement. The lookups build paths from the stored folder and
 * read the disk on each call, with nothing cached.
 */
#include "Platform/Foundation/Bundle.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <mutex>

namespace kit {
namespace {

// Never destroyed: the interpreter thread may still ask for the bundle while the process exits.
std::mutex* const bundleMutex = new std::mutex();
// Guarded by bundleMutex; null until first asked for or set.
Bundle* mainBundle = nullptr;

QString executableFolder()
{
    // Works before any QCoreApplication exists, which start-up needs.
    const QString exe = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
    return QFileInfo(exe).absolutePath();
}

QString withoutTrailingSlash(QString path)
{
    // The size check keeps the root: "/a/b//" becomes "/a/b", but "/" stays.
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    return path;
}

} // namespace

Bundle& Bundle::main()
{
    std::lock_guard lock(*bundleMutex);
    if (!mainBundle)
        mainBundle = new Bundle(executableFolder());
    return *mainBundle;
}

void Bundle::setMainBundlePath(const QString& path)
{
    std::lock_guard lock(*bundleMutex);
    const QString absolute = withoutTrailingSlash(QFileInfo(path).absoluteFilePath());
    // Changes the existing object in place, so references already handed out by main() stay valid
    // and see the new path.
    if (mainBundle)
        mainBundle->m_path = absolute;
    else
        mainBundle = new Bundle(absolute);
}

QString Bundle::bundlePath() const
{
    return m_path;
}

QString Bundle::resourcePath() const
{
    return m_path;
}

QString Bundle::privateFrameworksPath() const
{
    return m_path + QStringLiteral("/Frameworks");
}

QString Bundle::builtInPlugInsPath() const
{
    return m_path + QStringLiteral("/PlugIns");
}

std::optional<QString> Bundle::pathForResource(const QString& name, const QString& type) const
{
    // An empty name would otherwise match the bundle folder itself.
    if (name.isEmpty())
        return std::nullopt;
    QString path = m_path + u'/' + name;
    if (!type.isEmpty())
        path += u'.' + type;
    if (!QFileInfo::exists(path))
        return std::nullopt;
    return path;
}

std::optional<QUrl> Bundle::urlForResource(const QString& name, const QString& extension) const
{
    const auto path = pathForResource(name, extension);
    if (!path)
        return std::nullopt;
    return QUrl::fromLocalFile(*path);
}

QVariant Bundle::objectForInfoDictionaryKey(const QString& key) const
{
    // Read and parsed anew on each call, so edits to the file show at once, but frequent callers
    // pay for it.
    QFile file(m_path + QStringLiteral("/Info.json"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QJsonDocument info = QJsonDocument::fromJson(file.readAll());
    if (!info.isObject() || !info.object().contains(key))
        return {};
    return info.object().value(key).toVariant();
}

} // namespace kit
