#include "Tool/PyToolDocView.h"

#include "Platform/Foundation/FileManager.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"
#include "Tool/PyToolView.h"
#include "Util/FileDocUtils.h"

PyToolDocView::PyToolDocView(kit::TableView::Style style, QObject* parent)
    : kit::TableViewController(style, parent), m_docPath(kit::FileManager::documentsPath())
{
}

void PyToolDocView::viewDidLoad()
{
    tableView()->setTableFooterView(new QWidget);
    m_dataset = FileDocUtils::getDir(m_docPath);
}

int PyToolDocView::numberOfRows(kit::TableView*, int)
{
    return int(m_dataset.size());
}

int PyToolDocView::heightForRow(kit::TableView*, const kit::IndexPath&)
{
    return rowHeight;
}

kit::TableViewCell* PyToolDocView::cellForRow(kit::TableView* table, const kit::IndexPath& row)
{
    kit::TableViewCell* cell = table->dequeueReusableCell(cellIdentifier);
    if (!cell) {
        cell = new kit::TableViewCell(kit::TableViewCell::Style::Subtitle, cellIdentifier);
        QFont textFont = cell->textLabel()->font();
        textFont.setPointSizeF(15);
        cell->textLabel()->QLabel::setFont(textFont);
        cell->textLabel()->setTextFormat(Qt::PlainText);
        QFont detailFont = cell->detailTextLabel()->font();
        detailFont.setPointSizeF(11);
        cell->detailTextLabel()->QLabel::setFont(detailFont);
        cell->detailTextLabel()->setTextColor(kit::Color::srgb(0.5, 0.5, 0.5));
        cell->detailTextLabel()->setTextFormat(Qt::PlainText);
    }
    const DirInfo& entry = m_dataset.at(row.row);
    cell->textLabel()->setText(entry.name);
    cell->detailTextLabel()->setText(entry.update + detailSeparator + entry.size);
    cell->imageView()->setImage(kit::Image::named(entry.image));
    cell->setAccessoryType(entry.isDir ? kit::TableViewCell::AccessoryType::DisclosureIndicator
                                       : kit::TableViewCell::AccessoryType::None);
    return cell;
}

void PyToolDocView::didSelectRow(kit::TableView* table, const kit::IndexPath& row)
{
    if (row.row < 0 || row.row >= m_dataset.size())
        return;
    const DirInfo entry = m_dataset.at(row.row);
    if (entry.isDir) {
        auto* picker = new PyToolDocView;
        picker->setToolView(m_toolView);
        picker->setTitle(entry.name);
        picker->setDocPath(entry.path);
        if (kit::NavigationController* navigation = navigationController())
            navigation->pushViewController(picker, true);
        else
            delete picker;
    } else if (m_toolView) {
        m_toolView->openFile(entry);
    }
    table->deselectRow(row, true);
}
