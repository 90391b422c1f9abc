#pragma once
#include "Platform/UI/Color.h"
#include <QWidget>

class QPainter;
class QPainterPath;

namespace kit {

// A view that draws a background colour with rounded corners and an optional border, as a layer
// would. Its subviews are clipped to its bounds.
class RoundedView : public QWidget {
    Q_OBJECT
public:
    explicit RoundedView(QWidget* parent = nullptr);

    void setBackgroundColor(const Color& color);
    Color backgroundColor() const { return m_backgroundColor; }
    void setCornerRadius(qreal radius);
    qreal cornerRadius() const { return m_cornerRadius; }
    void setBorder(qreal width, const Color& color);
    qreal borderWidth() const { return m_borderWidth; }
    Color borderColor() const { return m_borderColor; }

protected:
    void paintEvent(QPaintEvent* event) override;
    // Drawn over the background, inside the border (a selected look, say).
    virtual void paintOverlay(QPainter&, const QPainterPath&) {}

private:
    Color m_backgroundColor;
    qreal m_cornerRadius = 0;
    qreal m_borderWidth = 0;
    Color m_borderColor;
};

} // namespace kit
