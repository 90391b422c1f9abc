#pragma once
#include <QList>
#include <QString>
#include <memory>
#include <optional>

// One book of the tutorial service. Every field is absent unless the service's reply gave it with the
// right type. Made on the worker that read the reply, never changed afterwards, shared by the screens.
struct Book {
    std::optional<qint64> bookId;
    std::optional<QString> bookName;
    std::optional<QString> bookDesc;
    std::optional<QString> image;    // absolute address of the cover image
    std::optional<QString> codePath; // example-code folder, relative to the documents folder
    std::optional<QString> codeUrl;  // absolute address of the example-code zip archive
};

// One page or chapter heading of a book.
struct BookItem {
    std::optional<qint64> itemId;
    std::optional<QString> itemName;
    std::optional<qint64> isDir; // 1: a chapter heading, not a page
    std::optional<QString> itemUrl; // absolute address of the page's Markdown text

    bool isHeading() const { return isDir == 1; }
};

using BookRef = std::shared_ptr<const Book>;
using BookItemRef = std::shared_ptr<const BookItem>;

// A book's record with its pages and headings in reading order: the book pages reply.
struct BookPages {
    BookRef book;
    QList<BookItemRef> items;
};
