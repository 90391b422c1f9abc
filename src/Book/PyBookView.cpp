/*
 * Shows the tutorial service's books as table rows and opens the reader for the one tapped. Each
 * appearance requests the list on a worker; the result replaces m_dataset on the main queue and
 * reloads the table, which asks cellForRow for its rows. A cover comes from m_dictionary when it
 * is there, else fetchCover loads it while the placeholder stands in. Because cells are reused,
 * each carries the cover address of its present book, and a late cover is compared with it before
 * it is shown.
 */
#include "Book/PyBookView.h"

#include "Book/BookCover.h"
#include "Book/BookReplies.h"
#include "Book/BookRequest.h"
#include "Book/PyPageView.h"
#include "Extensions/FirstCustomTableCell.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/NavigationBar.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/NavigationItem.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/ViewControllerFactory.h"
#include "Util/TutorialService.h"

#include <QPointer>

namespace {

// Names the dynamic property that ties a cell to the cover it waits for; cellForRow writes it and
// fetchCover's callback reads it.
const char* const coverAddressProperty = "coverAddress";

// Changes size and weight on a copy of the label's present font, so the family stays as it was.
// The qualified call picks QLabel's own setFont.
void setFont(kit::Label* label, double pointSize, bool bold)
{
    QFont font = label->font();
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    label->QLabel::setFont(font);
}

// The description with the whole text's lines spaced at `lineHeight` times their height.
QString spacedDescription(const QString& text, qreal lineHeight)
{
    // Escaping comes before the line breaks are put in; the other way round the <br> tags would be
    // escaped and shown as text. The label reads rich text, so a raw "<" in a description would
    // otherwise count as markup.
    QString escaped = text.toHtmlEscaped();
    escaped.replace(u'\n', QStringLiteral("<br>"));
    // A factor of 1.4 gives "line-height:140%". The description goes in last, so a "%1" inside it
    // is not taken for a placeholder.
    return QStringLiteral("<p style=\"line-height:%1%\">%2</p>").arg(qRound(lineHeight * 100)).arg(escaped);
}

} // namespace

PyBookView::PyBookView(QObject* parent) : kit::TableViewController(kit::TableView::Style::Plain, parent) {}

void PyBookView::registerClass()
{
    // The factory makes a new controller without a parent at each call.
    kit::ViewControllerFactory::registerClass(QStringLiteral("PyBookView"), [] { return new PyBookView; });
}

void PyBookView::viewDidLoad()
{
    // Screens pushed from here show only the back arrow.
    navigationItem()->setBackBarButtonItem(new kit::BarButtonItem(QString(), kit::BarButtonItem::Style::Done));
    tableView()->setTableFooterView(new QWidget);
    tableView()->tableFooterView()->resize(0, 0);
    // No line under the bar. (Its background image for a bar at the bottom of the screen has no
    // counterpart on a bar at the top.)
    if (kit::NavigationController* navigation = navigationController())
        navigation->navigationBar()->setShadowHidden(true);
}

void PyBookView::viewWillAppear(bool animated)
{
    kit::TableViewController::viewWillAppear(animated);
    // A failed request does not reach the second lambda, so the books already listed stay. That
    // lambda may use `this` because runBookRequest checks the context on the main queue just
    // before calling it.
    runBookRequest<QList<BookRef>>(
        this, TutorialService::bookListURL(), TutorialService::maxReplyBytes,
        [](const QByteArray& body) { return BookReplies::parseBookList(body); },
        [this](QList<BookRef> books) {
            // The list and the table change in the same main-queue step, so the rows match
            // m_dataset when the table asks for them.
            m_dataset = std::move(books);
            tableView()->reloadData();
        });
}

int PyBookView::numberOfRows(kit::TableView*, int)
{
    return int(m_dataset.size());
}

int PyBookView::heightForRow(kit::TableView*, const kit::IndexPath&)
{
    return rowHeight;
}

int PyBookView::heightForHeader(kit::TableView*, int)
{
    return sectionSpacing;
}

int PyBookView::heightForFooter(kit::TableView*, int)
{
    return sectionSpacing;
}

