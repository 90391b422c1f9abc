#pragma once
#include "Platform/CodeView/Lexer.h"
#include "Platform/CodeView/SourceCodeTheme.h"
#include "Platform/UI/TextView.h"
#include <QWidget>
#include <memory>

namespace kit {

class CodeHighlighter;
class CodeView;
class LineNumberGutter;

class CodeViewDelegate {
public:
    virtual ~CodeViewDelegate() = default;
    virtual void didChangeText(CodeView*) {}
    virtual void didChangeSelectedRange(CodeView*, TextRange) {}
    // The lexer for a text; asked each time the text is replaced whole. None leaves the text plain.
    virtual std::unique_ptr<Lexer> lexerForSource(const QString&) { return nullptr; }
};

// A syntax-colouring text view with a line-number gutter. Place it with setGeometry. Its inner text
// view is for the owner to use directly; whoever takes over that view's delegate passes the change and
// selection notifications on to this view (it is a text view delegate itself), which tells its own
// delegate. Colouring follows every edit by itself, recolouring only the lines the edit can change, and
// repainting only the lines whose colours changed.
class CodeView : public QWidget, public TextViewDelegate {
    Q_OBJECT
public:
    explicit CodeView(QWidget* parent = nullptr);
    ~CodeView() override;

    TextView* textView() const { return m_textView; }

    CodeViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(CodeViewDelegate* delegate) { m_delegate = delegate; }

    QString text() const;
    // Replaces the whole text, asking the delegate for a lexer, and colours it: the lines on screen at
    // once, the rest in slices from the event loop.
    void setText(const QString& text);
    // Some lines still wait for their colours (or, of a long new text, to come in).
    bool isColouring() const;
    // Inserts at the caret (over the selection), without asking the text view's delegate.
    void insertText(const QString& text);

    // The theme is copied; the text and the gutter are recoloured at once.
    const SourceCodeTheme& theme() const { return *m_theme; }
    void setTheme(const SourceCodeTheme& theme);

    QMarginsF contentInset() const { return m_textView->contentInset(); }
    void setContentInset(const QMarginsF& inset);
    void setContentInsetBottom(qreal bottom);

    // The gutter's width now (0 when the theme gives no line numbers and no minimum width).
    int gutterWidth() const;
    bool showsLineNumbers() const;

    // Text view notifications passed on by whoever holds the inner text view's delegate.
    void textViewDidChange(TextView* textView) override;
    void textViewDidChangeSelection(TextView* textView) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutChildren();
    void repaintLines(int first, int last);
    void applyThemeToViews();

    TextView* m_textView = nullptr;
    LineNumberGutter* m_gutter = nullptr;
    CodeHighlighter* m_highlighter = nullptr;
    CodeViewDelegate* m_delegate = nullptr;
    std::unique_ptr<SourceCodeTheme> m_theme;
    int m_gutterWidth = -1;
};

} // namespace kit
