/*
 * Turns the tutorial service's JSON bytes into shared Book and BookItem records, or into nothing
 * when the reply as a whole cannot be used. Both parsers go the same way: successfulReply checks
 * the envelope, objectArray checks "data", and integerField and textField then fill each record.
 * Damage to the envelope or the list discards the reply, while a bad field only leaves that field
 * empty. The functions keep no state between calls, and runBookRequest calls the parsers on a
 * worker.
 */
#include "Book/BookReplies.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <limits>

namespace BookReplies {
namespace {

std::optional<qint64> integerField(const QJsonObject& object, const char* key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    // JSON numbers have the one type Double in Qt, whole ones included, so this drops null,
    // missing keys and numbers written as text such as "7".
    if (!value.isDouble())
        return std::nullopt;
    // A number counts only when it is a whole number that fits: 7 and 7.0, not 7.5 or 1e30.
    constexpr qint64 notWhole = std::numeric_limits<qint64>::min();
    const qint64 whole = value.toInteger(notWhole);
    if (whole == notWhole && value.toDouble() != double(notWhole))
        return std::nullopt;
    return whole;
}

std::optional<QString> textField(const QJsonObject& object, const char* key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    // An empty text still counts as present; null, numbers and a missing key do not.
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

// The top-level object when "ret" is the text "0"; nothing otherwise.
std::optional<QJsonObject> successfulReply(const QByteArray& body)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject reply = document.object();
    const QJsonValue ret = reply.value(QLatin1String("ret"));
    // A missing "ret" reads as an undefined value, which fails isString, and a numeric 0 fails it
    // too.
    if (!ret.isString() || ret.toString() != QLatin1String("0"))
        return std::nullopt;
    return reply;
}

// "data" as a list of objects; nothing when it is missing, no array, or holds anything else.
std::optional<QList<QJsonObject>> objectArray(const QJsonObject& reply, const char* key)
{
    const QJsonValue value = reply.value(QLatin1String(key));
    if (!value.isArray())
        return std::nullopt;
    QList<QJsonObject> objects;
    for (const QJsonValue& element : value.toArray()) {
        // One wrong element refuses the whole list. Leaving it out would shift the entries after
        // it, and pages are addressed by their position.
        if (!element.isObject())
            return std::nullopt;
        objects.append(element.toObject());
    }
    return objects;
}

} // namespace

std::optional<QString> normalisedCodePath(const QString& codePath)
{
    QString path = codePath;
    // "demo/src//" becomes "demo/src". A path made of slashes alone becomes empty and is refused
    // below.
    while (path.endsWith(u'/'))
        path.chop(1);
    if (path.isEmpty() || path.startsWith(u'/') || path.contains(QChar(0)))
        return std::nullopt;
    // The components are views into `path`, so it must stay unchanged while they are in use. Inner
    // double slashes show up as empty components: "a//b" splits into "a", "" and "b" and is
    // refused.
    const QList<QStringView> components = QStringView(path).split(u'/');
    // Just the first component counts here: "site-packages/x" is refused, "demo/site-packages"
    // passes.
    if (components.first() == u"site-packages")
        return std::nullopt;
    for (const QStringView component : components) {
        if (component.isEmpty() || component == u"." || component == u"..")
            return std::nullopt;
    }
    return path;
}

std::optional<QList<BookRef>> parseBookList(const QByteArray& body)
{
    const std::optional<QJsonObject> reply = successfulReply(body);
    if (!reply)
        return std::nullopt;
    const std::optional<QList<QJsonObject>> data = objectArray(*reply, "data");
    if (!data)
        return std::nullopt;
    QList<BookRef> books;
    books.reserve(data->size());
    for (const QJsonObject& object : *data) {
        auto book = std::make_shared<Book>();
        // A book without a usable id stays in the list; PyBookView shows its row but does not open
        // it.
        book->bookId = integerField(object, "bookId");
        book->bookName = textField(object, "bookName");
        book->bookDesc = textField(object, "bookDesc");
        book->image = textField(object, "image");
        books.append(std::move(book));
    }
    return books;
}

std::optional<BookPages> parseBookPages(const QByteArray& body)
{
    const std::optional<QJsonObject> reply = successfulReply(body);
    if (!reply || !reply->value(QLatin1String("book")).isObject())
        return std::nullopt;
    const std::optional<QList<QJsonObject>> data = objectArray(*reply, "data");
    if (!data)
        return std::nullopt;
    const QJsonObject object = reply->value(QLatin1String("book")).toObject();
    auto book = std::make_shared<Book>();
    // applyPages reads this id without checking it, so a reply without one has to end here.
    book->bookId = integerField(object, "bookId");
    if (!book->bookId) // the reader keys its resume position by the id
        return std::nullopt;
    book->bookName = textField(object, "bookName");
    // A refused path leaves codePath absent, and the reader then neither downloads example code
    // nor opens links for the book.
    if (const std::optional<QString> codePath = textField(object, "codePath"))
        book->codePath = normalisedCodePath(*codePath);
    book->codeUrl = textField(object, "codeUrl");

    BookPages pages{std::move(book), {}};
    pages.items.reserve(data->size());
    for (const QJsonObject& entry : *data) {
        auto item = std::make_shared<BookItem>();
        item->itemId = integerField(entry, "itemId");
        item->itemName = textField(entry, "itemName");
        item->isDir = integerField(entry, "isDir");
        item->itemUrl = textField(entry, "itemUrl");
        pages.items.append(std::move(item));
    }
    return pages;
}

} // namespace BookReplies
