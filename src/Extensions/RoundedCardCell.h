#pragma once
#include <QPainterPath>
#include "Platform/UI/TableViewCell.h"

// The numbers of a card-shaped row: how far it is inset within the rectangle its table gives it, which
// corners are rounded and how much.
struct CardShape {
    enum Corner { TopLeft = 1, TopRight = 2, BottomLeft = 4, BottomRight = 8 };
    int leftInset;
    int topInset;
    int widthReduction;
    int heightReduction;
    int corners; // Corner bits
    qreal radius;
};

// A table row drawn as a separate card with rounded corners: each frame it is given is inset by the
// shape's numbers, and at each size it takes, everything outside the rounded outline of its bounds (its
// background and its views alike) is cut away, so the table's background shows between the cards.
class RoundedCardCell : public kit::TableViewCell {
    Q_OBJECT
public:
    RoundedCardCell(const CardShape& shape, Style style, const QString& reuseIdentifier, QWidget* parent);

    void setFrame(const QRect& frame) override;
    const CardShape& shape() const { return m_shape; }
    // The rounded outline over the given bounds.
    QPainterPath outline(const QRectF& bounds) const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    CardShape m_shape;
};
