#pragma once
#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QSizeF>
#include <QString>
#include <memory>
#include <optional>

class QPainter;
class QSvgRenderer;

namespace kit {

// An image by name from the bundle's "images" folder (SVG or PNG), or from a file. Its size is in
// points; an SVG is drawn sharp at any size. A stretchable copy keeps its left and top caps and
// stretches the one column and row after them (a cap of 0 scales that direction instead).
class Image {
public:
    static std::optional<Image> named(const QString& name);
    static std::optional<Image> fromFile(const QString& path);
    static Image fromImage(const QImage& image, qreal scale = 1.0);

    QSizeF size() const { return m_size; }
    Image stretchable(int leftCapWidth, int topCapHeight) const;
    int leftCapWidth() const { return m_leftCap; }
    int topCapHeight() const { return m_topCap; }
    // Draws only the shape in `color` (as bar and tab icons are drawn).
    Image tinted(const QColor& color) const;

    // The image at `size` points for a screen of the given pixel ratio.
    QPixmap pixmap(const QSizeF& size, qreal devicePixelRatio = 1.0) const;
    QPixmap pixmap(qreal devicePixelRatio = 1.0) const { return pixmap(m_size, devicePixelRatio); }
    void draw(QPainter& painter, const QRectF& target) const;

private:
    Image() = default;
    QImage render(const QSize& pixels) const;

    std::shared_ptr<QSvgRenderer> m_svg;
    QImage m_raster;
    QSizeF m_size;
    int m_leftCap = 0;
    int m_topCap = 0;
    std::optional<QColor> m_tint;
};

} // namespace kit
