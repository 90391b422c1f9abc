#pragma once
#include "Platform/UI/TextAttributes.h"
#include <QImage>
#include <QTextCharFormat>

class QTextCursor;
class QTextDocument;

namespace kit {

// The character format that shows a set of attributes; the set itself is kept beside it, so that
// attributesOf gives back exactly what was put in (a Display P3 colour stays one; a font keeps the
// name it was asked by).
QTextCharFormat formatFor(const Attributes& attributes);
// The attributes of a stored format: the set it was made from, or what a foreign format shows.
Attributes attributesOf(const QTextCharFormat& format);

// Inserts an image at the cursor as one object character of its own, stored as a resource of the
// document.
void insertImage(QTextDocument* document, QTextCursor& cursor, const QImage& image);
// The image of an image format; a null image for any other format.
QImage imageOf(const QTextDocument* document, const QTextFormat& format);

} // namespace kit
