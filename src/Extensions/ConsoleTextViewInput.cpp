// Selecting and copying the console's text with the mouse and the keyboard, and its caret.
#include "Extensions/ConsoleTextView.h"
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QStyleHints>
#include <algorithm>
#include <functional>

namespace {

// Judges one UTF-16 unit at a time, so half of a surrogate pair ends a word. Marks count, or a
// letter followed by a combining accent would split its word.
bool isWordCharacter(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c.isMark();
}

} // namespace

// The anchor stays where the selection began while the caret moves, so either may be the greater:
// anchor 7 and caret 3 give location 3, length 4.
kit::TextRange ConsoleTextView::selectedRange() const
{
    return {std::min(m_anchor, m_caret), std::abs(m_caret - m_anchor)};
}

// Puts the anchor at the start and the caret at the end, each clamped: 5 to 20 in a text of 10
// units becomes 5 to 10. It does not scroll.
void ConsoleTextView::setSelectedRange(kit::TextRange range)
{
    m_anchor = std::clamp<qsizetype>(range.location, 0, length());
    m_caret = std::clamp<qsizetype>(range.end(), 0, length());
    restartCaretBlink();
    viewport()->update();
}

void ConsoleTextView::selectAll()
{
    setSelectedRange({0, length()});
}

QString ConsoleTextView::selectedText() const
{
    const kit::TextRange range = selectedRange();
    return m_store.text(range.location, range.end());
}

// An empty selection leaves the clipboard's present content alone.
void ConsoleTextView::copy() const
{
    if (selectedRange().length > 0)
        QApplication::clipboard()->setText(selectedText());
}

// The caret is a block at the end of the text. Elsewhere it is one pixel wide during a selection
// and otherwise has no width, which caretRect turns into an empty rectangle.
int ConsoleTextView::caretWidth(qsizetype position) const
{
    if (position >= length())
        return blockCaretWidth;
    return selectedRange().length > 0 ? 1 : 0;
}

QRect ConsoleTextView::caretRect(qsizetype position) const
{
    const int width = caretWidth(position);
    if (width == 0)
        return {};
    // Rounds outwards to whole pixels; the height is then kept at 1 or more, so that a flat
    // character still yields a rectangle that can be repainted.
    QRect rect = characterRect(position).toAlignedRect();
    rect.setHeight(std::max(rect.height(), 1));
    rect.setWidth(width);
    return rect;
}

void ConsoleTextView::updateCaretArea()
{
    const QRect rect = caretRect(m_caret);
    if (!rect.isEmpty())
        viewport()->update(rect.adjusted(-1, -1, 1, 1));
}

// Shows the caret at once and starts the half period anew, so it stays visible just after a move.
// A flash time of 1000 ms toggles every 500 ms; without focus or with a time of 0 the timer stops.
void ConsoleTextView::restartCaretBlink()
{
    m_caretShown = true;
    const int flash = QApplication::cursorFlashTime();
    if (hasFocus() && flash > 0)
        m_caretBlink.start(flash / 2, this);
    else
        m_caretBlink.stop();
}

// Callers may pass positions outside the text, such as one before the start, since they are
// clamped here. With `extend` the anchor stays and the selection grows or shrinks; without it the
// selection collapses.
void ConsoleTextView::moveCaret(qsizetype position, bool extend)
{
    position = std::clamp<qsizetype>(position, 0, length());
    // Never between the halves of a surrogate pair.
    if (position > 0 && position < length() && m_store.text(position, position + 1).at(0).isLowSurrogate())
        position += position > m_caret ? 1 : -1;
    // Set only after the surrogate step, which needs the old caret to tell the direction: with a
    // pair at 4 and 5, a request for 5 becomes 6 when coming from 4, and 4 when coming from 6.
    m_caret = position;
    if (!extend)
        m_anchor = position;
    restartCaretBlink();
    viewport()->update();
}

// Scrolls just far enough to show the caret's row. Rounding away from the view leaves no sliver
// hidden: a top of -3.4 scrolls up by 4.
void ConsoleTextView::ensureCaretVisible()
{
    const QRectF rect = characterRect(m_caret);
    QScrollBar* bar = verticalScrollBar();
    if (rect.top() < 0)
        bar->setValue(bar->value() + int(std::floor(rect.top())));
    else if (rect.bottom() > viewport()->height())
        bar->setValue(bar->value() + int(std::ceil(rect.bottom() - viewport()->height())));
}

