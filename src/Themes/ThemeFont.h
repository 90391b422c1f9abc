#pragma once
#include "Platform/UI/Font.h"
#include <QString>

// The editor font and the editor and console font sizes, read from the user defaults at each call.
// A value stored with the wrong type is ignored, not converted.

// "fontName" when it is a text, else "Menlo".
QString ThemeFontFamily();
// "fontSize" when it is an integer, else 12: the editor's size.
qint64 ThemeFontSize();
// "fontSize2" when it is an integer, else 12: the console's size.
qint64 ThemeFontSize2();
// The point size a stored size is drawn at: 8 to 32, sizes outside that range taken to its nearest end
// (the stored value itself stays as it is).
double drawnFontSize(qint64 storedSize);
// The font named ThemeFontFamily() at drawnFontSize(ThemeFontSize()) points; when no such font is installed,
// Menlo at that size, and failing that the system's monospaced font.
kit::Font ThemeFont();
