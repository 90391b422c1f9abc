#pragma once
#include "Extensions/ConsoleStoredForm.h"
#include "Platform/UI/TextViewAttributedString.h"
#include "Platform/UI/TextViewRange.h"
#include <QBasicTimer>
#include <QRect>
#include <QTextEdit>
#include <deque>
#include <optional>

class ImageAttachment;

// The read-only text of a console: transparent over the console's theme colour, black text in
// Courier where the text carries no font and colour of its own, images at the width of the text, and
// a caret that shows only as a block after the last character, or beside a selection. It scrolls by
// pixels, so a figure taller than the view can be seen part by part; a wheel notch moves three lines.
//
// Output is kept as ConsoleStoredForm describes. Positions count the stored form: a line break is one
// position, and so is each place where a long line goes on in its next piece. Output is shown in slices
// of at most sliceLength characters (and a few milliseconds) per turn of the event loop, so that a long
// output never holds up the window; text(), length() and the attributes count what is still to be shown as well.
class ConsoleTextView : public QTextEdit {
    Q_OBJECT
public:
    // Width of the block caret after the last character.
    static constexpr int blockCaretWidth = 10;
    // Characters laid out per turn of the event loop.
    static constexpr qsizetype sliceLength = 32 * 1024;

    explicit ConsoleTextView(QWidget* parent = nullptr);

    // The text as it reads: every line break a "\n", long lines whole.
    QString text() const;
    // Replaces everything with a text without attributes.
    void setText(const QString& text);
    qsizetype length() const;

    // Appends output with the given attributes, or replaces everything from `from` on with it. A
    // line break is "\n" or a CR LF pair; a lone carriage return is kept as a line break.
    void appendOutput(const QString& output, const kit::Attributes& attributes);
    void replaceOutput(qsizetype from, const QString& output, const kit::Attributes& attributes);
    // Appends an image, shown at the width of the text, and a line break.
    void appendImage(const QImage& image);
    // Whether output is still waiting to be shown.
    bool isShowingOutput() const { return !m_queued.empty(); }

    kit::Attributes attributesAt(qsizetype position) const;
    QTextCharFormat displayedFormatAt(qsizetype position) const;
    // The whole text with its attributes and images, line breaks as "\n".
    kit::AttributedString attributedText() const;
    void setAttributedText(const kit::AttributedString& text);

    kit::TextRange selectedRange() const;
    void setSelectedRange(kit::TextRange range);

    // Scrolls the last line into view, once the output still to be shown is there.
    void scrollToBottom();
    // The pixels one line (and one wheel step of a line) moves: the line height at the end of the text.
    qreal lineStep() const;

    // The caret for a text position: at the end of the text a block 10 wide; elsewhere the ordinary
    // caret while text is selected, else an empty rectangle, so that no caret shows inside the text.
    QRect caretRect(qsizetype position) const;
    // The width of that caret: 10, 1 or 0 (no caret).
    int caretWidth(qsizetype position) const;

    ImageAttachment* imageAttachment() const { return m_images; }

protected:
    QMimeData* createMimeDataFromSelection() const override;
    void wheelEvent(QWheelEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    // The text between two document positions as it reads.
    QString readable(qsizetype from, qsizetype to) const;
    ConsoleStoredForm::BlockEnd openBlockEnd() const;
    // The format of output with the given attributes, and the advance of one of its characters.
    struct OutputFormat {
        kit::Attributes attributes;
        QTextCharFormat format;
        qreal advance = 0;
    };
    const OutputFormat& outputFormatFor(const kit::Attributes& attributes);
    // The length of a piece of a long line: whole rows of the view where its width is known.
    qsizetype pieceLength(qreal advance) const;
    void queue(std::vector<ConsoleStoredForm::Run> runs);
    // Shows queued output, up to `budget` characters and a few milliseconds; the rest waits for the
    // next turn.
    void showQueued(qsizetype budget);
    // Shows up to `budget` characters of queued output as one change; the characters shown.
    qsizetype showStep(qsizetype budget);
    void removeFrom(qsizetype from);
    qsizetype documentLength() const;
    void updateCaret();

    ImageAttachment* m_images;
    std::deque<ConsoleStoredForm::Run> m_queued;
    qsizetype m_queuedLength = 0;
    qsizetype m_budget = sliceLength; // characters that may still be shown in this turn
    QBasicTimer m_nextTurn;
    bool m_scrollToBottomWhenShown = false;
    qreal m_wheelRest = 0; // the part of a wheel step not yet scrolled, in pixels
    // Output comes a line at a time with the same attributes; their format is made once.
    std::optional<OutputFormat> m_outputFormat;
};
