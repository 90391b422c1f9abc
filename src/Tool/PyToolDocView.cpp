/*
 * Browses folders by pushing one picker per level onto the navigation stack. Each new picker
 * receives the same tools menu, so a file chosen at any depth goes to that menu's openFile(),
 * which closes the popover and opens the file.
 */
#include "Tool/PyToolDocView.h"

#include "Doc/DirInfoCell.h"
#include "Platform/Foundation/FileManager.h"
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
    // The folder is read once here, so a path set after the view has loaded doesn't change the
    // rows.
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
    return dirInfoCell(table, 15, m_dataset.at(row.row));
}

void PyToolDocView::didSelectRow(kit::TableView* table, const kit::IndexPath& row)
{
    if (row.row < 0 || row.row >= m_dataset.size())
        return;
    const DirInfo entry = m_dataset.at(row.row);
    if (entry.isDir) {
        auto* picker = new PyToolDocView;
        // The menu, title and path are set before the push, because the new picker lists its
        // folder when its view loads.
        picker->setToolView(m_toolView);
        picker->setTitle(entry.name);
        picker->setDocPath(entry.path);
        // Without a navigation controller nothing takes over the new picker, so it is deleted.
        if (kit::NavigationController* navigation = navigationController())
            navigation->pushViewController(picker, true);
        else
            delete picker;
    } else if (m_toolView) {
        m_toolView->openFile(entry);
    }
    table->deselectRow(row, true);
}
