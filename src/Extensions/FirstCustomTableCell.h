#pragma once
#include "RoundedCardCell.h"

// A book-list row: a card 12 points in from the sides and 5 from its neighbours, rounded at the
// top-left and bottom-right corners; its detail label is always 36 points high.
class FirstCustomTableCell : public RoundedCardCell {
    Q_OBJECT
public:
    explicit FirstCustomTableCell(Style style = Style::Default, const QString& reuseIdentifier = {},
                                  QWidget* parent = nullptr);

protected:
    void layoutSubviews() override;
};
