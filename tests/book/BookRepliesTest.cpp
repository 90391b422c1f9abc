// Replies of the tutorial service read into books and pages: what fails as a whole, what leaves a
// single field absent.
#include "Book/BookReplies.h"

#include <gtest/gtest.h>

using namespace BookReplies;

// Both parsers get the same bodies. None of them holds a "book" object, which parseBookPages needs
// as well, so the reason noted beside a body decides the outcome for parseBookList. The later test
// on the book object covers the pages parser's own conditions.
TEST(BookReplies, ListRepliesThatGiveNothing)
{
    // "ret" has to be the string "0": the number 0, the string "1" and a missing key are all
    // refused. A single element of "data" that is no object refuses the whole list, unlike a wrong
    // field inside an element, which costs just that field.
    const char* const refused[] = {
        "<html><body><h1>502 Bad Gateway</h1></body></html>",        // an HTML error page
        "{\"ret\": \"0\", \"data\": [",                               // malformed JSON
        "[{\"ret\": \"0\"}]",                                          // no object at the top
        "{\"ret\": 0, \"data\": []}",                                  // "ret" as a number
        "{\"data\": []}",                                              // no "ret"
        "{\"ret\": \"1\", \"data\": [{\"bookId\": 1}]}",               // "ret" other than "0"
        "{\"ret\": \"0\"}",                                            // no "data"
        "{\"ret\": \"0\", \"data\": {\"bookId\": 1}}",                 // "data" no array
        "{\"ret\": \"0\", \"data\": [{\"bookId\": 1}, 2]}",            // one element no object
        "",
    };
    for (const char* body : refused) {
        // Names the body in a failure message, since the expectations share the same two lines for
        // all bodies.
        SCOPED_TRACE(body);
        EXPECT_FALSE(parseBookList(QByteArray(body)).has_value());
        EXPECT_FALSE(parseBookPages(QByteArray(body)).has_value());
    }
}

// An empty list and no list are different results: a valid reply without books has a value of size
// 0, while a refused reply has no value. The unknown key "extra" does no harm.
TEST(BookReplies, EmptyDataIsAnEmptyList)
{
    const auto books = parseBookList(R"({"ret": "0", "data": [], "extra": true})");
    ASSERT_TRUE(books.has_value());
    EXPECT_TRUE(books->isEmpty());
}

TEST(BookReplies, MistypedFieldsAreLeftAbsentAndTheBookStays)
{
    // In a raw string the \n of "two\nlines" stays a backslash and an n, so it is the JSON parser
    // that turns it into the line break expected below.
    const auto books = parseBookList(R"({"ret": "0", "data": [
        {"bookId": 7, "bookName": "Seven", "bookDesc": "two\nlines", "image": "http://h/c.png", "more": 1},
        {"bookId": "8", "bookName": 8, "bookDesc": null, "image": ["x"]},
        {"bookId": 9.5},
        {"bookId": 10.0},
        {"bookId": -3},
        {"bookId": 1e30},
        {}
    ]})");
    ASSERT_TRUE(books.has_value());
    // Seven elements in, seven books out: even {} keeps its place, so the indexes below follow the
    // order of the reply.
    ASSERT_EQ(books->size(), 7);
    const Book& seven = *books->at(0);
    EXPECT_EQ(seven.bookId, 7);
    EXPECT_EQ(seven.bookName, QStringLiteral("Seven"));
    EXPECT_EQ(seven.bookDesc, QStringLiteral("two\nlines"));
    EXPECT_EQ(seven.image, QStringLiteral("http://h/c.png"));
    EXPECT_FALSE(seven.codePath.has_value()); // not part of the book list

    const Book& mistyped = *books->at(1);
    // The string "8" is not converted to the number 8.
    EXPECT_FALSE(mistyped.bookId.has_value());
    EXPECT_FALSE(mistyped.bookName.has_value());
    EXPECT_FALSE(mistyped.bookDesc.has_value());
    EXPECT_FALSE(mistyped.image.has_value());

    EXPECT_FALSE(books->at(2)->bookId.has_value());
    // A number counts as an integer by its value, not its spelling: 10.0 gives 10, while 9.5 above
    // is left absent.
    EXPECT_EQ(books->at(3)->bookId, 10);
    EXPECT_EQ(books->at(4)->bookId, -3);
    // 1e30 has no fraction but lies far above the largest 64-bit integer, about 9.2e18, so it is
    // left absent rather than cut to some other id.
    EXPECT_FALSE(books->at(5)->bookId.has_value());
    EXPECT_FALSE(books->at(6)->bookName.has_value());
}

