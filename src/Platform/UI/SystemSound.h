#pragma once
#include <QList>
#include <QtGlobal>

namespace kit {

using SystemSoundID = quint32;

// Plays one of the system's short sounds (1123: a key's text typed, 1155: the caret moved). The desktop
// has no such clicks, so nothing is heard; each call is recorded so that tests can see it. Safe from
// any thread.
void playSystemSound(SystemSoundID id);

// The sounds played since the last clear, oldest first (the last 256 at most).
QList<SystemSoundID> playedSystemSounds();
void clearPlayedSystemSounds();

} // namespace kit