// Walks back over word characters from `position`, at most 256 units; in "abc def", 6 gives 4.
// Where no word character stands before it, the result is `position` itself.
qsizetype ConsoleTextView::wordStart(qsizetype position) const
{
    const qsizetype from = std::max<qsizetype>(0, position - 256);
    const QString before = m_store.text(from, position);
    qsizetype at = before.size();
    while (at > 0 && isWordCharacter(before.at(at - 1)))
        --at;
    return from + at;
}

qsizetype ConsoleTextView::wordEnd(qsizetype position) const
{
    const QString after = m_store.text(position, position + 256);
    qsizetype at = 0;
    while (at < after.size() && isWordCharacter(after.at(at)))
        ++at;
    return position + at;
}

// Handled keys are accepted, so they do not go on to the parent widget.
void ConsoleTextView::keyPressEvent(QKeyEvent* event)
{
    if (event == QKeySequence::SelectAll) {
        selectAll();
    } else if (event == QKeySequence::Copy) {
        copy();
    } else {
        const QRectF caret = characterRect(m_caret);
        // A point just inside the caret's character and halfway down its row. The vertical moves
        // shift it by a row or a page and ask which position lies there.
        const QPoint row(int(caret.left()) + 1, int(caret.center().y()));
        const int page = viewport()->height();
        // One movement with its plain and its shift-extended shortcut. The target is a function,
        // so only the matching row's position is worked out.
        struct Move {
            QKeySequence::StandardKey plain;
            QKeySequence::StandardKey extending;
            std::function<qsizetype()> target;
        };
        // Targets may fall outside the text, as moveCaret clamps them. The word moves first step
        // over one unit to get past a separator: in "abc def", next word from 3 looks from 4 and
        // lands on 7.
        const Move moves[] = {
            {QKeySequence::MoveToNextChar, QKeySequence::SelectNextChar, [&] { return m_caret + 1; }},
            {QKeySequence::MoveToPreviousChar, QKeySequence::SelectPreviousChar, [&] { return m_caret - 1; }},
            {QKeySequence::MoveToNextLine, QKeySequence::SelectNextLine,
             [&] { return positionAt(row + QPoint(0, int(caret.height()))); }},
            {QKeySequence::MoveToPreviousLine, QKeySequence::SelectPreviousLine,
             [&] { return positionAt(row - QPoint(0, int(caret.height()))); }},
            {QKeySequence::MoveToStartOfLine, QKeySequence::SelectStartOfLine, [&] { return positionAt({0, row.y()}); }},
            {QKeySequence::MoveToEndOfLine, QKeySequence::SelectEndOfLine,
             [&] { return positionAt({viewport()->width(), row.y()}); }},
            {QKeySequence::MoveToNextWord, QKeySequence::SelectNextWord, [&] { return wordEnd(m_caret + 1); }},
            {QKeySequence::MoveToPreviousWord, QKeySequence::SelectPreviousWord,
             [&] { return wordStart(std::max<qsizetype>(0, m_caret - 1)); }},
            {QKeySequence::MoveToStartOfDocument, QKeySequence::SelectStartOfDocument, [] { return qsizetype(0); }},
            {QKeySequence::MoveToEndOfDocument, QKeySequence::SelectEndOfDocument, [&] { return length(); }},
            {QKeySequence::MoveToNextPage, QKeySequence::SelectNextPage, [&] { return positionAt(row + QPoint(0, page)); }},
            {QKeySequence::MoveToPreviousPage, QKeySequence::SelectPreviousPage,
             [&] { return positionAt(row - QPoint(0, page)); }},
        };
        const auto move = std::find_if(std::begin(moves), std::end(moves), [&](const Move& m) {
            return event->matches(m.plain) || event->matches(m.extending);
        });
        // Other keys go to the base class, which also decides whether the event is accepted, hence
        // the return before accept().
        if (move == std::end(moves)) {
            QAbstractScrollArea::keyPressEvent(event);
            return;
        }
        const bool extend = event->matches(move->extending);
        // Read before the caret moves. With 3 to 8 selected and the caret at 3, Right lands on 8,
        // not 4.
        const kit::TextRange selection = selectedRange();
        // Left and right without shift leave a selection at its edge.
        if (!extend && selection.length > 0 && move->plain == QKeySequence::MoveToNextChar)
            moveCaret(selection.end(), false);
        else if (!extend && selection.length > 0 && move->plain == QKeySequence::MoveToPreviousChar)
            moveCaret(selection.location, false);
        else
            moveCaret(move->target(), extend);
        ensureCaretVisible();
    }
    event->accept();
}

