/*
 * Turns ranges into word and line look-ups on a text view. Only a range's end is used for these;
 * it is checked against the text's length first, and the selection is the fallback.
 */
#include "Extensions/TextViewExtensions.h"

namespace TextViewExtensions {

namespace {

// The length itself is valid: it is the position after the last character.
bool isPosition(const kit::TextView& textView, qsizetype position)
{
    return position >= 0 && position <= textView.length();
}

} // namespace

kit::TextRange currentWordRange(const kit::TextView& textView)
{
    const kit::TextRange selection = textView.selectedRange();
    const qsizetype end = selection.end();
    if (!isPosition(textView, end))
        return selection;
    // An end that touches no word gives back the selection unchanged.
    return textView.enclosingWordRange(end).value_or(selection);
}

kit::TextRange lineAt(const kit::TextView& textView, kit::TextRange range)
{
    const qsizetype end = range.end();
    if (!isPosition(textView, end))
        return textView.selectedRange();
    return textView.enclosingLineRange(end).value_or(textView.selectedRange());
}

std::optional<QString> wordIn(const kit::TextView& textView, kit::TextRange range)
{
    const qsizetype end = range.end();
    kit::TextRange word = textView.selectedRange();
    if (isPosition(textView, end))
        word = textView.enclosingWordRange(end).value_or(word);
    return textView.textIn(word);
}

std::optional<kit::TextRange> toTextRange(kit::TextRange range, const kit::TextView& textView)
{
    // The length is checked too, since a negative one could still leave both ends inside the text.
    if (range.length < 0 || !isPosition(textView, range.location) || !isPosition(textView, range.end()))
        return std::nullopt;
    return range;
}

} // namespace TextViewExtensions
