#pragma once
#include "Platform/UI/TextView.h"
#include <QRect>
#include <optional>
#include <utility>

class ImageAttachment;

// The read-only text of a console: transparent over the console's theme colour, black text in
// Courier where the text carries no font and colour of its own, images at the width of the text, and
// a caret that shows only as a block after the last character, or beside a selection.
//
// Output is stored in paragraphs of at most linesPerParagraph lines joined by line separators
// (U+2028), since a document with one paragraph per line grows slow on long outputs; text() reads
// every line break as "\n", and positions count a line break as one character either way.
class ConsoleTextView : public kit::TextView {
    Q_OBJECT
public:
    // Width of the block caret after the last character.
    static constexpr int blockCaretWidth = 10;

    // Each output lays out its paragraph again, so paragraphs stay short; yet a paragraph per line
    // makes the document itself slow on long outputs.
    static constexpr int linesPerParagraph = 16;

    explicit ConsoleTextView(QWidget* parent = nullptr);

    // The text as it reads: every line break a "\n". (The base's text() shows how it is stored.)
    QString text() const;

    // Appends output with the given attributes, or replaces everything from `from` on with it. A
    // line break is "\n" or a CR LF pair; a lone carriage return is kept as a line break.
    void appendOutput(const QString& output, const kit::Attributes& attributes);
    void replaceOutput(qsizetype from, const QString& output, const kit::Attributes& attributes);

    // The caret for a text position: at the end of the text a block 10 wide; elsewhere the ordinary
    // caret while text is selected, else an empty rectangle, so that no caret shows inside the text.
    QRect caretRect(qsizetype position) const;
    // The width of that caret: 10, 1 or 0 (no caret).
    int caretWidth(qsizetype position) const;

    ImageAttachment* imageAttachment() const { return m_images; }

private:
    // The output in stored form, for insertion at `position`, and the number of lines of the
    // paragraph that it leaves open at its end.
    std::pair<QString, int> storedForm(const QString& output, qsizetype position) const;
    // Lines in the paragraph before `position`.
    int linesInParagraphBefore(qsizetype position) const;
    void insertOutput(qsizetype from, const QString& output, const kit::Attributes& attributes);
    void updateCaret();

    ImageAttachment* m_images;
    // The lines of the last paragraph, as the last output left it; forgotten at any other change,
    // so that a long line is not counted again at each output.
    std::optional<int> m_lastParagraphLines;
};
