#include "Platform/Archive/Zip.h"
#include "Platform/Foundation/FileWriter.h"
#include "Platform/Foundation/Localization.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStorageInfo>
#include <algorithm>
#include <climits>
#include <functional>
#include <limits>
#include <sys/stat.h>
#include <zip.h>

namespace kit {
namespace {

struct ArchiveCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;

struct EntryCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};
using EntryFile = std::unique_ptr<zip_file_t, EntryCloser>;

QString quoted(const QString& text) { return QStringLiteral("“%1”").arg(text); }

QString libzipText(int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const QString text = QString::fromUtf8(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

QString openErrorText(const QString& archivePath, int code)
{
    const QString name = quoted(QFileInfo(archivePath).fileName());
    switch (code) {
    case ZIP_ER_NOZIP:
        return localizedString("zip_not_zip", "文件 %1 不是 zip 压缩包。").arg(name);
    case ZIP_ER_NOENT:
        return localizedString("zip_missing", "文件 %1 不存在。").arg(name);
    case ZIP_ER_OPEN:
    case ZIP_ER_READ:
        return localizedString("zip_unreadable", "无法读取文件 %1。").arg(name);
    case ZIP_ER_INCONS:
    case ZIP_ER_EOF:
        return localizedString("zip_damaged", "zip 压缩包 %1 已损坏。").arg(name);
    default:
        return localizedString("zip_open_failed", "无法打开 zip 压缩包 %1：%2。").arg(name, libzipText(code));
    }
}

QString entryErrorText(const QString& entry, int code)
{
    switch (code) {
    case ZIP_ER_NOPASSWD:
        return localizedString("zip_entry_password", "条目 %1 已加密，需要密码。").arg(quoted(entry));
    case ZIP_ER_WRONGPASSWD:
        return localizedString("zip_entry_wrong_password", "密码打不开条目 %1。").arg(quoted(entry));
    case ZIP_ER_CRC:
    case ZIP_ER_INCONS:
    case ZIP_ER_COMPRESSED_DATA:
    case ZIP_ER_EOF:
        return localizedString("zip_entry_damaged", "条目 %1 已损坏。").arg(quoted(entry));
    default:
        return localizedString("zip_entry_failed", "无法解压条目 %1：%2。").arg(quoted(entry), libzipText(code));
    }
}

// The entry's path relative to the destination, "/"-separated, or nothing when it climbs out of it.
// Leading slashes are dropped, so an absolute name lands inside; "." components are dropped.
std::optional<QString> relativeEntryPath(QString name)
{
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    QStringList kept;
    for (const QString& part : name.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part == QLatin1String(".."))
            return std::nullopt;
        if (part != QLatin1String("."))
            kept << part;
    }
    return kept.join(QLatin1Char('/'));
}

bool isInside(const QString& root, const QString& path)
{
    return path == root || path.startsWith(root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/'));
}

// Where the relative link target `pointsTo`, taken from the real folder `folder`, leads on the file
// system as it is now (links made by earlier entries included), or nothing when that cannot be told:
// each existing step is resolved, ".." goes up from the resolved place, and past the first step that
// does not exist yet only plain names may follow (what such a name becomes later could turn a ".."
// after it into a way out).
std::optional<QString> resolvedLinkTarget(const QString& folder, const QString& pointsTo)
{
    if (pointsTo.isEmpty() || pointsTo.startsWith(QLatin1Char('/')))
        return std::nullopt;
    QString current = folder;
    const QStringList parts = pointsTo.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString& part = parts[i];
        if (part == QLatin1String("."))
            continue;
        if (part == QLatin1String("..")) {
            current = QFileInfo(current).path();
            continue;
        }
        const QFileInfo next(current + QLatin1Char('/') + part);
        if (next.exists()) {
            current = next.canonicalFilePath();
            continue;
        }
        if (next.isSymLink())
            return std::nullopt; // a link that leads nowhere yet: where it will lead is not settled
        QStringList rest;
        for (qsizetype j = i; j < parts.size(); ++j) {
            if (parts[j] == QLatin1String(".."))
                return std::nullopt;
            if (parts[j] != QLatin1String("."))
                rest << parts[j];
        }
        return current + QLatin1Char('/') + rest.join(QLatin1Char('/'));
    }
    return current;
}

// The Unix mode recorded for the entry, when the archive was made on Unix.
std::optional<mode_t> unixMode(zip_t* archive, zip_uint64_t index)
{
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0 || system != ZIP_OPSYS_UNIX)
        return std::nullopt;
    const mode_t mode = mode_t(attributes >> 16);
    return mode == 0 ? std::nullopt : std::optional<mode_t>(mode);
}

// Owner may always read and write; execute bits are kept; no set-id bits, no group or other write.
QFileDevice::Permissions saneFilePermissions(std::optional<mode_t> mode)
{
    QFileDevice::Permissions permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
        | QFileDevice::WriteUser | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    if (mode && (*mode & S_IXUSR))
        permissions |= QFileDevice::ExeOwner | QFileDevice::ExeUser | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    return permissions;
}

// Reports the share of the work done, at most once per whole percent. The work is one unit per entry
// and one per byte to be written.
class ProgressMeter {
public:
    ProgressMeter(Zip::Progress report, qint64 total) : m_report(std::move(report)), m_total(std::max<qint64>(total, 1)) {}

