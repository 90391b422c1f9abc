/*
 * Lists an open book's pages and headings and sends the chosen page back to the reader. The reader
 * sets the page view, dataset and index before each presentation; those setters only store, so
 * viewWillAppear reloads the table and scrolls to the current row. A tap first dismisses the list
 * and then calls the reader's doLoadPage from the completion.
 */
#include "Book/PyListView.h"

#include "Book/PyPageView.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/NavigationItem.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"

namespace {

// Channels are fractions from 0 to 1. The divisor is written 255.0 because 248 / 255 in integers
// would be 0.
const kit::Color headingBackground = kit::Color::srgb(248 / 255.0, 249 / 255.0, 250 / 255.0);
const kit::Color darkText = kit::Color::black();
const kit::Color orange = kit::Color::srgb(1.0, 0.5, 0.0);

} // namespace

PyListView::PyListView(QObject* parent) : kit::TableViewController(kit::TableView::Style::Plain, parent) {}

void PyListView::viewDidLoad()
{
    tableView()->setSeparatorInset(QMargins(15, 0, 15, 0));
    tableView()->setSeparatorColor(kit::Color::srgb(216 / 255.0, 217 / 255.0, 218 / 255.0));
    if (std::optional<kit::Image> image = kit::Image::named(QStringLiteral("book_down"))) {
        navigationItem()->setRightBarButtonItem(
            new kit::BarButtonItem(*image, kit::BarButtonItem::Style::Plain, [this](kit::BarButtonItem*) { doDown(); }));
    }
    // Made once: the title view keeps the title of the first showing.
    auto* titleButton = new kit::Button(kit::Button::Type::System);
    titleButton->setTitle(title());
    titleButton->sizeToFit();
    navigationItem()->setTitleView(titleButton);
    tableView()->setTableFooterView(new QWidget);
    tableView()->tableFooterView()->resize(0, 0);
}

void PyListView::viewWillAppear(bool animated)
{
    kit::TableViewController::viewWillAppear(animated);
    // The same controller is shown repeatedly, so the table may still hold the rows of an earlier
    // showing. The reload has to come before the scroll, which needs the present rows.
    tableView()->reloadData();
    // The index comes from outside and may not fit the dataset; with an empty list there is no row
    // to scroll to.
    if (m_index >= 0 && m_index < m_dataset.size())
        tableView()->scrollToRow({0, int(m_index)}, kit::TableView::ScrollPosition::Middle, false);
}

void PyListView::doDown()
{
    dismiss(true);
}

int PyListView::numberOfRows(kit::TableView*, int)
{
    return int(m_dataset.size());
}

int PyListView::heightForRow(kit::TableView*, const kit::IndexPath&)
{
    return rowHeight;
}

kit::TableViewCell* PyListView::cellForRow(kit::TableView* table, const kit::IndexPath& row)
{
    kit::TableViewCell* cell = table->dequeueReusableCell(cellIdentifier);
    if (!cell) {
        cell = new kit::TableViewCell(kit::TableViewCell::Style::Default, cellIdentifier);
        QFont font = cell->textLabel()->font();
        font.setPointSizeF(13);
        cell->textLabel()->QLabel::setFont(font);
        cell->textLabel()->setTextFormat(Qt::PlainText);
        cell->setAccessoryType(kit::TableViewCell::AccessoryType::None);
    }
    const BookItem& item = *m_dataset.at(row.row);
    cell->textLabel()->setText(item.itemName.value_or(QString()));
    // Both branches set the same three properties. If one left any out, a cell reused from a
    // heading would keep its grey background, or one reused from a page its icon.
    if (item.isHeading()) {
        cell->setBackgroundColor(headingBackground);
        cell->imageView()->setImage(std::nullopt);
        cell->setSelectionStyle(kit::TableViewCell::SelectionStyle::None);
    } else {
        cell->setBackgroundColor(kit::Color::white());
        cell->imageView()->setImage(kit::Image::named(QStringLiteral("book_unlock")));
        cell->setSelectionStyle(kit::TableViewCell::SelectionStyle::Default);
    }
    // Decided on each call, so a reused cell loses the orange. With m_index 4, row 4 is orange and
    // the others are black.
    cell->textLabel()->setTextColor(row.row == m_index ? orange : darkText);
    return cell;
}

void PyListView::didSelectRow(kit::TableView*, const kit::IndexPath& row)
{
    // Row numbers are positions in m_dataset, and the reader's dataset is the same list, so the
    // index can be handed over unchanged.
    if (row.row < 0 || row.row >= m_dataset.size() || m_dataset.at(row.row)->isHeading())
        return;
    // The completion works from these local copies and not from `this`, so it does not depend on
    // the list still being there. The guarded pointer turns null if the reader is gone.
    QPointer<PyPageView> page = m_pageView;
    const int index = row.row;
    dismiss(false, [page, index] {
        if (page)
            page->doLoadPage(index);
    });
}
