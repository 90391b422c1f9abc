/*
 * Runs the reader for one book. viewDidLoad builds the title button and Markdown view and requests
 * the book; applyPages stores the reply, picks the starting page and starts the code download.
 * doLoadPage then fetches a page's text on a worker and doLoadString shows it. Two positions are
 * kept: m_index is the page asked for, m_currentIndex the page whose text was last loaded, which
 * the chapter list marks and viewWillDisappear saves. Members are touched on the main queue, while
 * workers get copies.
 */
#include "Book/PyPageView.h"
#include "Platform/Foundation/FilePaths.h"

#include "Book/BookCodeFolder.h"
#include "Book/BookReplies.h"
#include "Book/BookRequest.h"
#include "Book/PyListView.h"
#include "Doc/CodeUtils.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/NavigationItem.h"
#include "Platform/UI/PresentationController.h"
#include "Platform/Web/MarkdownView.h"
#include "Tool/PresentCodeScreen.h"
#include "Tool/PyHistoryView.h"
#include "Tool/PyNavView.h"
#include "Util/DirInfo.h"
#include "Util/OpenFileFailAlert.h"
#include "Util/TutorialService.h"
#include "Util/Utf8File.h"

#include <QFileInfo>

namespace {

// The page's text, or the empty text when it cannot be had. Runs on a worker.
QString readPageText(const std::optional<QString>& address)
{
    if (!address)
        return {};
    const QUrl url = TutorialService::downloadURL(*address);
    if (!url.isValid())
        return {};
    const std::optional<QByteArray> bytes = kit::readURL(url, TutorialService::maxReplyBytes);
    // Bytes that do not decode as UTF-8 also give the empty text. The caller still loads it, so a
    // failed page shows blank and not the previous page's text under a new title.
    return bytes ? decodeUtf8(*bytes).value_or(QString()) : QString();
}

} // namespace

// The chapter list is made once with the reader as its parent and is reused by every doDir.
PyPageView::PyPageView(QObject* parent)
    : kit::ViewController(parent), m_docPath(kit::FileManager::documentsPath()), m_listView(new PyListView(this))
{
}

PyPageView::~PyPageView() = default;

QString PyPageView::resumeKey(qint64 bookId)
{
    // Book 12 is kept under "book_currentBookKey12", so each book has its own position.
    return currentBookKey + QString::number(bookId);
}

void PyPageView::viewDidLoad()
{
    if (std::optional<kit::Image> image = kit::Image::named(QStringLiteral("book_dirs"))) {
        m_chapterItem = new kit::BarButtonItem(*image, kit::BarButtonItem::Style::Plain,
                                               [this](kit::BarButtonItem* sender) { doDir(sender); });
        navigationItem()->setRightBarButtonItems({m_chapterItem});
    }

    m_titleButton = new kit::Button(kit::Button::Type::System);
    m_titleButton->setTitle(title());
    m_titleButton->sizeToFit();
    connect(m_titleButton, &kit::Button::clicked, this, [this] { doModelInfo(m_titleButton); });
    navigationItem()->setTitleView(m_titleButton);

    m_markView = new kit::MarkdownView(view());
    m_markView->setGeometry(view()->rect());
    m_markView->show();
    // The reply comes back through the main queue, after this method has returned, so the link
    // handler set below is in place before the first page is shown.
    doLoadData();
    QPointer<PyPageView> self(this);
    m_markView->setLinkTapHandler([self](const QUrl& url) { return self ? self->linkTapped(url) : false; });
}

void PyPageView::viewDidLayoutSubviews()
{
    // The Markdown view is placed by hand, so it has to be given the new size at each layout pass.
    if (m_markView)
        m_markView->setGeometry(view()->rect());
}

void PyPageView::viewWillDisappear(bool animated)
{
    kit::ViewController::viewWillDisappear(animated);
    // Saves the page that was loaded, not the one asked for: with page 3 on screen and page 4
    // still on its way, 3 is stored. If no book was loaded, nothing is written and an earlier
    // position survives.
    if (m_book && m_book->bookId)
        kit::UserDefaults::standard().setInteger(m_currentIndex, resumeKey(*m_book->bookId));
}

void PyPageView::doLoadData()
{
    // Uses the id given by setMBookId, which therefore has to be set before the view loads.
    runBookRequest<BookPages>(
        this, TutorialService::bookPagesURL(TutorialService::userId, m_bookId), TutorialService::maxReplyBytes,
        [](const QByteArray& body) { return BookReplies::parseBookPages(body); },
        [this](BookPages pages) { applyPages(std::move(pages)); });
}

void PyPageView::applyPages(BookPages pages)
{
    m_book = std::move(pages.book);
    m_dataset = std::move(pages.items);
    // A stored position is used once: it is cleared as it is read.
    const QString key = resumeKey(*m_book->bookId);
    // A stored 0 and no stored position are treated alike: the start stays at m_index, which is 0
    // when the reader is new.
    const qint64 stored = kit::UserDefaults::standard().integerForKey(key);
    qint64 start = m_index;
    if (stored > 0) {
        kit::UserDefaults::standard().setInteger(0, key);
        start = stored;
    }
    // The stored position may come from a longer version of the book. If 9 is stored and there are
    // now 6 pages, doLoadPage falls back to page 0.
    doLoadPage(start);
    doZipFile();
}

