#pragma once
#include "Util/Utf8File.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <sys/types.h>

// The file of a code screen as the screen last saw it: how it writes line breaks and whether it has a
// byte-order mark (the editor works with "\n" only), and what was on disk when it was last read or
// written, so that a change made by another program is noticed before it would be overwritten.
class ScriptFile {
public:
    enum class DiskState {
        AsKnown, // the file holds what was last read or written (or nothing was noted yet)
        Changed, // another program changed, replaced or created it
        Missing, // it was deleted or renamed
    };

    // The largest file the editor opens; a larger one is shown in the preview.
    static constexpr qint64 largestEditedFile = 1048576;

    QString path() const { return m_path; }
    void setPath(const QString& path) { m_path = path; }

    // Notes what is on disk now as what the editor holds (its opener has just read the file).
    void noteRead();
    // Reads the file and notes it as read: its text with "\n" line breaks, or none when it is
    // missing, unreadable, not UTF-8 or larger than the editor opens.
    std::optional<QString> read();
    // Compares the disk with what was last read or written: the file's identity, size and time
    // first, its content only when those differ but the size does not.
    DiskState diskState();
    // Writes `text` (with "\n" line breaks) in the file's own line breaks and byte-order mark, and
    // notes it as written; none on success, else the reason (the old file is then unchanged).
    std::optional<QString> write(const QString& text);

private:
    struct Stamp {
        bool exists = false;
        dev_t device = 0;
        ino_t inode = 0;
        qint64 size = 0;
        qint64 modifiedNs = 0;
        QByteArray hash;
        bool sameFileAs(const Stamp& other) const;
    };
    static Stamp stampOf(const QString& path);
    void note(const QByteArray& bytes);

    QString m_path;
    TextFileForm m_form;
    std::optional<Stamp> m_known;
};
