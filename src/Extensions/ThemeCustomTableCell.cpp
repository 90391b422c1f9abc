/*
 * Passes a fixed card shape to the base class, which does the insetting and drawing.
 */
#include "ThemeCustomTableCell.h"

namespace {
// A row 320 wide yields a card 290 wide.
constexpr CardShape themeCard{15, 5, 30, 10,
                              CardShape::TopLeft | CardShape::TopRight | CardShape::BottomLeft | CardShape::BottomRight, 12};
} // namespace

ThemeCustomTableCell::ThemeCustomTableCell(Style style, const QString& reuseIdentifier, QWidget* parent)
    : RoundedCardCell(themeCard, style, reuseIdentifier, parent)
{
}
