#pragma once
#include "RoundedCardCell.h"

// A theme-chooser row: a card 15 points in from the sides and 5 from its neighbours, all four corners
// rounded.
class ThemeCustomTableCell : public RoundedCardCell {
    Q_OBJECT
public:
    explicit ThemeCustomTableCell(Style style = Style::Default, const QString& reuseIdentifier = {},
                                  QWidget* parent = nullptr);
};
