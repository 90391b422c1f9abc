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

// `codePath` as a folder inside the documents folder, trailing slashes dropped; none when it is empty,
// absolute, has empty, "." or ".." components or a NUL, or lies in "site-packages", whose modules every
// script imports (the reader fills that folder with downloaded code).
std::optional<QString> normalisedCodePath(const QString& codePath);

} // namespace BookReplies