void PyPageView::doLoadPage(qint64 index)
{
    if (m_dataset.isEmpty())
        return;
    // Valid positions run from 0 to size - 1. The empty list has returned above, so 0 exists here.
    m_index = index >= 0 && index < m_dataset.size() ? index : 0;
    const BookItemRef page = m_dataset.at(m_index);
    // The title changes at once, ahead of the text, which arrives later from the worker.
    if (m_titleButton) {
        m_titleButton->setTitle(page->itemName.value_or(QString()) + QStringLiteral(" \u25BE"));
        m_titleButton->sizeToFit();
    }
    QPointer<PyPageView> self(this);
    // The index and address are copied into the job, so the worker reads no member of the reader.
    // `self` is dereferenced only back on the main queue, where the index is compared with the
    // page wanted by then.
    kit::Dispatch::globalQueue(kit::QoS::Default).async([self, index = m_index, address = page->itemUrl] {
        const QString text = readPageText(address);
        kit::Dispatch::mainQueue().async([self, index, text] {
            // The text of a page left before it came would show under the title of the page turned to.
            if (self && self->m_index == index)
                self->doLoadString(text);
        });
    });
}

void PyPageView::doLoadString(const QString& markdown)
{
    if (!m_markView)
        return;
    QPointer<PyPageView> self(this);
    // m_currentIndex moves in the load's callback and not in doLoadPage, so a page whose text has
    // not been loaded is neither saved nor marked in the chapter list.
    m_markView->load(markdown, [self] {
        if (self)
            self->m_currentIndex = self->m_index;
    });
}

void PyPageView::doZipFile()
{
    // The path says where the code goes and the URL where it comes from; without both there is
    // nothing to install.
    if (!m_book || !m_book->codePath || !m_book->codeUrl)
        return;
    const QString folder = BookCodeFolder::codeFolder(m_docPath, *m_book->codePath);
    const std::optional<QString> archive = BookCodeFolder::archiveFile(folder, *m_book->codeUrl);
    // The archive file kept beside the code folder marks the book's code as present; a folder of that
    // name that no book download made is left alone.
    if (!archive || kit::itemExists(*archive) || !BookCodeFolder::mayFill(folder))
        return;
    const QUrl url = TutorialService::downloadURL(*m_book->codeUrl);
    if (!url.isValid())
        return;
    // The job holds only copies and no pointer to the reader, so it goes on after the reader is
    // closed. When the download fails nothing is installed, and the next time the book loads it is
    // tried again.
    kit::Dispatch::globalQueue(kit::QoS::Default).async([url, archive = *archive, folder] {
        if (const std::optional<QByteArray> bytes = kit::readURL(url))
            BookCodeFolder::installArchive(*bytes, archive, folder);
    });
}

bool PyPageView::linkTapped(const QUrl& url)
{
    // The page never navigates by itself: every answer is "do not follow".
    if (!m_markView || !m_book || !m_book->codePath)
        return false;
    const QString folder = BookCodeFolder::codeFolder(m_docPath, *m_book->codePath);
    // The link is resolved against the page's base URL and the book's code folder; a link that
    // gives no file there is ignored.
    const std::optional<QString> file = BookCodeFolder::fileForLink(url, m_markView->baseURL(), folder);
    if (!file)
        return false;
    DirInfo dir;
    dir.path = *file;
    // The name is decoded for display: "my%20demo.py" becomes "my demo.py", and its suffix "py".
    dir.name = url.fileName(QUrl::FullyDecoded);
    dir.pathEx = QFileInfo(dir.name).suffix();
    dir.iSize = 0;
    // The web preview gets the first chance. Only when it declines the file is it opened as text
    // in a code screen.
    if (!CodeUtils::shard().openWebView(this, dir))
        doOpenFile(*file, dir.name);
    return false;
}

void PyPageView::doOpenFile(const QString& path, const QString& title)
{
    if (!kit::itemExists(path))
        return;
    const std::optional<QString> text = readUtf8File(path);
    // The text is read before anything is presented, so a file that fails leaves the reader in
    // place with just the alert over it.
    if (!text) {
        showOpenFileFailAlert(this, QStringLiteral("打开文件失败!"));
        return;
    }
    presentCodeScreen(this, path, title, *text);
}

void PyPageView::doDir(kit::BarButtonItem* sender)
{
    // The list keeps its values between showings, so they are handed over afresh each time. It
    // gets m_currentIndex and so marks the page last loaded, even while another is on its way.
    m_listView->setPageView(this);
    m_listView->setDataset(m_dataset);
    m_listView->setMIndex(m_currentIndex);
    auto* container = new PyNavView(m_listView);
    m_listView->setTitle(m_book ? m_book->bookName.value_or(QString()) : QString());
    container->setModalPresentationStyle(kit::ModalPresentationStyle::Popover);
    // No delegate: in a compact window the list covers the window (it has its own close button).
    if (sender)
        container->popoverPresentationController()->setBarButtonItem(sender);
    present(container, true);
}

void PyPageView::doModelInfo(kit::Button* sender)
{
    // Made new at every tap, unlike the chapter list, and shown as a popover from the title
    // button.
    auto* list = new PyHistoryView(kit::TableView::Style::Plain);
    list->setPageView(this);
    PyNavView::presentPopover(this, list, sender);
}
