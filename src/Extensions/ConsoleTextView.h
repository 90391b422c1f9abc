#pragma once
#include "Extensions/ConsoleHeightIndex.h"
#include "Extensions/ConsoleLayoutCache.h"
#include "Extensions/ConsoleStoredForm.h"
#include "Platform/UI/TextViewAttributedString.h"
#include "Platform/UI/TextViewRange.h"
#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QElapsedTimer>
#include <QRect>

// The read-only text of a console: transparent over the console's theme colour, black text in
// Courier where the text carries no font and colour of its own, images at the width of the text, and
// a caret that shows only as a block after the last character, or beside a selection. It scrolls by
// pixels, so a figure taller than the view can be seen part by part; a wheel notch moves three lines.
//
// Output is kept as ConsoleStoredForm describes, with the height of every block (measured when it is
// appended, exact once it has been laid out) in a running sum. Only what is painted or hit is laid
// out, so output of any length and shape shows at once and the window never waits for it. Positions
// count the text as it reads.
class ConsoleTextView : public QAbstractScrollArea {
    Q_OBJECT
public:
    // Width of the block caret after the last character.
    static constexpr int blockCaretWidth = 10;

    explicit ConsoleTextView(QWidget* parent = nullptr);

    // The console is never edited by the user.
    bool isReadOnly() const { return true; }

    // The text as it reads: every line break a "\n", long lines whole.
    QString text() const;
    // A part of it.
    QString text(kit::TextRange range) const { return m_store.text(range.location, range.end()); }
    // Replaces everything with a text without attributes.
    void setText(const QString& text);
    qsizetype length() const { return m_store.length(); }

    // Appends output with the given attributes, or replaces everything from `from` on with it. A
    // line break is "\n" or a CR LF pair; a lone carriage return is kept as a line break.
    void appendOutput(const QString& output, const kit::Attributes& attributes);
    void replaceOutput(qsizetype from, const QString& output, const kit::Attributes& attributes);
    // Appends an image, shown at the width of the text.
    void appendImage(const QImage& image);

    kit::Attributes attributesAt(qsizetype position) const;
    QTextCharFormat displayedFormatAt(qsizetype position) const;
    // The whole text with its attributes and images, line breaks as "\n".
    kit::AttributedString attributedText() const;
    void setAttributedText(const kit::AttributedString& text);

    kit::TextRange selectedRange() const;
    void setSelectedRange(kit::TextRange range);
    // Where the caret is: the moving end of the selection.
    qsizetype caretPosition() const { return m_caret; }
    void selectAll();
    // Puts the selected text on the clipboard as it reads.
    void copy() const;

    // Scrolls the last line into view.
    void scrollToBottom();
    // The pixels one line (and one wheel step of a line) moves: the line height at the end of the text.
    qreal lineStep() const;

    // The text position nearest a point of the viewport.
    qsizetype positionAt(QPoint point) const;
    // Where the character at a position is shown, in viewport coordinates (an image: the image); at
    // the end of the text, the place after the last character, with no width.
    QRectF characterRect(qsizetype position) const;

    // The caret for a text position: at the end of the text a block 10 wide; elsewhere the ordinary
    // caret while text is selected, else an empty rectangle, so that no caret shows inside the text.
    QRect caretRect(qsizetype position) const;
    // The width of that caret: 10, 1 or 0 (no caret).
    int caretWidth(qsizetype position) const;

    // How many blocks the output is kept in, and how many layouts were ever made: what a long output costs.
    qsizetype storedBlockCount() const { return qsizetype(m_store.blocks().size()); }
    qsizetype layoutsMade() const { return m_layouts.made(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    using Entry = ConsoleStoredForm::Entry;
    using Block = ConsoleStoredForm::Block;

    // One laid-out stretch of an entry: its layout, where its text starts and where its top is.
    struct Placed {
        const QTextLayout* layout = nullptr;
        qsizetype position = 0; // of its first character in the whole text
        qreal top = 0;          // in the content, from the top of the text
    };

    // ----- geometry (ConsoleTextViewGeometry.cpp)
    qreal textWidth() const { return m_width; }
    qreal estimatedHeight(const Block& block, size_t entry) const;
    // Heights of the blocks from `from` on measured again, the running sums kept to the store.
    void measureFrom(qsizetype from) const;
    // Everything measured again for a new width.
    void measureAll() const;
    // The exact height of an entry that only an estimate stands for, found by laying it out.
    void makeExact(qsizetype block, size_t entry) const;
    qreal entryTop(qsizetype block, size_t entry) const;
    // The content's height: the blocks and, after a line break, the caret's empty row.
    qreal contentHeight() const;
    bool hasTrailingRow() const;
    // Rows of a uniform entry and how many of them one layout holds.
    qsizetype columnsOf(const Entry& entry) const;
    qsizetype rowsPerWindow(const Entry& entry) const;
    // The layout that holds a character of an entry (its row's stretch, for a long uniform line).
    Placed placedAt(qsizetype block, size_t entry, qsizetype offset) const;
    Placed window(qsizetype block, size_t entry, qsizetype index) const;
    // The entry at a height of the content, laid out where it must be.
    std::pair<qsizetype, size_t> entryAtY(qreal y) const;

    // ----- output and scrolling
    void changed(qsizetype fromBlock);
    void refreshSoon();
    void updateScrollRange();
    void keepCaretOnText();

    // ----- selection (ConsoleTextViewInput.cpp)
    void moveCaret(qsizetype position, bool extend);
    void selectByMouse(QPoint at);
    void ensureCaretVisible();
    void updateCaretArea();
    void restartCaretBlink();
    qsizetype wordStart(qsizetype position) const;
    qsizetype wordEnd(qsizetype position) const;
    QString selectedText() const;

    mutable ConsoleStoredForm::Store m_store; // its entries carry their heights at this width
    mutable ConsoleHeightIndex m_heights;
    mutable ConsoleLayoutCache m_layouts;
    mutable bool m_heightsChanged = false; // laid-out entries corrected an estimate since the scroll range was set
    qreal m_width = 0;

    qsizetype m_anchor = 0;
    qsizetype m_caret = 0;
    bool m_selectingByMouse = false;
    QPoint m_mouseAt;                 // where the mouse is while it selects
    QBasicTimer m_autoScroll;         // while the mouse is held above or below the view
    QElapsedTimer m_sinceDoubleClick; // a third click soon after takes the whole line
    QPoint m_doubleClickAt;
    bool m_caretShown = true;
    QBasicTimer m_caretBlink;

    QBasicTimer m_refresh;            // the scroll range and the painting, once per turn of the event loop
    qsizetype m_repaintFrom = -1;     // the first block changed since the last refresh
    bool m_inRangeUpdate = false;
    bool m_rangeAgain = false;
    qreal m_wheelRest = 0; // the part of a wheel step not yet scrolled, in pixels
};
