#pragma once
#include <QString>

// The editor's indentation setting: the text stored under "indentation" when it is a tab or one to
// eight spaces; two spaces when nothing, something other than a text, or any other text is stored
// (the stored value itself is left as it is).
QString storedIndentation();

// Which choice an indentation (as `storedIndentation` gives it) is: 0 for a tab, n for n spaces.
int indentationChoice(const QString& indentation);
