#pragma once
#include "Book/Book.h"
#include "Platform/UI/ViewController.h"

#include <QList>
#include <QPointer>
#include <QString>

class PyListView;

namespace kit {
class BarButtonItem;
class Button;
class MarkdownView;
} // namespace kit

// One tutorial book, page by page. It loads the book's record and pages from the tutorial service,
// resumes at the page where this book was last left, shows each page's Markdown text, fetches and
// unpacks the book's example code into the documents folder once, and opens the example files a page
// links to in a code screen (or the web preview). Its title button opens the recent code screens, its
// chapter button the chapter list.
class PyPageView : public kit::ViewController {
    Q_OBJECT
public:
    explicit PyPageView(QObject* parent = nullptr);
    ~PyPageView() override;

    kit::MarkdownView* markView() const { return m_markView; }
    PyListView* listView() const { return m_listView; }
    qint64 mBookId() const { return m_bookId; }
    // The book to show; set before the view loads.
    void setMBookId(qint64 bookId) { m_bookId = bookId; }
    qint64 mIndex() const { return m_index; }
    qint64 currentIndex() const { return m_currentIndex; }
    kit::Button* titleButton() const { return m_titleButton; }
    kit::BarButtonItem* chapterBarButtonItem() const { return m_chapterItem; }
    BookRef bookobj() const { return m_book; }
    QList<BookItemRef> dataset() const { return m_dataset; }
    QString docPath() const { return m_docPath; }

    // The user-defaults key under which the page last shown of a book is kept, for the loaded book.
    static QString resumeKey(qint64 bookId);
    static inline const QString currentBookKey = QStringLiteral("book_currentBookKey");

    // Opens the file in its code screen (reused when open), presented over this reader; a file that
    // cannot be read as UTF-8 text shows an alert. Nothing happens when nothing is at the path.
    void doOpenFile(const QString& path, const QString& title);
    void doDir(kit::BarButtonItem* sender);
    void doLoadData();
    // Shows the page at `index` (the first one when there is no such page).
    void doLoadPage(qint64 index);
    void doZipFile();
    void doLoadString(const QString& markdown);
    void doModelInfo(kit::Button* sender);

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void viewWillDisappear(bool animated) override;

private:
    void applyPages(BookPages pages);
    bool linkTapped(const QUrl& url);

    QString m_docPath;
    kit::MarkdownView* m_markView = nullptr;
    PyListView* m_listView;
    qint64 m_bookId = 0;
    qint64 m_index = 0;
    qint64 m_currentIndex = 0;
    kit::Button* m_titleButton = nullptr;
    kit::BarButtonItem* m_chapterItem = nullptr;
    BookRef m_book;
    QList<BookItemRef> m_dataset;
};