    void advance(qint64 units)
    {
        m_done = std::min(m_done + units, m_total);
        const int percent = int(m_done * 100 / m_total);
        if (m_report && percent != m_percent) {
            m_percent = percent;
            m_report(double(m_done) / double(m_total));
        }
    }

    void finish() { advance(m_total); }

private:
    Zip::Progress m_report;
    qint64 m_total;
    qint64 m_done = 0;
    int m_percent = -1;
};

QString sizeText(qint64 bytes)
{
    return QLocale::c().formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat);
}

// The free space where `destination` is, or would be once made; nothing when it cannot be told.
std::optional<qint64> freeSpaceAt(const QString& destination)
{
    QString probe = QFileInfo(destination).absoluteFilePath();
    while (!QFileInfo::exists(probe) && QFileInfo(probe).path() != probe)
        probe = QFileInfo(probe).path();
    const QStorageInfo storage(probe);
    if (!storage.isValid() || !storage.isReady())
        return std::nullopt;
    return storage.bytesAvailable();
}

class Unpacker {
public:
    Unpacker(zip_t* archive, QString root, bool overwrite, ProgressMeter& progress)
        : m_archive(archive), m_root(std::move(root)), m_overwrite(overwrite), m_progress(progress) {}

    std::optional<ZipError> unpackEntry(zip_uint64_t index, const QString& name, const QString& relative)
    {
        if (relative.isEmpty())
            return std::nullopt; // "/" or "./": the destination itself
        const QString target = m_root + QLatin1Char('/') + relative;
        const std::optional<mode_t> mode = unixMode(m_archive, index);
        if (name.endsWith(QLatin1Char('/')) || (mode && S_ISDIR(*mode)))
            return makeFolder(name, relative);
        if (!makeFoldersInside(QFileInfo(relative).path()))
            return ZipError(localizedString("zip_parent_folder_failed", "无法为 %1 创建所在的文件夹。").arg(quoted(name)));
        const QFileInfo existing(target);
        if (existing.exists() || existing.isSymLink()) {
            if (!m_overwrite)
                return std::nullopt;
            if (existing.isDir() && !existing.isSymLink())
                return ZipError(localizedString("zip_folder_in_way", "%1 的位置上已有一个文件夹。").arg(quoted(name)));
            // A link is replaced, never written through.
            if (existing.isSymLink() && !QFile::remove(target))
                return ZipError(localizedString("zip_not_replaced", "无法替换 %1。").arg(quoted(name)));
        }
        if (mode && S_ISLNK(*mode))
            return makeLink(index, name, relative);
        return writeFile(index, name, target, mode);
    }

private:
    std::optional<ZipError> makeFolder(const QString& name, const QString& relative)
    {
        if (!makeFoldersInside(relative))
            return ZipError(localizedString("zip_folder_failed", "无法创建文件夹 %1。").arg(quoted(name)));
        return std::nullopt;
    }

