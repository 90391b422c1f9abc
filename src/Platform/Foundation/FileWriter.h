#pragma once
#include <QByteArray>
#include <QSaveFile>
#include <QString>
#include <optional>

namespace kit {

// Replaces a whole file in one step: the new content goes to a temporary file beside it, and only
// when every write and the final flush succeeded does it take the file's place. On any failure the
// old file stays exactly as it was and errorString() says why. A file that nobody may write is never
// replaced (also for root, whom the system would let through), and a replaced file keeps its
// permissions. Links are followed: the file they point at is replaced.
class FileWriter {
public:
    explicit FileWriter(const QString& path);
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;

    // False when the file may not be replaced or the temporary file cannot be made.
    bool open();
    // False when the bytes could not all be written; later writes and commit() then fail too.
    bool write(const char* data, qint64 size);
    bool write(const QByteArray& bytes) { return write(bytes.constData(), bytes.size()); }
    // Flushes and puts the new file in place; false, with the old file kept, when anything failed.
    bool commit();
    // Drops the new content; the old file stays.
    void cancel();

    // Why the last step failed; empty while nothing failed.
    QString errorString() const { return m_error; }

private:
    bool fail(const QString& reason);

    QString m_path;
    QSaveFile m_file;
    QString m_error;
    std::optional<QFileDevice::Permissions> m_keptPermissions;
};

// Replaces the file at `path` with `bytes` as FileWriter does; none on success, else the reason.
std::optional<QString> replaceFile(const QString& path, const QByteArray& bytes);

// Whether the file at `path` exists and nobody may write it, going by its permission bits.
bool isReadOnlyFile(const QString& path);

} // namespace kit
