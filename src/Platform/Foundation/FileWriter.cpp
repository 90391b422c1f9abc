#include "Platform/Foundation/FileWriter.h"
#include "Platform/Foundation/Localization.h"

#include <QFileInfo>
#include <cerrno>
#include <unistd.h>

namespace kit {
namespace {

// The file's own permission bits, without Qt's "User" bits, which tell what this process may do.
QFileDevice::Permissions modeOf(const QFileInfo& info)
{
    constexpr QFileDevice::Permissions userBits = QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser;
    return info.permissions() & ~userBits;
}

// Why the last step on `file` failed: Qt's text when Qt saw an error, else the system's for
// `savedErrno` (a short unbuffered write sets no Qt error, only errno).
QString failureReason(const QFileDevice& file, int savedErrno)
{
    if (file.error() != QFileDevice::NoError)
        return file.errorString();
    if (savedErrno != 0)
        return qt_error_string(savedErrno);
    return {};
}

} // namespace

bool isReadOnlyFile(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return false;
    // The system lets root write any file, so root goes by the bits alone.
    if (geteuid() == 0) {
        constexpr QFileDevice::Permissions anyWrite =
            QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
        return !(info.permissions() & anyWrite);
    }
    return !info.isWritable();
}

FileWriter::FileWriter(const QString& path) : m_path(path), m_file(path)
{
    // Never fall back to writing into the old file, which a failure would leave half written.
    m_file.setDirectWriteFallback(false);
}

bool FileWriter::fail(const QString& reason)
{
    if (m_error.isEmpty())
        m_error = reason.isEmpty() ? localizedString("write_unknown_error", "未知错误") : reason;
    m_file.cancelWriting();
    return false;
}

bool FileWriter::open()
{
    m_error.clear();
    if (isReadOnlyFile(m_path))
        return fail(localizedString("write_read_only", "此文件是只读的。"));
    const QFileInfo existing(m_path);
    if (existing.exists())
        m_keptPermissions = modeOf(existing);
    // Unbuffered: every write reaches the system at once, so its failure shows in write()'s result.
    errno = 0;
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail(failureReason(m_file, errno));
    return true;
}

bool FileWriter::write(const char* data, qint64 size)
{
    if (!m_error.isEmpty())
        return false;
    if (!m_file.isOpen())
        return fail(localizedString("write_not_open", "此文件没有为写入而打开。"));
    errno = 0;
    if (m_file.write(data, size) != size)
        return fail(failureReason(m_file, errno));
    return true;
}

bool FileWriter::commit()
{
    if (!m_error.isEmpty())
        return false;
    if (!m_file.isOpen())
        return fail(localizedString("write_not_open", "此文件没有为写入而打开。"));
    errno = 0;
    if (!m_file.flush() || m_file.error() != QFileDevice::NoError)
        return fail(failureReason(m_file, errno));
    errno = 0;
    if (!m_file.commit())
        return fail(failureReason(m_file, errno));
    if (m_keptPermissions && modeOf(QFileInfo(m_path)) != *m_keptPermissions)
        QFile::setPermissions(m_path, *m_keptPermissions);
    return true;
}

void FileWriter::cancel()
{
    m_file.cancelWriting();
}

std::optional<QString> replaceFile(const QString& path, const QByteArray& bytes)
{
    FileWriter writer(path);
    if (writer.open() && writer.write(bytes) && writer.commit())
        return std::nullopt;
    return writer.errorString();
}

} // namespace kit
