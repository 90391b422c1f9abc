/*
 * Keeps one process-wide log of played sound ids; the play, read and clear functions each hold its
 * mutex while they use the list.
 */
#include "SystemSound.h"
#include <QMutex>

namespace kit {

namespace {
constexpr qsizetype keptSounds = 256;

struct SoundLog {
    QMutex mutex;
    QList<SystemSoundID> played;
};

SoundLog& soundLog()
{
    static SoundLog log;
    return log;
}
} // namespace

void playSystemSound(SystemSoundID id)
{
    SoundLog& log = soundLog();
    QMutexLocker lock(&log.mutex);
    // Dropping the oldest entry before appending keeps the log at 256 entries or fewer.
    if (log.played.size() >= keptSounds)
        log.played.removeFirst();
    log.played.append(id);
}

QList<SystemSoundID> playedSystemSounds()
{
    SoundLog& log = soundLog();
    QMutexLocker lock(&log.mutex);
    return log.played;
}

void clearPlayedSystemSounds()
{
    SoundLog& log = soundLog();
    QMutexLocker lock(&log.mutex);
    log.played.clear();
}

} // namespace kit
