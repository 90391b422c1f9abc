#include "Util/ScriptFile.h"

#include "Platform/Foundation/FileWriter.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>

namespace {

QByteArray hashOf(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

// The bytes of a regular file (a pipe or a device put in the file's place would never end).
std::optional<QByteArray> bytesOf(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

} // namespace

bool ScriptFile::Stamp::sameFileAs(const Stamp& other) const
{
    return exists == other.exists && device == other.device && inode == other.inode && size == other.size
        && modifiedNs == other.modifiedNs;
}

ScriptFile::Stamp ScriptFile::stampOf(const QString& path)
{
    Stamp stamp;
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return stamp;
    stamp.exists = true;
    stamp.device = info.st_dev;
    stamp.inode = info.st_ino;
    stamp.size = info.st_size;
    stamp.modifiedNs = qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    return stamp;
}

void ScriptFile::note(const QByteArray& bytes)
{
    Stamp stamp = stampOf(m_path);
    stamp.hash = hashOf(bytes);
    m_known = stamp;
}

void ScriptFile::noteRead()
{
    const std::optional<QByteArray> bytes = bytesOf(m_path);
    m_form = TextFileForm::of(bytes.value_or(QByteArray()));
    note(bytes.value_or(QByteArray()));
}

std::optional<QString> ScriptFile::read()
{
    // A file larger than the editor opens would hold up the screen for minutes and fill the memory.
    if (QFileInfo(m_path).size() > largestEditedFile)
        return std::nullopt;
    const std::optional<QByteArray> bytes = bytesOf(m_path);
    if (!bytes)
        return std::nullopt;
    const std::optional<QString> text = decodeUtf8(*bytes);
    if (!text)
        return std::nullopt;
    m_form = TextFileForm::of(*bytes);
    note(*bytes);
    return TextFileForm::withLineFeeds(*text);
}

ScriptFile::DiskState ScriptFile::diskState()
{
    if (!m_known)
        return DiskState::AsKnown;
    Stamp now = stampOf(m_path);
    if (now.sameFileAs(*m_known))
        return DiskState::AsKnown;
    if (!now.exists)
        return m_known->exists ? DiskState::Missing : DiskState::AsKnown;
    if (now.size != m_known->size || !m_known->exists)
        return DiskState::Changed;
    // Touched or rewritten with the same bytes counts as unchanged.
    const std::optional<QByteArray> bytes = bytesOf(m_path);
    if (!bytes || hashOf(*bytes) != m_known->hash)
        return DiskState::Changed;
    now.hash = m_known->hash;
    m_known = now;
    return DiskState::AsKnown;
}

std::optional<QString> ScriptFile::write(const QString& text)
{
    const QByteArray bytes = m_form.encode(text);
    if (std::optional<QString> error = kit::replaceFile(m_path, bytes))
        return error;
    note(bytes);
    return std::nullopt;
}
