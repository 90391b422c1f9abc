#pragma once
#include "Util/Utf8File.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <future>
#include <optional>
#include <sys/types.h>

class QObject;

// The file of a code screen as the screen last saw it: how it writes line breaks and whether it has a
// byte-order mark (the editor works with "\n" only), and what was on disk when it was last read or
// written, so that a change made by another program is noticed before it would be overwritten.
// A save can also run on a worker thread; every other use of the file waits for it first, so that
// checks and writes reach the disk in the order they were asked for.
class ScriptFile {
public:
    enum class DiskState {
        AsKnown, // the file holds what was last read or written (or nothing was noted yet)
        Changed, // another program changed, replaced or created it
        Missing, // it was deleted or renamed
    };

    // What a save on the worker thread found on disk and, unless that was another program's change
    // (which it leaves alone), how its write went: none on success, else the reason.
    struct SaveOutcome {
        DiskState found = DiskState::AsKnown;
        std::optional<QString> error;
    };

    ScriptFile() = default;
    ScriptFile(const ScriptFile&) = delete;
    ScriptFile& operator=(const ScriptFile&) = delete;
    // Waits for a save still running on the worker thread.
    ~ScriptFile();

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

    // Compares the disk as diskState() does and, unless another program changed the file, writes
    // `text` as write() does, on a worker thread; then queues `finished` to `receiver`'s thread,
    // which collects the outcome with takeSaveOutcome(). The receiver owns this file.
    void saveInBackground(const QString& text, QObject* receiver, std::function<void()> finished);
    bool isSavingInBackground() const { return m_background.valid(); }
    // The outcome of the last save on the worker thread, once: waits for it to end; none when no
    // such save ran since the last call.
    std::optional<SaveOutcome> takeSaveOutcome();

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
    using Known = std::optional<Stamp>;
    struct Saved {
        SaveOutcome outcome;
        Known known;
    };
    static Stamp stampOf(const QString& path, const QByteArray& bytes);
    // The disk's state beside what is known of it; a file touched without a change is known anew.
    static DiskState compare(const QString& path, Known& known);
    // Replaces the file with `bytes` and, on success, knows it so.
    static std::optional<QString> replace(const QString& path, const QByteArray& bytes, Known& known);
    void waitForBackgroundSave();

    QString m_path;
    TextFileForm m_form;
    Known m_known;
    std::future<Saved> m_background;
    std::optional<SaveOutcome> m_outcome;
};
