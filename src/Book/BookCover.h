#pragma once
#include <QByteArray>
#include <QImage>
#include <optional>

// A book's cover as the book list shows it: the image drawn at its own size, centred, in a transparent
// 300 x 180 pixel frame (a larger image is cropped to its middle, a smaller one framed, nothing is
// scaled), shown at scale 3, so 100 x 60 points. Thread-safe: covers are made on workers.
namespace BookCover {

constexpr int pixelWidth = 300;
constexpr int pixelHeight = 180;
constexpr qreal scale = 3.0;

// None when the bytes are no image the platform decodes.
std::optional<QImage> fromBytes(const QByteArray& bytes);

} // namespace BookCover
