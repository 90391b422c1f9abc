#pragma once
#include <QString>

// The editor's indentation setting: the text stored under "indentation" (a tab or one to eight
// spaces), or two spaces when no text is stored.
QString storedIndentation();

// Which choice a stored indentation is: 0 for a single tab, otherwise its length in UTF-8 bytes up to
// its first NUL (n spaces give n). Any other text gives its byte length, so it may match no choice.
int indentationChoice(const QString& indentation);
