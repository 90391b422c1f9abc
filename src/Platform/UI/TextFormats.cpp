/*
 * Turns attribute sets into Qt character formats and back, and puts images into a document as
 * resources and finds them again. A format carries native colours and font for drawing, plus the
 * index of its attribute set in a list shared by the whole process. Reading a format goes to that
 * list first and falls back to the native properties. Images take a similar path: the format holds
 * a name, and the document holds the picture under it.
 */
#include "Platform/UI/TextFormats.h"
#include "Platform/UI/TextViewAttributedString.h"
#include <QHash>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QUrl>
#include <QVariant>

namespace kit {

namespace {

// The view's own copy of each attribute set, so that attributes read back exactly as they were put in
// (a Display P3 colour stays one; a font keeps the name it was asked by).
constexpr int attributeSetProperty = QTextFormat::UserProperty + 1;

// Sets are only ever appended, so an index held by a format stays good. A reference into the list
// may not outlive the next append, which can move the elements.
std::vector<Attributes>& attributeSets()
{
    static std::vector<Attributes> sets;
    return sets;
}

// A text that tells attribute sets apart, for finding a set again quickly.
QString attributeSetKey(const Attributes& attributes)
{
    QString key;
    // Entries go in by their stored order, so the same attributes in another order make another
    // key and a second entry in the list.
    for (const auto& [name, value] : attributes) {
        key += QString::number(int(name)) + u':';
        if (const Color* color = std::get_if<Color>(&value))
            key += QStringLiteral("%1,%2,%3,%4,%5;").arg(int(color->space())).arg(color->red()).arg(color->green())
                       .arg(color->blue()).arg(color->alpha());
        else if (const Font* font = std::get_if<Font>(&value))
            key += font->name() + u',' + QString::number(font->pointSize()) + u';';
    }
    return key;
}

// Equal keys share one index, so their formats carry the same property value. The first new set
// gets 0, the next 1.
int attributeSetIndex(const Attributes& attributes)
{
    static QHash<QString, int> indexes;
    const QString key = attributeSetKey(attributes);
    if (auto found = indexes.constFind(key); found != indexes.cend())
        return found.value();
    auto& sets = attributeSets();
    sets.push_back(attributes);
    indexes.insert(key, int(sets.size() - 1));
    return int(sets.size() - 1);
}

} // namespace

QTextCharFormat formatFor(const Attributes& attributes)
{
    QTextCharFormat format;
    // Without a stored index, this plain format reads back through the fallback, which finds no
    // properties and returns an empty set.
    if (attributes.empty())
        return format;
    if (auto* value = findAttribute(attributes, AttributeKey::ForegroundColor))
        format.setForeground(std::get<Color>(*value).toQColor());
    if (auto* value = findAttribute(attributes, AttributeKey::BackgroundColor))
        format.setBackground(std::get<Color>(*value).toQColor());
    if (auto* value = findAttribute(attributes, AttributeKey::Font))
        format.setFont(std::get<Font>(*value).toQFont(), QTextCharFormat::FontPropertiesAll);
    format.setProperty(attributeSetProperty, attributeSetIndex(attributes));
    return format;
}

Attributes attributesOf(const QTextCharFormat& format)
{
    if (format.hasProperty(attributeSetProperty)) {
        const int index = format.intProperty(attributeSetProperty);
        // An index outside the list falls through to the native properties below.
        if (index >= 0 && size_t(index) < attributeSets().size())
            return attributeSets()[size_t(index)];
    }
    Attributes attributes;
    const auto colorOf = [](const QBrush& brush) {
        const QColor c = brush.color().toRgb();
        return Color::srgb(c.redF(), c.greenF(), c.blueF(), c.alphaF());
    };
    if (format.hasProperty(QTextFormat::ForegroundBrush))
        attributes.emplace_back(AttributeKey::ForegroundColor, colorOf(format.foreground()));
    if (format.hasProperty(QTextFormat::BackgroundBrush))
        attributes.emplace_back(AttributeKey::BackgroundColor, colorOf(format.background()));
    if (format.hasProperty(QTextFormat::FontFamilies) || format.hasProperty(QTextFormat::FontPointSize)) {
        const QFont font = format.font();
        // When no font comes back for the name and size, the attribute is left out.
        if (auto named = Font::named(font.family(), font.pointSizeF()))
            attributes.emplace_back(AttributeKey::Font, *named);
    }
    return attributes;
}

void insertImage(QTextDocument* document, QTextCursor& cursor, const QImage& image)
{
    static int number = 0;
    // The counter is shared by all documents, so each insertion gets a new name, even for the same
    // picture: kit-image:1, then kit-image:2.
    const QUrl name(QStringLiteral("kit-image:%1").arg(++number));
    // Registered before the insertion, so that the name already resolves when the new character is
    // laid out.
    document->addResource(QTextDocument::ImageResource, name, QVariant(image));
    QTextImageFormat format;
    format.setName(name.toString());
    cursor.insertImage(format);
}

QImage imageOf(const QTextDocument* document, const QTextFormat& format)
{
    if (!format.isImageFormat())
        return {};
    // If the document has no image under that name, the conversion yields a null image.
    return document->resource(QTextDocument::ImageResource, QUrl(format.toImageFormat().name())).value<QImage>();
}

} // namespace kit
