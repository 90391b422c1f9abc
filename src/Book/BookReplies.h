#pragma once
#include "Book/Book.h"

#include <QByteArray>

// The tutorial service's JSON replies read into records. A reply that is not a JSON object, lacks a
// "ret" text, or whose parts are mistyped gives nothing; so does a "ret" other than "0". Mistyped
// fields inside a book or page leave only that field absent.
namespace BookReplies {

// The book list: "data" is an array of book objects (an empty one is a valid, empty list).
std::optional<QList<BookRef>> parseBookList(const QByteArray& body);

// A book's pages: "book" is an object with an integer "bookId", "data" an array of page objects.
std::optional<BookPages> parseBookPages(const QByteArray& body);

// Whether `codePath` may name a folder inside the documents folder: not empty, not absolute, and
// without "." or ".." components (the reader empties and refills that folder).
bool isSafeCodePath(const QString& codePath);

} // namespace BookReplies
