#pragma once
#include <QString>

namespace kit {
class ViewController;
}

// Takes the code screen of `path` from the registry (reused when open, else titled `title` followed
// by " ▾"), gives it `text` and `presenter` as the screen that opened it, and presents it, animated,
// in a themed container from `presenter`.
void presentCodeScreen(kit::ViewController* presenter, const QString& path, const QString& title, const QString& text);
