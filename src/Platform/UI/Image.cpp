/*
 * Loads SVG and raster images, sizes them in points and paints them at the pixel density of the
 * target. Bundle images pass through a cache shared by the whole process; stretchable and tinted
 * return changed copies that share the SVG renderer or pixel data. All painting ends in draw,
 * which asks render for a tinted bitmap and either scales it whole or cuts it into as many as nine
 * pieces around the caps.
 */
#include "Image.h"
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>
#include <cmath>
#include <mutex>
#include "Platform/Foundation/Bundle.h"

namespace kit {

std::optional<Image> Image::named(const QString& name)
{
    if (name.isEmpty())
        return std::nullopt;
    // Rows and bars ask for the same few images again and again: each file is read once.
    static std::mutex mutex;
    static QHash<QString, std::optional<Image>> cache;
    // The bundle path is part of the key, so the same name in another main bundle gets its own
    // entry.
    const QString key = Bundle::main().bundlePath() + '\n' + name;
    {
        std::lock_guard lock(mutex);
        if (auto it = cache.constFind(key); it != cache.constEnd())
            return *it;
    }
    std::optional<Image> image;
    // The SVG is looked for first, and the first file found decides the result.
    for (const char* type : {"svg", "png"}) {
        if (std::optional<QString> path = Bundle::main().pathForResource("images/" + name, type)) {
            image = fromFile(*path);
            break;
        }
    }
    // The lock is not held while the file is read. Two threads may therefore load the same image,
    // and the later insert simply replaces the earlier one.
    std::lock_guard lock(mutex);
    // Failures are stored as well, so a missing name is not searched for again, even if its file
    // appears later.
    cache.insert(key, image);
    return image;
}

std::optional<Image> Image::fromFile(const QString& path)
{
    Image image;
    if (QFileInfo(path).suffix().compare("svg", Qt::CaseInsensitive) == 0) {
        auto renderer = std::make_shared<QSvgRenderer>(path);
        if (!renderer->isValid())
            return std::nullopt;
        image.m_svg = renderer;
        image.m_size = renderer->defaultSize();
        return image;
    }
    QImageReader reader(path);
    QImage raster = reader.read();
    if (raster.isNull())
        return std::nullopt;
    // "name@2x.png" holds two pixels per point, as the platform's image files do.
    const qreal scale = QFileInfo(path).completeBaseName().endsWith("@2x") ? 2.0 : 1.0;
    return fromImage(raster, scale);
}

Image Image::fromImage(const QImage& raster, qreal scale)
{
    Image image;
    image.m_raster = raster;
    // A scale of zero or less counts as 1, which also avoids a division by zero.
    image.m_size = QSizeF(raster.size()) / (scale > 0 ? scale : 1.0);
    return image;
}

Image Image::stretchable(int leftCapWidth, int topCapHeight) const
{
    Image copy = *this;
    copy.m_leftCap = std::max(0, leftCapWidth);
    copy.m_topCap = std::max(0, topCapHeight);
    return copy;
}

Image Image::tinted(const QColor& color) const
{
    Image copy = *this;
    copy.m_tint = color;
    return copy;
}

QImage Image::render(const QSize& pixels) const
{
    // At least one pixel each way, because a painter cannot work on an empty image.
    QImage out(pixels.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it has to be cleared before anything is blended onto
    // it.
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (m_svg)
        m_svg->render(&p, QRectF(QPointF(), QSizeF(out.size())));
    else
        p.drawImage(QRectF(QPointF(), QSizeF(out.size())), m_raster);
    if (m_tint) {
        // SourceIn keeps the alpha already drawn and replaces the colour, so soft edges stay soft
        // and empty areas stay empty.
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(out.rect(), *m_tint);
    }
    return out;
}

QPixmap Image::pixmap(const QSizeF& size, qreal devicePixelRatio) const
{
    QRectF target(QPointF(), size);
    QPixmap pixmap((size * devicePixelRatio).toSize().expandedTo(QSize(1, 1)));
    pixmap.fill(Qt::transparent);
    // Set before the painter is created, so that drawing is in points: 20 points at a ratio of 2
    // fill 40 pixels.
    pixmap.setDevicePixelRatio(devicePixelRatio);
    QPainter p(&pixmap);
    draw(p, target);
    return pixmap;
}

void Image::draw(QPainter& painter, const QRectF& target) const
{
    if (target.isEmpty())
        return;
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    if (m_leftCap == 0 && m_topCap == 0) {
        // Rendered at the target's size in device pixels, which keeps an SVG sharp when enlarged.
        painter.drawImage(target, render((target.size() * dpr).toSize()));
        return;
    }
    // Caps keep their size; the column after the left cap and the row after the top cap stretch.
    const QSizeF natural = m_size;
    const QImage source = render((natural * dpr).toSize());
    // Pixels per point as actually rendered. Rounding can move it off the device ratio: 15 points
    // at 1.25 are 18.75, so 19 pixels.
    const qreal sx = source.width() / natural.width();
    const qreal sy = source.height() / natural.height();
    // Splits one direction into pairs of start and length, in points. A cap of 12 in a total of 25
    // gives (0, 12), (12, 1) and (13, 12); a cap that leaves no room for the stretching point
    // gives one span.
    auto columns = [](qreal cap, qreal total) {
        if (cap <= 0 || cap + 1 > total)
            return std::vector<std::pair<qreal, qreal>>{{0, total}}; // scale the whole
        return std::vector<std::pair<qreal, qreal>>{{0, cap}, {cap, 1}, {cap + 1, total - cap - 1}};
    };
    const auto xs = columns(m_leftCap, natural.width());
    const auto ys = columns(m_topCap, natural.height());
    // Lays the same spans out over the target. With caps of 12 and 12, a width of 100 gives
    // lengths 12, 76 and 12. A width of 12 is less than the caps need, so they shrink by half to 6
    // and 6 and the middle gets 0.
    auto targetSpans = [](const std::vector<std::pair<qreal, qreal>>& spans, qreal origin, qreal want) {
        std::vector<std::pair<qreal, qreal>> out;
        if (spans.size() == 1) {
            out.push_back({origin, want});
            return out;
        }
        const qreal caps = std::min(spans[0].second + spans[2].second, want);
        const qreal ratio = spans[0].second + spans[2].second > 0 ? caps / (spans[0].second + spans[2].second) : 0;
        const qreal first = spans[0].second * ratio;
        const qreal last = spans[2].second * ratio;
        out.push_back({origin, first});
        out.push_back({origin + first, want - first - last});
        out.push_back({origin + want - last, last});
        return out;
    };
    const auto txs = targetSpans(xs, target.x(), target.width());
    const auto tys = targetSpans(ys, target.y(), target.height());
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Source and target spans have equal counts in each direction, so one index serves both; a
    // direction without a usable cap has a single span.
    for (size_t j = 0; j < ys.size(); ++j) {
        for (size_t i = 0; i < xs.size(); ++i) {
            QRectF from(xs[i].first * sx, ys[j].first * sy, xs[i].second * sx, ys[j].second * sy);
            QRectF to(txs[i].first, tys[j].first, txs[i].second, tys[j].second);
            // Skips pieces without area, such as the middle of a narrow target or the far side
            // when the cap reaches up to the last point.
            if (!to.isEmpty() && !from.isEmpty())
                painter.drawImage(to, source, from);
        }
    }
    painter.restore();
}

} // namespace kit
