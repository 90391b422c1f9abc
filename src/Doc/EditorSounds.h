#pragma once
#include "Platform/UI/SystemSound.h"

// The editor's clicks: a key's text handed to the editor, and the caret or a highlight moving (also
// after a completion is inserted).
namespace EditorSounds {
constexpr kit::SystemSoundID key = 1123;
constexpr kit::SystemSoundID move = 1155;
} // namespace EditorSounds
