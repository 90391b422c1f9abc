/*
 * Hosts one code view together with a key bar, a completion bar and a popup, which are built when
 * the view loads. On appearance, setup picks the text to show, empties the code view, applies the
 * theme and puts the text in again. Edits come back through didChangeText, which raises the edited
 * flag and starts the timers that ask the code screen to autosave. The code view exists from
 * construction on, but the bars are null until viewDidLoad, so methods that may run earlier check
 * for them.
 */
#include "Doc/PyEditorView.h"

#include "Doc/PyCodeView.h"
#include "Doc/PyCompView.h"
#include "Doc/PyKeyView.h"
#include "Extensions/ErrorLine.h"
#include "Extensions/StringExtensions.h"
#include "Extensions/TextViewExtensions.h"
#include "Platform/CodeView/PythonLexer.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/RoundedView.h"
#include "Themes/ReadonlyTheme.h"
#include "Util/ThemeUtil.h"

#include <QPalette>
#include <QTimer>

PyEditorView::PyEditorView(QObject* parent) : kit::ViewController(parent), m_textView(new kit::CodeView) {}

PyEditorView::~PyEditorView()
{
    // Until the view is loaded the code view has no parent widget to take it along.
    if (m_textView && !m_textView->parent())
        delete m_textView.data();
}

void PyEditorView::viewDidLoad()
{
    view()->setAutoFillBackground(false);
    m_keyView = new PyKeyView;
    m_keyView->setEditorView(this);
    m_keyView->view()->setGeometry(0, 0, view()->width(), PyKeyView::barHeight);
    addChildViewController(m_keyView);

    // The view becomes the code view's parent here and deletes it from now on; the destructor's
    // parent test then leaves it alone.
    m_textView->setParent(view());
    m_textView->show();
    m_textView->setDelegate(this);
    m_textView->textView()->setDelegate(this);
    m_textView->setContentInsetBottom(40);

    m_suggestionsCollectionView = new PyCompView(view());
    m_suggestionsCollectionView->setEditorView(this);
    m_suggestionsCollectionView->setGeometry(0, 0, view()->width(), 32);

    auto* popup = new kit::RoundedView(view());
    popup->setBorder(1, kit::Color::srgb(0.5, 0.5, 0.5));
    popup->setCornerRadius(5);
    popup->hide();
    m_longView = popup;
}

void PyEditorView::viewWillLayoutSubviews()
{
    // Bars never overlap a screen's view on the desktop, so the code view takes the whole safe area.
    m_textView->setGeometry(safeAreaLayoutFrame());
    // The code screen places the completion bar; its width is the editor's.
    const QRect bar = m_suggestionsCollectionView->geometry();
    // Only the width changes; position and height are written back as placeCompletionBar left
    // them.
    m_suggestionsCollectionView->setGeometry(bar.x(), bar.y(), view()->width(), bar.height());
}

int PyEditorView::keyBarHeight() const
{
    const QWidget* keyBar = m_keyView ? m_keyView->viewIfLoaded() : nullptr;
    return keyBar ? keyBar->height() : 0;
}

void PyEditorView::placeCompletionBar(int left, int bottom)
{
    if (!m_suggestionsCollectionView)
        return;
    // With the bar's initial height of 32, a bottom of 600 puts its top at 568.
    m_suggestionsCollectionView->move(left, bottom - m_suggestionsCollectionView->height());
    m_suggestionsCollectionView->raise();
}

void PyEditorView::hideCompletionBar()
{
    if (m_suggestionsCollectionView)
        m_suggestionsCollectionView->hide();
}

QString PyEditorView::text() const
{
    return m_textView->text();
}

void PyEditorView::setText(const QString& text)
{
    m_textView->setText(text);
}

void PyEditorView::setBottomInset(qreal inset, bool resetScrollIndicators)
{
    m_textView->setContentInsetBottom(inset);
    kit::TextView* inner = m_textView->textView();
    if (resetScrollIndicators) {
        inner->setScrollIndicatorInsets({});
    } else {
        // The other three margins are read back and kept, whereas a reset clears all four.
        QMarginsF indicators = inner->scrollIndicatorInsets();
        indicators.setBottom(inset);
        inner->setScrollIndicatorInsets(indicators);
    }
}

void PyEditorView::resignKeyboard()
{
    kit::TextView* inner = m_textView->textView();
    if (inner->isFirstResponder())
        inner->resignFirstResponder();
}

void PyEditorView::viewWillAppear(bool)
{
    const auto theme = ThemeUtil::Theme();
    setup(*theme);
    QPalette palette = view()->palette();
    palette.setColor(QPalette::Window, theme->sourceCodeTheme()->backgroundColor().toQColor());
    view()->setPalette(palette);
    view()->setAutoFillBackground(true);
}

