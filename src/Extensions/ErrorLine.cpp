/*
 * Finds where a given line of a text ends, and colours or clears a line's background in a text
 * view.
 */
#include "Extensions/ErrorLine.h"

namespace ErrorLine {

kit::Color color()
{
    return kit::Color::srgb(0.67436326f, 0.19175407f, 0.19145976f, 0.5);
}

qsizetype caretPosition(const QString& text, qint64 line)
{
    qsizetype position = -1;
    for (qint64 n = 0; n < line; ++n) {
        position = text.indexOf(QLatin1Char('\n'), position + 1);
        if (position < 0)
            return text.size();
    }
    return position;
}

void highlight(kit::TextView& textView, qsizetype index, const std::optional<kit::Color>& color)
{
    const std::vector<kit::TextRange> lines = textView.lineRanges();
    if (index < 0 || index >= qsizetype(lines.size()))
        return;
    const kit::TextRange range = lines[size_t(index)];
    if (color)
        textView.addAttribute(kit::AttributeKey::BackgroundColor, *color, range);
    else
        textView.removeAttribute(kit::AttributeKey::BackgroundColor, range);
}

} // namespace ErrorLine
