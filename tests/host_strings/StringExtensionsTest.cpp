#include "Extensions/StringExtensions.h"

#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>

namespace {

TEST(StringExtensions, ReplacesOnlyTheFirstOccurrence)
{
    struct Case {
        QString text, target, replacement, expected;
    };
    const QString eAcute = QString::fromUtf8("\xC3\xA9");          // precomposed
    const QString eCombining = QString::fromUtf8("e\xCC\x81");     // e + combining acute
    const Case cases[] = {
        {"a-b-c", "-", "+", "a+b-c"},
        {"#x # y", "#", "", "x # y"},
        {"abc", "z", "+", "abc"},
        {"abc", "", "+", "abc"},
        {"", "a", "+", ""},
        {"Abc abc", "abc", "X", "Abc X"},
        {"caf" + eCombining + " caf" + eAcute, "caf" + eAcute, "tea", "tea caf" + eAcute},
        {"x" + eAcute + "y", eCombining, "e", "xey"},
        // "e" alone is not equivalent to an accented e: no match inside it.
        {eCombining + "e", "e", "E", eCombining + "E"},
        {QString::fromUtf8("\xF0\x9F\x90\x8D-\xF0\x9F\x90\x8D"), QString::fromUtf8("\xF0\x9F\x90\x8D"), "py",
         QString::fromUtf8("py-\xF0\x9F\x90\x8D")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString() + " / " + c.target.toStdString());
        EXPECT_EQ(replacingFirstOccurrence(c.text, c.target, c.replacement), c.expected);
    }
}

TEST(StringExtensions, ReplacesEveryOccurrenceWithoutSearchingReplacementsAgain)
{
    struct Case {
        QString text, target, replacement, expected;
    };
    const QString eAcute = QString::fromUtf8("\xC3\xA9");
    const QString eCombining = QString::fromUtf8("e\xCC\x81");
    const Case cases[] = {
        {"/d/a /d/b", "/d", "Documents", "Documents/a Documents/b"},
        {"aaa", "a", "aa", "aaaaaa"},
        {"aaaa", "aa", "b", "bb"},
        {"abc", "", "x", "abc"},
        {"/h" + eAcute + "/x and /h" + eCombining + "/y", "/h" + eAcute, "H", "H/x and H/y"},
        {QString::fromUtf8("/private文档/a 文档"), QString::fromUtf8("/private文档"), QString::fromUtf8("文档"),
         QString::fromUtf8("文档/a 文档")},
        // A text that starts with a combining mark, and a match right after a precomposed letter.
        {QString::fromUtf8("\xCC\x81/d") + eAcute + "/d", "/d", "D", QString::fromUtf8("\xCC\x81") + "D" + eAcute + "D"},
        {"/d" + QString::fromUtf8("\xCC\x81") + " /d", "/d", "D", "/d" + QString::fromUtf8("\xCC\x81") + " D"},
        {"caf" + eAcute + " /h" + eCombining + "x", "/h" + eAcute, "H", "caf" + eAcute + " Hx"},
        // A target whose first unit begins a decomposition ("<" of "≮") is found where the text holds
        // no "<" at all.
        {QString::fromUtf8("a \xE2\x89\xAEx \xE2\x89\xAEx"), QString::fromUtf8("<\xCC\xB8x"), "N", "a N N"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(replacingOccurrences(c.text, c.target, c.replacement), c.expected) << c.text.toStdString();
}

TEST(StringExtensions, FindsADecomposedTargetInEveryCharacterThatDecomposesIntoIt)
{
    // Each character whose canonical decomposition begins with an ASCII unit ("e" + mark for "é", "K"
    // for the Kelvin sign) holds an occurrence of that decomposition, found in a text without the unit.
    int checked = 0;
    for (char32_t c = 0x80; c <= 0x10FFFF; ++c) {
        if (QChar::decompositionTag(c) != QChar::Canonical)
            continue;
        const QString character = QString::fromUcs4(&c, 1);
        const QString decomposed = character.normalized(QString::NormalizationForm_D);
        if (decomposed.at(0).unicode() >= 0x80)
            continue;
        ++checked;
        EXPECT_EQ(replacingOccurrences("x" + character, decomposed, "R"), "xR") << "U+" << std::hex << uint32_t(c);
    }
    EXPECT_GT(checked, 400);
}

TEST(StringExtensions, CValueIsANewNulTerminatedUtf8Copy)
{
    struct Case {
        QString text;
        std::string bytes;
    };
    const Case cases[] = {
        {"", std::string("\0", 1)},
        {QString(QChar(0x00E9)), std::string("\xC3\xA9\0", 3)},
        {"print('hi')\n", std::string("print('hi')\n\0", 13)},
    };
    for (const Case& c : cases) {
        char* copy = cValue(c.text);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(std::string(copy, std::strlen(copy) + 1), c.bytes);
        std::free(copy);
    }
}

} // namespace
