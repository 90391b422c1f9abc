#include "Extensions/TextViewExtensions.h"

#include <gtest/gtest.h>

using namespace TextViewExtensions;

TEST(TextViewExtensions, WordsAndLinesAroundTheEndOfARange)
{
    kit::TextView text;
    text.setText("first line\n  second_word here\n\nlast");

    struct Case {
        kit::TextRange range;
        kit::TextRange line;
        std::optional<QString> word;
    } cases[] = {
        {{0, 0}, {0, 10}, QString("r")},              // no word before the start: the selection
        {{0, 3}, {0, 10}, QString("first")},          // the end of the range counts
        {{15, 0}, {11, 18}, QString("second_word")},  // inside a word with "_"
        {{24, 0}, {11, 18}, QString("second_word")},  // the word that ends at the position
        {{30, 0}, {30, 0}, std::nullopt},             // the empty line
    };
    for (const Case& c : cases) {
        text.setSelectedRange({2, 1});
        EXPECT_EQ(lineAt(text, c.range), c.line) << c.range.location;
        const std::optional<QString> word = wordIn(text, c.range);
        if (c.word)
            EXPECT_EQ(word, c.word) << c.range.location;
    }

    // A position outside the text falls back to the selection.
    text.setSelectedRange({2, 1});
    EXPECT_EQ(lineAt(text, {100, 0}), (kit::TextRange{2, 1}));
    EXPECT_EQ(wordIn(text, {100, 0}), QString("r"));

    text.setSelectedRange({1, 2});
    EXPECT_EQ(currentWordRange(text), (kit::TextRange{0, 5}));

    EXPECT_EQ(toTextRange({3, 4}, text), (kit::TextRange{3, 4}));
    EXPECT_EQ(toTextRange({text.length(), 0}, text), (kit::TextRange{text.length(), 0}));
    EXPECT_EQ(toTextRange({text.length(), 1}, text), std::nullopt);
    EXPECT_EQ(toTextRange({-1, 1}, text), std::nullopt);
}