TEST(BookReplies, PagesReplyGivesTheBookAndItsItemsInOrder)
{
    const auto pages = parseBookPages(R"({"ret": "0",
        "book": {"bookId": 4, "bookName": "Four", "bookDesc": "not read here", "codePath": "tutorial/four",
                 "codeUrl": "http://h/four.zip"},
        "data": [{"itemId": 1, "itemName": "Part one", "isDir": 1},
                 {"itemId": 2, "itemName": "Intro", "isDir": 0, "itemUrl": "http://h/1.md"},
                 {"itemName": 5, "isDir": "1", "itemUrl": 3}]})");
    ASSERT_TRUE(pages.has_value());
    EXPECT_EQ(pages->book->bookId, 4);
    EXPECT_EQ(pages->book->bookName, QStringLiteral("Four"));
    // The reply does carry a "bookDesc", yet the pages parser leaves the field absent; a
    // description comes from the book list.
    EXPECT_FALSE(pages->book->bookDesc.has_value());
    EXPECT_EQ(pages->book->codePath, QStringLiteral("tutorial/four"));
    EXPECT_EQ(pages->book->codeUrl, QStringLiteral("http://h/four.zip"));
    ASSERT_EQ(pages->items.size(), 3);
    EXPECT_TRUE(pages->items.at(0)->isHeading());
    EXPECT_EQ(pages->items.at(0)->itemName, QStringLiteral("Part one"));
    EXPECT_FALSE(pages->items.at(1)->isHeading());
    EXPECT_EQ(pages->items.at(1)->itemId, 2);
    EXPECT_EQ(pages->items.at(1)->itemUrl, QStringLiteral("http://h/1.md"));
    const BookItem& mistyped = *pages->items.at(2);
    // "isDir" is the string "1" here, and just the number 1 makes a heading. The item still stays
    // in the list as its third entry.
    EXPECT_FALSE(mistyped.isHeading());
    EXPECT_FALSE(mistyped.itemName.has_value());
    EXPECT_FALSE(mistyped.itemUrl.has_value());
}

// A wrong id costs a book in the list just its id, but here it refuses the whole reply. The last
// two bodies have a good book and fail on "data", missing in one and a string in the other.
TEST(BookReplies, PagesReplyNeedsABookObjectWithAnIntegerId)
{
    const char* const refused[] = {
        R"({"ret": "0", "data": []})",
        R"({"ret": "0", "book": [], "data": []})",
        R"({"ret": "0", "book": {"bookName": "no id"}, "data": []})",
        R"({"ret": "0", "book": {"bookId": "4"}, "data": []})",
        R"({"ret": "0", "book": {"bookId": 4}})",
        R"({"ret": "0", "book": {"bookId": 4}, "data": "pages"})",
    };
    for (const char* body : refused) {
        SCOPED_TRACE(body);
        EXPECT_FALSE(parseBookPages(QByteArray(body)).has_value());
    }
}

TEST(BookReplies, CodePathThatCouldLeaveItsFolderIsLeftAbsent)
{
    struct Case {
        const char* codePath;
        std::optional<QString> kept;
    };
    // Slashes at the end are dropped, so "a/b//" becomes "a/b", but an empty part in the middle,
    // as in "a//b", refuses the path. Dots count only when they make up a whole part: "c..d" is
    // kept, while "a/.." is refused although it would not climb above the start. "site-packages"
    // is refused as the first part, also after its slash is dropped.
    const Case cases[] = {
        {"basics", "basics"}, {"tutorial/basics", "tutorial/basics"}, {"a.b/c..d", "a.b/c..d"},
        {"x/", "x"}, {"a/b//", "a/b"},
        {"", std::nullopt}, {"/", std::nullopt}, {"/etc", std::nullopt}, {"..", std::nullopt},
        {".", std::nullopt}, {"a/../../b", std::nullopt}, {"a/./b", std::nullopt}, {"a/..", std::nullopt},
        {"a//b", std::nullopt}, {"site-packages", std::nullopt}, {"site-packages/x", std::nullopt},
        {"site-packages/", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.codePath);
        // The path is pasted into the JSON text unescaped, so a new case must not contain a quote
        // or a backslash.
        const QByteArray body = QByteArray(R"({"ret": "0", "book": {"bookId": 1, "codePath": ")") + c.codePath +
                                R"(", "codeUrl": "http://h/a.zip"}, "data": []})";
        const auto pages = parseBookPages(body);
        // A refused path does not refuse the reply: the book remains, with its "codeUrl" intact.
        ASSERT_TRUE(pages.has_value());
        EXPECT_EQ(pages->book->codePath, c.kept);
        EXPECT_EQ(pages->book->codeUrl, QStringLiteral("http://h/a.zip"));
    }
}