    // Creates the folders of `relative` below the root one at a time, so that none is ever made
    // through a link that leads out: each folder on the way must, links resolved, lie inside the root.
    bool makeFoldersInside(const QString& relative)
    {
        QString current = m_root;
        for (const QString& part : relative.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
            if (part == QLatin1String("."))
                continue;
            const QString next = current + QLatin1Char('/') + part;
            if (!QFileInfo::exists(next) && !QDir(current).mkdir(part))
                return false;
            const QFileInfo info(next);
            current = info.canonicalFilePath();
            if (!info.isDir() || !isInside(m_root, current))
                return false;
        }
        return true;
    }

    using Sink = std::function<bool(const char* data, qint64 size)>;

    std::optional<ZipError> readWhole(zip_uint64_t index, const QString& name, const Sink& out)
    {
        EntryFile entry(zip_fopen_index(m_archive, index, 0));
        if (!entry)
            return ZipError(entryErrorText(name, zip_error_code_zip(zip_get_error(m_archive))));
        // Data that runs past the size the archive declares is damage (or a bomb that would fill the
        // disk the free-space check was made for): it is not written.
        zip_stat_t stat;
        const bool sizeDeclared = zip_stat_index(m_archive, index, 0, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE);
        zip_uint64_t left = sizeDeclared ? stat.size : std::numeric_limits<zip_uint64_t>::max();
        char buffer[64 * 1024];
        for (;;) {
            const zip_int64_t count = zip_fread(entry.get(), buffer, sizeof buffer);
            if (count < 0)
                return ZipError(entryErrorText(name, zip_error_code_zip(zip_file_get_error(entry.get()))));
            if (count == 0)
                return std::nullopt;
            if (zip_uint64_t(count) > left)
                return ZipError(entryErrorText(name, ZIP_ER_INCONS));
            left -= zip_uint64_t(count);
            if (!out(buffer, count))
                return ZipError(localizedString("zip_not_written", "无法写入 %1。").arg(quoted(name)));
            m_progress.advance(count);
        }
    }

    std::optional<ZipError> writeFile(zip_uint64_t index, const QString& name, const QString& target,
                                      std::optional<mode_t> mode)
    {
        FileWriter file(target);
        if (!file.open())
            return ZipError(localizedString("zip_not_written_because", "无法写入 %1：%2")
                .arg(quoted(name), file.errorString()));
        if (auto error = readWhole(index, name, [&file](const char* data, qint64 size) { return file.write(data, size); })) {
            file.cancel();
            if (!file.errorString().isEmpty())
                return ZipError(localizedString("zip_not_written_because", "无法写入 %1：%2")
                    .arg(quoted(name), file.errorString()));
            return error;
        }
        if (!file.commit())
            return ZipError(localizedString("zip_not_written_because", "无法写入 %1：%2")
                .arg(quoted(name), file.errorString()));
        QFile::setPermissions(target, saneFilePermissions(mode));
        return std::nullopt;
    }

