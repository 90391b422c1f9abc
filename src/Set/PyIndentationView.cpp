/*
 * Offers the line-number switch and nine indentation choices, and writes each change to the user
 * defaults at once. viewDidLoad reads both stored values: the switch takes its state and m_index
 * the row to mark, which cellForRow then compares with each row of section 1. The two settings
 * leave by different ways: the switch through changeShowLine, with the screen staying open, and an
 * indentation through didSelectRow, which also pops the screen.
 */
#include "Set/PyIndentationView.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TableViewCell.h"
#include "Set/Indentation.h"

namespace {
constexpr int choices = 9; // Tab, then 1 to 8 spaces
const QString showLineKey = QStringLiteral("shouldShowLine");
} // namespace

PyIndentationView::PyIndentationView(kit::TableView::Style style, QObject* parent)
    : TableViewController(style, parent)
{
}

void PyIndentationView::viewDidLoad()
{
    TableViewController::viewDidLoad();
    setTitle(kit::localizedString(QStringLiteral("set_charge_indent"), QStringLiteral("缩进")));
    tableView()->setTableFooterView(new QWidget);

    // The screen keeps the switch (its parent) so that it outlives the cells that show it.
    m_showLineSwitch = new kit::Switch(view());
    // Until a cell takes it as accessory, the switch is a bare child of the screen's view and
    // would otherwise be drawn there.
    m_showLineSwitch->hide();
    // The state is set before the signal is connected, so loading the screen does not write the
    // value straight back.
    m_showLineSwitch->setOn(kit::UserDefaults::standard().boolForKey(showLineKey));
    connect(m_showLineSwitch, &kit::Switch::valueChanged, this, [this] { changeShowLine(m_showLineSwitch); });

    m_index = indentationChoice(storedIndentation());
}

int PyIndentationView::numberOfSections(kit::TableView*) { return 2; }

int PyIndentationView::numberOfRows(kit::TableView*, int section) { return section == 0 ? 1 : choices; }

int PyIndentationView::heightForRow(kit::TableView*, const kit::IndexPath&) { return 44; }

kit::TableViewCell* PyIndentationView::cellForRow(kit::TableView* table, const kit::IndexPath& row)
{
    kit::TableViewCell* cell = table->dequeueReusableCell(QStringLiteral("cell"));
    if (!cell)
        cell = new kit::TableViewCell(kit::TableViewCell::Style::Default);
    if (row.section == 0) {
        cell->textLabel()->setText(kit::localizedString(QStringLiteral("set_charge_line"), QStringLiteral("行号")));
        cell->setAccessoryView(m_showLineSwitch);
        return cell;
    }
    cell->textLabel()->setText(row.row == 0 ? QStringLiteral("Tab") : QString::number(row.row));
    // An empty m_index equals no row, so nothing would be marked before the view loads.
    cell->setAccessoryType(m_index == row.row ? kit::TableViewCell::AccessoryType::Checkmark
                                              : kit::TableViewCell::AccessoryType::None);
    return cell;
}

void PyIndentationView::changeShowLine(kit::Switch* sender)
{
    kit::UserDefaults& defaults = kit::UserDefaults::standard();
    defaults.setBool(sender->isOn(), showLineKey);
    defaults.synchronize();
}

void PyIndentationView::didSelectRow(kit::TableView*, const kit::IndexPath& row)
{
    if (row.section != 1)
        return;
    // The row number is also the number of spaces: row 4 stores four spaces, row 0 a tab
    // character.
    const QString indentation = row.row == 0 ? QStringLiteral("\t") : QString(row.row, u' ');
    kit::UserDefaults& defaults = kit::UserDefaults::standard();
    defaults.setString(indentation, QStringLiteral("indentation"));
    defaults.synchronize();
    if (kit::NavigationController* navigation = navigationController())
        navigation->popViewController(true);
}