kit::TableViewCell* PyBookView::cellForRow(kit::TableView* table, const kit::IndexPath& row)
{
    kit::TableViewCell* cell = table->dequeueReusableCell(cellIdentifier);
    // Only what is the same for every book is set here, once per cell. Whatever depends on the
    // book has to be set below on every call, or a reused cell would show its former book's data.
    if (!cell) {
        cell = new FirstCustomTableCell(kit::TableViewCell::Style::Subtitle, cellIdentifier);
        setFont(cell->textLabel(), 16, true);
        // Titles come from the service; as plain text, any markup in them is shown literally.
        cell->textLabel()->setTextFormat(Qt::PlainText);
        setFont(cell->detailTextLabel(), 12, false);
        cell->detailTextLabel()->setTextColor(kit::Color::srgb(0.5, 0.5, 0.5));
        cell->detailTextLabel()->setTextFormat(Qt::RichText);
        cell->detailTextLabel()->setTextInteractionFlags(Qt::NoTextInteraction); // a tap selects the row
        cell->detailTextLabel()->setWordWrap(true);
        cell->detailTextLabel()->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        cell->setAccessoryType(kit::TableViewCell::AccessoryType::None);
        cell->setSelectionStyle(kit::TableViewCell::SelectionStyle::None);
    }
    const Book& book = *m_dataset.at(row.row);
    cell->textLabel()->setText(book.bookName.value_or(QString()));
    cell->detailTextLabel()->setText(book.bookDesc ? spacedDescription(*book.bookDesc, descriptionLineHeight) : QString());
    // Written before any fetch starts, since the fetch's callback compares against it. It is
    // overwritten for a book without an image too, so a late cover for the cell's former book no
    // longer matches.
    cell->setProperty(coverAddressProperty, book.image.value_or(QString()));
    // Puts the placeholder in first, which also removes the cover a reused cell still carries.
    showCover(cell, std::nullopt);
    if (book.image) {
        if (const auto cover = m_dictionary.constFind(*book.image); cover != m_dictionary.constEnd())
            showCover(cell, *cover);
        else
            fetchCover(cell, *book.image);
    }
    return cell;
}

// Without a cover the view shows the "book_icon" image. A new image view is made on each call and
// replaces the cell's accessory view.
void PyBookView::showCover(kit::TableViewCell* cell, const std::optional<kit::Image>& cover)
{
    auto* view = new kit::ImageView(cover ? cover : kit::Image::named(QStringLiteral("book_icon")));
    view->sizeToFit();
    cell->setAccessoryView(view);
}

void PyBookView::fetchCover(kit::TableViewCell* cell, const QString& address)
{
    // With no valid URL the row simply keeps the placeholder set by cellForRow.
    const QUrl url = TutorialService::downloadURL(address);
    if (!url.isValid())
        return;
    // The cell may be destroyed before the reply comes; the pointer then turns null. The cover is
    // stored in m_dictionary all the same, and the next row with this address finds it there. A
    // failed fetch stores nothing, so the next cellForRow for the book tries again.
    QPointer<kit::TableViewCell> target(cell);
    // The image is decoded and drawn on the worker too, so that no cover can hold the window.
    runBookRequest<QImage>(
        this, url, TutorialService::maxReplyBytes, [](const QByteArray& bytes) { return BookCover::fromBytes(bytes); },
        [this, target, address](QImage image) {
            const kit::Image cover = kit::Image::fromImage(image, BookCover::scale);
            m_dictionary.insert(address, cover);
            // A cell reused for another book meanwhile keeps that book's cover.
            if (target && target->property(coverAddressProperty).toString() == address)
                showCover(target, cover);
        });
}

void PyBookView::didSelectRow(kit::TableView*, const kit::IndexPath& row)
{
    if (row.row < 0 || row.row >= m_dataset.size())
        return;
    const BookRef book = m_dataset.at(row.row);
    kit::NavigationController* navigation = navigationController();
    // The id is what the reader loads by, so a book without one does not react to a tap.
    if (!book->bookId || !navigation)
        return;
    auto* reader = new PyPageView;
    reader->setHidesBottomBarWhenPushed(true);
    // Must come before the push: the reader requests its pages as soon as its view loads, using
    // this id.
    reader->setMBookId(*book->bookId);
    navigation->pushViewController(reader, true);
}