void ConsoleTextView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    const QPoint at = event->position().toPoint();
    // Qt delivers the third click as an ordinary press, so it is recognised by its time since the
    // double click and its distance from it. Invalidating the timer makes a fourth click a plain
    // one again.
    if (m_sinceDoubleClick.isValid() && m_sinceDoubleClick.elapsed() < QApplication::doubleClickInterval()
        && (at - m_doubleClickAt).manhattanLength() < QApplication::startDragDistance()) {
        // The third click of a triple click takes the line.
        m_sinceDoubleClick.invalidate();
        const qsizetype position = positionAt(at);
        const qsizetype start = m_store.lineStart(position);
        setSelectedRange({start, m_store.lineEnd(position) - start});
        return;
    }
    // From here on mouse moves extend from the anchor; shift keeps the earlier anchor instead of
    // setting a new one.
    m_selectingByMouse = true;
    moveCaret(positionAt(at), event->modifiers() & Qt::ShiftModifier);
}

void ConsoleTextView::selectByMouse(QPoint at)
{
    // Held above or below the view, the mouse scrolls it, on a timer while it stays there.
    m_mouseAt = at;
    QScrollBar* bar = verticalScrollBar();
    // The signed distance outside the view, which is also the scroll step, so further out scrolls
    // faster: in a view 200 high, y = -8 gives -8, y = 210 gives 10.
    const int beyond = at.y() < 0 ? at.y() : std::max(0, at.y() - viewport()->height());
    if (beyond != 0) {
        bar->setValue(bar->value() + beyond);
        // A running timer is left alone, as starting it again at each mouse move would begin the
        // 50 ms wait anew.
        if (!m_autoScroll.isActive())
            m_autoScroll.start(50, this);
    } else {
        m_autoScroll.stop();
    }
    // Looked up after scrolling, so the selection reaches the text now under the mouse.
    moveCaret(positionAt(at), true);
}

void ConsoleTextView::mouseMoveEvent(QMouseEvent* event)
{
    // The flag is off after a double or triple click, so moving with the button still down keeps
    // the selected word or line.
    if (!m_selectingByMouse || !(event->buttons() & Qt::LeftButton))
        return;
    selectByMouse(event->position().toPoint());
}

void ConsoleTextView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_selectingByMouse) {
        m_selectingByMouse = false;
        m_autoScroll.stop();
        QClipboard* clipboard = QApplication::clipboard();
        // Only some platforms, such as X11, have this second clipboard, which holds the current
        // selection for pasting with the middle button.
        if (clipboard->supportsSelection() && selectedRange().length > 0)
            clipboard->setText(selectedText(), QClipboard::Selection);
    }
    QAbstractScrollArea::mouseReleaseEvent(event);
}

void ConsoleTextView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mouseDoubleClickEvent(event);
        return;
    }
    // Ends the selecting begun by the first press; the place and time are kept for mousePressEvent
    // to recognise a third click.
    m_selectingByMouse = false;
    m_doubleClickAt = event->position().toPoint();
    m_sinceDoubleClick.start();
    const qsizetype at = positionAt(m_doubleClickAt);
    const qsizetype start = wordStart(at);
    const qsizetype end = wordEnd(at);
    // Between two non-word characters both ends equal `at`, and the selection stays as it was.
    if (end > start)
        setSelectedRange({start, end - start});
}

// exec() blocks until the menu closes, so the menu can live on the stack, and the enabled states
// set beforehand hold while it is open.
void ConsoleTextView::contextMenuEvent(QContextMenuEvent* event)
{
    // Qt's own texts, so that Qt's translations apply.
    QMenu menu(this);
    QAction* copying = menu.addAction(QCoreApplication::translate("QWidgetTextControl", "&Copy"), this, &ConsoleTextView::copy);
    copying->setShortcut(QKeySequence::Copy);
    copying->setEnabled(selectedRange().length > 0);
    QAction* all = menu.addAction(QCoreApplication::translate("QWidgetTextControl", "Select All"), this, &ConsoleTextView::selectAll);
    all->setShortcut(QKeySequence::SelectAll);
    all->setEnabled(length() > 0);
    menu.exec(event->globalPos());
}

void ConsoleTextView::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    // Called once the widget has the focus, without which the blink timer would not start.
    restartCaretBlink();
    updateCaretArea();
}

void ConsoleTextView::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    m_caretBlink.stop();
    updateCaretArea();
}
