#pragma once
// A code view shown in a window, with a theme that tells token kinds apart by colour, and readings of
// what it shows beside what a full pass of the lexer gives.
#include "Platform/CodeView/CodeView.h"
#include "Platform/CodeView/DefaultSourceCodeTheme.h"
#include "Platform/CodeView/PythonLexer.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>
#include <gtest/gtest.h>

namespace codeviewtest {

using kit::Color;
using kit::TokenKind;


// A theme with one distinct colour per token kind; line numbers and gutter as asked.
class TestTheme : public kit::DefaultSourceCodeTheme {
public:
    TestTheme(unsigned base, bool lineNumbers, double gutterWidth)
        : m_base(base), m_lineNumbers(lineNumbers), m_gutterWidth(gutterWidth) {}
    std::unique_ptr<kit::SourceCodeTheme> clone() const override { return std::make_unique<TestTheme>(*this); }
    std::optional<kit::LineNumbersStyle> lineNumbersStyle() const override
    {
        if (!m_lineNumbers)
            return std::nullopt;
        return DefaultSourceCodeTheme::lineNumbersStyle();
    }
    kit::GutterStyle gutterStyle() const override { return {Color::srgbHex(m_base), m_gutterWidth}; }
    Color backgroundColor() const override { return Color::srgbHex(m_base); }
    Color color(TokenKind kind) const override { return Color::srgbHex(m_base + 0x10 * (int(kind) + 1)); }

private:
    unsigned m_base;
    bool m_lineNumbers;
    double m_gutterWidth;
};

struct PythonDelegate : kit::CodeViewDelegate {
    int lexersMade = 0, changes = 0, selections = 0;
    std::unique_ptr<kit::Lexer> lexerForSource(const QString&) override
    {
        ++lexersMade;
        return std::make_unique<kit::PythonLexer>();
    }
    void didChangeText(kit::CodeView*) override { ++changes; }
    void didChangeSelectedRange(kit::CodeView*, kit::TextRange) override { ++selections; }
};

// The token kind each position shows, read from what the view draws ('\n' for line breaks).
inline QString shownKinds(const kit::CodeView& view, const kit::SourceCodeTheme& theme)
{
    const QString text = view.text();
    QString result(text.size(), u'?');
    static const char16_t letters[] = u".nsikcp";
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\n') {
            result[i] = u'\n';
            continue;
        }
        const QTextCharFormat format = view.textView()->displayedFormatAt(i);
        if (!format.hasProperty(QTextFormat::ForegroundBrush)) {
            result[i] = u'.';
            continue;
        }
        for (int kind = 0; kind < 7; ++kind)
            if (format.foreground().color() == theme.color(TokenKind(kind)).toQColor())
                result[i] = letters[kind];
    }
    return result;
}

// What a full pass of the lexer over the whole text gives, in the same letters.
inline QString lexedKinds(const QString& text)
{
    QString result(text.size(), u'.');
    static const char16_t letters[] = u".nsikcp";
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text[i] == u'\n')
            result[i] = u'\n';
    for (const kit::Token& token : kit::PythonLexer().tokens(text))
        for (qsizetype i = token.location; i < token.location + token.length; ++i)
            result[i] = letters[int(token.kind)];
    return result;
}

struct ShownCodeView {
    QWidget window;
    kit::CodeView* view;
    PythonDelegate delegate;
    TestTheme theme{0x101010, true, 24};
    ShownCodeView()
    {
        window.resize(500, 400);
        view = new kit::CodeView(&window);
        view->setGeometry(0, 0, 500, 400);
        view->setDelegate(&delegate);
        view->setTheme(theme);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
};

// Runs the event loop until the view has coloured every line (at most 30 s).
inline bool waitForColours(const kit::CodeView& view)
{
    QElapsedTimer clock;
    clock.start();
    while (view.isColouring() && clock.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return !view.isColouring();
}

} // namespace codeviewtest