void PyEditorView::setup(const Theme& theme)
{
    kit::TextView* inner = m_textView->textView();
    inner->setInputAccessoryView(nullptr);
    if (m_suggestionsCollectionView)
        m_suggestionsCollectionView->hide();

    // Without a pending text the current one is loaded again, so edits survive a reappearance. It
    // must be read before the code view is emptied below.
    QString text = m_textView->text();
    if (m_codeView && !m_codeView->doctext().isEmpty()) {
        text = m_codeView->takeDoctext();
        m_isEdited = false; // the opener's text is the file's
    }

    // The delegate is detached while the text is emptied, so the emptying cannot reach
    // didChangeText and count as an edit.
    m_textView->setDelegate(nullptr);
    m_textView->setText(QString());
    m_textView->setDelegate(this);

    const auto sourceTheme = theme.sourceCodeTheme();
    if (kit::UserDefaults::standard().boolForKey("shouldShowLine"))
        m_textView->setTheme(*sourceTheme);
    else
        m_textView->setTheme(ReadonlyTheme(*sourceTheme, kit::GutterStyle{kit::Color::clear(), 0}));

    inner->setTextColor(sourceTheme->color(kit::TokenKind::Plain));
    inner->setKeyboardAppearance(theme.keyboardAppearance());

    m_textView->setText(text);
    inner->setInputAccessoryView(m_keyView ? m_keyView->view() : nullptr);
}

// Runs two savers side by side. With edits at 0, 0.5 and 3 s, the window opened by the first edit
// saves at 1 s and closes at 5 s, while the restarted timer fires at 1.5 s and 4 s. Both skip the
// save if the edited flag is down by then.
void PyEditorView::didChangeText(kit::CodeView*)
{
    // This part comes before the window test, so edits made while a window is open still count and
    // still restart the typing timer.
    m_isEdited = true;
    ++m_editCount;
    saveWhenTypingStops();
    if (m_isSaving)
        return;
    m_isSaving = true;
    // Precise main-loop timers: a coarse one may fire up to 5 % early, and the window is 5 s exactly.
    QTimer::singleShot(autosaveDelayMs, Qt::PreciseTimer, this, [this] {
        // Checked when the timer fires, not when it is set: the screen may be gone by then, or the
        // text no longer marked as edited.
        if (m_codeView && m_isEdited)
            m_codeView->autosave();
    });
    QTimer::singleShot(autosaveWindowMs, Qt::PreciseTimer, this, [this] { m_isSaving = false; });
}

void PyEditorView::saveWhenTypingStops()
{
    // The window's save comes a second after its first edit; this one a second after the last, so
    // that the end of a stretch of typing reaches the disk too.
    if (!m_typingStopped) {
        m_typingStopped = new QTimer(this);
        m_typingStopped->setSingleShot(true);
        m_typingStopped->setTimerType(Qt::PreciseTimer);
        m_typingStopped->setInterval(autosaveDelayMs);
        connect(m_typingStopped, &QTimer::timeout, this, [this] {
            if (m_codeView && m_isEdited)
                m_codeView->autosave();
        });
    }
    // Starting a running timer begins its interval anew, so it fires only after a full second
    // without an edit.
    m_typingStopped->start();
}

std::unique_ptr<kit::Lexer> PyEditorView::lexerForSource(const QString&)
{
    return std::make_unique<kit::PythonLexer>();
}

bool PyEditorView::textViewShouldBeginEditing(kit::TextView*)
{
    if (m_codeView)
        m_codeView->showConsole(true);
    return true;
}

void PyEditorView::textViewDidChange(kit::TextView* textView)
{
    // The editor is the inner text view's delegate, so it has to hand the change on to the code
    // view itself.
    m_textView->textViewDidChange(textView);
}

void PyEditorView::textViewDidScroll(kit::TextView* textView)
{
    textView->viewport()->update();
}

void PyEditorView::toggleComment()
{
    kit::TextView& inner = *m_textView->textView();
    const kit::TextRange line = TextViewExtensions::lineAt(inner, inner.selectedRange());
    const std::optional<QString> lineText = inner.textIn(line);
    if (!lineText)
        return;
    // The copy without blanks only decides which way to toggle; the replacement is built from the
    // original line and keeps its indent. "  x" becomes "#  x" and back again. When the copy
    // starts with "#", the first "#" in the line is the comment mark and not one inside a string.
    QString bare = *lineText;
    bare.remove(QLatin1Char(' '));
    bare.remove(QLatin1Char('\t'));
    if (!inner.isFirstResponder())
        return;
    const QString replacement = bare.startsWith(QLatin1Char('#'))
        ? replacingFirstOccurrence(*lineText, QStringLiteral("#"), QString())
        : QStringLiteral("#") + *lineText;
    inner.replace(TextViewExtensions::lineAt(inner, inner.selectedRange()), replacement);
}

void PyEditorView::showError(qint64 line)
{
    if (line <= 0)
        return;
    kit::TextView& inner = *m_textView->textView();
    inner.setSelectedRange({ErrorLine::caretPosition(m_textView->text(), line), 0});
    highlight(qsizetype(line - 1), ErrorLine::color());
}

void PyEditorView::highlight(qsizetype index, const std::optional<kit::Color>& color)
{
    ErrorLine::highlight(*m_textView->textView(), index, color);
}
