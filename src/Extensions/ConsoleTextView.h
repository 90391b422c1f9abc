#pragma once
#include "Platform/UI/TextView.h"
#include <QRect>

class ImageAttachment;

// The read-only text of a console: transparent over the console's theme colour, black text in
// Courier where the text carries no font and colour of its own, images at the width of the text, and
// a caret that shows only as a block after the last character, or beside a selection.
class ConsoleTextView : public kit::TextView {
    Q_OBJECT
public:
    // Width of the block caret after the last character.
    static constexpr int blockCaretWidth = 10;

    explicit ConsoleTextView(QWidget* parent = nullptr);

    // The caret for a text position: at the end of the text a block 10 wide; elsewhere the ordinary
    // caret while text is selected, else an empty rectangle, so that no caret shows inside the text.
    QRect caretRect(qsizetype position) const;
    // The width of that caret: 10, 1 or 0 (no caret).
    int caretWidth(qsizetype position) const;

    ImageAttachment* imageAttachment() const { return m_images; }

private:
    void updateCaret();

    ImageAttachment* m_images;
};
