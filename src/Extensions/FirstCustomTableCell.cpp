/*
 * Supplies the card's measurements to the base class and fixes the detail label's height after
 * each layout.
 */
#include "FirstCustomTableCell.h"

namespace {
// A row of 320 by 100 yields a card of 296 by 90.
constexpr CardShape bookCard{12, 5, 24, 10, CardShape::TopLeft | CardShape::BottomRight, 30};
constexpr int detailHeight = 36;
} // namespace

FirstCustomTableCell::FirstCustomTableCell(Style style, const QString& reuseIdentifier, QWidget* parent)
    : RoundedCardCell(bookCard, style, reuseIdentifier, parent)
{
}

void FirstCustomTableCell::layoutSubviews()
{
    // Must come first, as the label's position and width are taken from its result.
    RoundedCardCell::layoutSubviews();
    // A longer description is cut off at the bottom.
    if (kit::Label* detail = detailTextLabel())
        detail->setGeometry(detail->x(), detail->y(), detail->width(), detailHeight);
}