    // A link is made only when its target, resolved against what is on disk now, lies inside the root.
    // It is written as the path from its folder to that resolved place, so that it keeps leading there
    // whatever later entries make of the steps on its original way.
    std::optional<ZipError> makeLink(zip_uint64_t index, const QString& name, const QString& relative)
    {
        // No path is longer than PATH_MAX, so a longer target is a bad link: reading stops past that.
        QByteArray linkText;
        bool tooLong = false;
        const auto collect = [&linkText, &tooLong](const char* data, qint64 size) {
            tooLong = linkText.size() + size > PATH_MAX;
            if (!tooLong)
                linkText.append(data, size);
            return !tooLong;
        };
        if (auto error = readWhole(index, name, collect))
            return tooLong ? std::nullopt : error;
        const QFileInfo location(m_root + QLatin1Char('/') + relative);
        const QString folder = QFileInfo(location.path()).canonicalFilePath();
        const std::optional<QString> leadsTo = resolvedLinkTarget(folder, QString::fromUtf8(linkText));
        if (folder.isEmpty() || !leadsTo || !isInside(m_root, *leadsTo))
            return std::nullopt; // a link out of the folder is left out
        const QString text = QDir(folder).relativeFilePath(*leadsTo);
        if (!QFile::link(text.isEmpty() ? QStringLiteral(".") : text, folder + QLatin1Char('/') + location.fileName()))
            return ZipError(localizedString("zip_link_failed", "无法创建链接 %1。").arg(quoted(name)));
        return std::nullopt;
    }

    zip_t* m_archive;
    QString m_root;
    bool m_overwrite;
    ProgressMeter& m_progress;
};

} // namespace

std::optional<ZipError> Zip::unzipFile(const QString& archivePath, const QString& destination, bool overwrite,
                                       const QString& password, const Progress& progress)
{
    int openError = 0;
    Archive archive(zip_open(QFile::encodeName(archivePath).constData(), ZIP_RDONLY, &openError));
    if (!archive)
        return ZipError(openErrorText(archivePath, openError));
    if (!password.isEmpty())
        zip_set_default_password(archive.get(), password.toUtf8().constData());

    const QString archiveName = quoted(QFileInfo(archivePath).fileName());
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    QList<QPair<QString, QString>> entries; // name, path inside the destination
    qint64 bytesToWrite = 0;                // as the archive declares them, for what will be written
    constexpr qint64 largeSize = std::numeric_limits<qint64>::max() / 4; // beyond any disk; sums never overflow
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* rawName = zip_get_name(archive.get(), zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        const QString name = rawName ? QString::fromUtf8(rawName) : QString();
        const std::optional<QString> relative = relativeEntryPath(name);
        if (!relative)
            return ZipError(localizedString("zip_outside", "zip 压缩包 %1 没有解压：其中的条目 %2 指向文件夹之外。")
                                .arg(archiveName, quoted(name)));
        entries.append({name, *relative});
        zip_stat_t stat;
        if (!name.endsWith(QLatin1Char('/')) && zip_stat_index(archive.get(), zip_uint64_t(i), 0, &stat) == 0
            && (stat.valid & ZIP_STAT_SIZE)
            && (overwrite || !QFileInfo::exists(destination + QLatin1Char('/') + *relative)))
            bytesToWrite = std::min(bytesToWrite + qint64(std::min(stat.size, zip_uint64_t(largeSize))), largeSize);
    }

    const std::optional<qint64> freeSpace = freeSpaceAt(destination);
    if (freeSpace && bytesToWrite > *freeSpace)
        return ZipError(localizedString("zip_no_space", "zip 压缩包 %1 没有解压：其中的文件需要 %2，但只有 %3 可用。")
                            .arg(archiveName, sizeText(bytesToWrite), sizeText(*freeSpace)));

    if (!QDir().mkpath(destination))
        return ZipError(localizedString("zip_folder_failed", "无法创建文件夹 %1。").arg(quoted(destination)));
    const QString root = QFileInfo(destination).canonicalFilePath();
    ProgressMeter meter(progress, bytesToWrite + qint64(entries.size()));
    Unpacker unpacker(archive.get(), root, overwrite, meter);
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (auto error = unpacker.unpackEntry(zip_uint64_t(i), entries[i].first, entries[i].second))
            return error;
        meter.advance(1);
    }
    meter.finish(); // whatever the declared sizes said, all is done
    return std::nullopt;
}

} // namespace kit
