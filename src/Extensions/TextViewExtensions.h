#pragma once
#include "Platform/UI/TextView.h"

#include <QString>
#include <optional>

// Word and line look-ups that the editor and its helpers share. Each asks the text view's tokenizer
// backwards from the end of a range; where no position can be formed or no enclosing range is found,
// the text view's current selection stands in for the word or line range.
namespace TextViewExtensions {

// The word that encloses the end of the selection.
kit::TextRange currentWordRange(const kit::TextView& textView);
// The line that encloses the end of `range`, without its terminator.
kit::TextRange lineAt(const kit::TextView& textView, kit::TextRange range);
// The text of the word that encloses the end of `range`, or none when it cannot be read.
std::optional<QString> wordIn(const kit::TextView& textView, kit::TextRange range);
// The range itself when both of its ends fall inside the text, else none.
std::optional<kit::TextRange> toTextRange(kit::TextRange range, const kit::TextView& textView);

} // namespace TextViewExtensions
