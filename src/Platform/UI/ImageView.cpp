/*
 * Holds an optional image and paints it on demand; replacing it both tells layouts that the size
 * hint changed and schedules a repaint.
 */
#include "ImageView.h"
#include <QPainter>

namespace kit {

ImageView::ImageView(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

ImageView::ImageView(std::optional<Image> image, QWidget* parent) : ImageView(parent)
{
    setImage(std::move(image));
    sizeToFit();
}

void ImageView::setImage(std::optional<Image> image)
{
    m_image = std::move(image);
    updateGeometry();
    update();
}

QSize ImageView::sizeHint() const
{
    return m_image ? m_image->size().toSize() : QSize(0, 0);
}

void ImageView::paintEvent(QPaintEvent*)
{
    if (!m_image || m_image->size().isEmpty())
        return;
    QSizeF drawn = m_image->size();
    drawn.scale(size(), Qt::KeepAspectRatio);
    // Centres by halving the leftover space: a 200x100 image in a 100x100 widget scales to 100x50
    // and lands at (0, 25).
    const QRectF target(QPointF((width() - drawn.width()) / 2, (height() - drawn.height()) / 2), drawn);
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    m_image->draw(painter, target);
}

} // namespace kit
