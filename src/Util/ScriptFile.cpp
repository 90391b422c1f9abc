/*
 * Reads and writes the file of a code screen and remembers a stamp of the disk, so that a later
 * comparison can tell a foreign change from its own writes. read, noteRead and write refresh the
 * stamp; diskState compares against it. A background save works on copies, and its results reach
 * the members only in waitForBackgroundSave, which the other operations on the disk call first.
 * The members therefore need no lock as long as one thread uses the object.
 */
#include "Util/ScriptFile.h"

#include "Platform/Foundation/FileWriter.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QObject>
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

ScriptFile::~ScriptFile() { waitForBackgroundSave(); }

bool ScriptFile::Stamp::sameFileAs(const Stamp& other) const
{
    // The hash is left out: compare() builds its fresh stamp without reading the file, so that
    // hash means nothing.
    return exists == other.exists && device == other.device && inode == other.inode && size == other.size
        && modifiedNs == other.modifiedNs;
}

ScriptFile::Stamp ScriptFile::stampOf(const QString& path, const QByteArray& bytes)
{
    Stamp stamp;
    stamp.hash = hashOf(bytes);
    struct stat info {};
    // Leaves exists false, with the hash already set.
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return stamp;
    stamp.exists = true;
    stamp.device = info.st_dev;
    stamp.inode = info.st_ino;
    stamp.size = info.st_size;
    stamp.modifiedNs = qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    return stamp;
}

void ScriptFile::noteRead()
{
    waitForBackgroundSave();
    // An unreadable or missing file counts as empty. If it was missing, the stamp says so, and a
    // file that appears later is reported as Changed.
    const std::optional<QByteArray> bytes = bytesOf(m_path);
    m_form = TextFileForm::of(bytes.value_or(QByteArray()));
    m_known = stampOf(m_path, bytes.value_or(QByteArray()));
}

std::optional<QString> ScriptFile::read()
{
    waitForBackgroundSave();
    // A file larger than the editor opens would hold up the screen for minutes and fill the memory.
    if (QFileInfo(m_path).size() > largestEditedFile)
        return std::nullopt;
    const std::optional<QByteArray> bytes = bytesOf(m_path);
    if (!bytes)
        return std::nullopt;
    const std::optional<QString> text = decodeUtf8(*bytes);
    if (!text)
        return std::nullopt;
    // Set only after every check has passed, so a failed read leaves the earlier form and stamp in
    // force.
    m_form = TextFileForm::of(*bytes);
    m_known = stampOf(m_path, *bytes);
    return TextFileForm::withLineFeeds(*text);
}

ScriptFile::DiskState ScriptFile::compare(const QString& path, Known& known)
{
    if (!known)
        return DiskState::AsKnown;
    Stamp now = stampOf(path, {});
    if (now.sameFileAs(*known))
        return DiskState::AsKnown;
    // A file that was already missing when noted is still as known.
    if (!now.exists)
        return known->exists ? DiskState::Missing : DiskState::AsKnown;
    if (now.size != known->size || !known->exists)
        return DiskState::Changed;
    // Touched or rewritten with the same bytes counts as unchanged.
    const std::optional<QByteArray> bytes = bytesOf(path);
    if (!bytes || hashOf(*bytes) != known->hash)
        return DiskState::Changed;
    // now was stamped with the hash of no bytes; it needs the real one before it replaces known,
    // or the next comparison by content would fail.
    now.hash = known->hash;
    known = now;
    return DiskState::AsKnown;
}

ScriptFile::DiskState ScriptFile::diskState()
{
    waitForBackgroundSave();
    return compare(m_path, m_known);
}

std::optional<QString> ScriptFile::replace(const QString& path, const QByteArray& bytes, Known& known)
{
    if (std::optional<QString> error = kit::replaceFile(path, bytes))
        return error;
    known = stampOf(path, bytes);
    return std::nullopt;
}

// Does not compare first and so overwrites whatever is there; a caller that cares asks diskState()
// before.
std::optional<QString> ScriptFile::write(const QString& text)
{
    waitForBackgroundSave();
    return replace(m_path, m_form.encode(text), m_known);
}

void ScriptFile::saveInBackground(const QString& text, QObject* receiver, std::function<void()> finished)
{
    waitForBackgroundSave();
    // The worker gets copies of all it needs; what it learns of the disk is taken back on this thread.
    m_background = std::async(std::launch::async, [path = m_path, form = m_form, known = m_known, text, receiver,
                                                   finished = std::move(finished)]() mutable {
        // The initialisers run left to right, so the copy of known is taken after compare() may
        // have renewed it. A Missing file is written again; only Changed holds the write back.
        Saved saved{{compare(path, known), std::nullopt}, known};
        if (saved.outcome.found != DiskState::Changed)
            saved.outcome.error = replace(path, form.encode(text), saved.known);
        // Queued before the result is returned, so finished may run while the worker is still
        // ending; takeSaveOutcome() then waits the short rest.
        QMetaObject::invokeMethod(receiver, std::move(finished), Qt::QueuedConnection);
        return saved;
    });
}

void ScriptFile::waitForBackgroundSave()
{
    if (!m_background.valid())
        return;
    // get() also empties the future, which makes isSavingInBackground() false and a second call
    // here do nothing.
    Saved saved = m_background.get();
    m_known = std::move(saved.known);
    m_outcome = std::move(saved.outcome);
}

std::optional<ScriptFile::SaveOutcome> ScriptFile::takeSaveOutcome()
{
    waitForBackgroundSave();
    return std::exchange(m_outcome, std::nullopt);
}
