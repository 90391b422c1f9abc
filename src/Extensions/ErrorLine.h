#pragma once
#include "Platform/UI/Color.h"
#include "Platform/UI/TextView.h"

#include <QString>
#include <optional>

// Marking the line on which a script failed.
namespace ErrorLine {

// The colour of a failing line's background: about (172, 49, 49)/255 in sRGB, at alpha 0.5.
kit::Color color();

// Where the caret goes for 1-based line `line` of `text`: the end of that line, in UTF-16 units, or
// the end of the text when it has fewer lines.
qsizetype caretPosition(const QString& text, qint64 line);

// Gives line `index` (0-based) of the text storage the background `color`, or removes the background
// when there is none. An index outside the text's lines changes nothing.
void highlight(kit::TextView& textView, qsizetype index, const std::optional<kit::Color>& color);

} // namespace ErrorLine
