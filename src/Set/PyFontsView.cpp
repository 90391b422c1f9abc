/*
 * Shows a settings table with two font size rows, each with a stepper, and a list of fonts to
 * choose from. The steppers are made once when the view loads, and cells borrow them as they are
 * built. A step writes the size to the user defaults, reads it back through the theme function and
 * refreshes the label remembered from the cell. Choosing a font stores its family and leaves the
 * screen.
 */
#include "Set/PyFontsView.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TableViewCell.h"
#include "Themes/ThemeFont.h"

namespace {

// The values are the table's section indexes, so their order is the order on screen;
// numberOfSections must match their count.
enum Section { EditorSize, ConsoleSize, Fonts };

QString sizeText(qint64 size)
{
    return QString::number(size) + u'\t';
}

} // namespace

// Display names, matched by position with fontsFamily: row 4 shows "Fira Mono Regular" and stores
// "FiraMono-Regular". Add, remove or reorder entries in both lists together.
const QStringList PyFontsView::fontsName{
    "Anonymous Pro", "Courier", "Cousine", "DejaVu Sans Mono", "Fira Mono Regular", "Fira Mono Medium",
    "Inconsolata", "Menlo", "Source Code Pro Regular", "Source Code Pro Medium", "Ubuntu Mono"};
const QStringList PyFontsView::fontsFamily{
    "AnonymousPro", "Courier", "Cousine", "DejaVuSansMono", "FiraMono-Regular", "FiraMono-Medium",
    "Inconsolata", "Menlo", "SourceCodePro-Regular", "SourceCodePro-Medium", "Ubuntu Mono"};

PyFontsView::PyFontsView(kit::TableView::Style style, QObject* parent) : TableViewController(style, parent) {}

void PyFontsView::viewDidLoad()
{
    TableViewController::viewDidLoad();
    setTitle(kit::localizedString(QStringLiteral("set_charge_font"), QStringLiteral("字体")));
    tableView()->setTableFooterView(new QWidget);
    m_fontSizeStepper = makeSizeStepper(ThemeFontSize(), &PyFontsView::changeFontSize);
    m_fontSizeStepper2 = makeSizeStepper(ThemeFontSize2(), &PyFontsView::changeFontSize2);
}

kit::Stepper* PyFontsView::makeSizeStepper(qint64 size, void (PyFontsView::*action)(kit::Stepper*))
{
    // Kept by the screen (its parent) so that it outlives the cells that show it.
    auto* stepper = new kit::Stepper(view());
    // Stays hidden until a cell takes it as its accessory view; otherwise it could appear loose on
    // the screen along with its parent.
    stepper->hide();
    stepper->setMinimumValue(8);
    stepper->setMaximumValue(32);
    stepper->setStepValue(1);
    // Set after the limits, so the size is judged against 8 to 32 and not against the control's
    // defaults.
    stepper->setValue(double(size));
    // Connected last, so that setting the starting value does not run the action and write to the
    // defaults.
    connect(stepper, &kit::Stepper::valueChanged, this, [this, stepper, action] { (this->*action)(stepper); });
    return stepper;
}

int PyFontsView::numberOfSections(kit::TableView*) { return 3; }

int PyFontsView::numberOfRows(kit::TableView*, int section) { return section == Fonts ? int(fontsName.size()) : 1; }

int PyFontsView::heightForRow(kit::TableView*, const kit::IndexPath&) { return 44; }

kit::TableViewCell* PyFontsView::cellForRow(kit::TableView* table, const kit::IndexPath& row)
{
    kit::TableViewCell* cell = table->dequeueReusableCell(QStringLiteral("cell"));
    if (!cell)
        cell = new kit::TableViewCell(kit::TableViewCell::Style::Value1);
    switch (row.section) {
    case EditorSize:
        showSize(cell, kit::localizedString(QStringLiteral("set_charge_textcode"), QStringLiteral("源代码")),
                 ThemeFontSize(), m_fontSizeStepper, m_fontSizeLabel);
        break;
    case ConsoleSize:
        showSize(cell, kit::localizedString(QStringLiteral("set_charge_console"), QStringLiteral("控制台")),
                 ThemeFontSize2(), m_fontSizeStepper2, m_fontSizeLabel2);
        break;
    default: {
        const QString& family = fontsFamily[row.row];
        cell->textLabel()->setText(fontsName[row.row]);
        // A font that cannot be found leaves the label's font alone, and the row can still be
        // chosen.
        if (std::optional<kit::Font> font = kit::Font::named(family, 17))
            cell->textLabel()->setFont(*font);
        // Compares families, not display names, which is why didSelectRow stores the family.
        cell->setAccessoryType(family == ThemeFontFamily() ? kit::TableViewCell::AccessoryType::Checkmark
                                                           : kit::TableViewCell::AccessoryType::None);
        break;
    }
    }
    return cell;
}

void PyFontsView::showSize(kit::TableViewCell* cell, const QString& text, qint64 size, kit::Stepper* stepper,
                           QPointer<kit::Label>& label)
{
    cell->textLabel()->setText(text);
    cell->detailTextLabel()->setText(sizeText(size));
    cell->setAccessoryView(stepper);
    // Remembered so that a later step can update the number without reloading the table. The
    // QPointer turns null when the label is deleted.
    label = cell->detailTextLabel();
}

void PyFontsView::storeSize(kit::Stepper* sender, const QString& key, qint64 (*readBack)(), kit::Label* label)
{
    kit::UserDefaults& defaults = kit::UserDefaults::standard();
    defaults.setInteger(qint64(sender->value()), key);
    defaults.synchronize();
    // The label may be gone while the stepper lives on; the size is stored all the same. The text
    // shows what the theme function now returns, not the stepper's own value.
    if (label)
        label->setText(sizeText(readBack()));
}

void PyFontsView::changeFontSize(kit::Stepper* sender)
{
    storeSize(sender, QStringLiteral("fontSize"), &ThemeFontSize, m_fontSizeLabel);
}

void PyFontsView::changeFontSize2(kit::Stepper* sender)
{
    storeSize(sender, QStringLiteral("fontSize2"), &ThemeFontSize2, m_fontSizeLabel2);
}

void PyFontsView::didSelectRow(kit::TableView*, const kit::IndexPath& row)
{
    // The size rows respond only through their steppers, and their row numbers must not reach the
    // font list.
    if (row.section != Fonts)
        return;
    kit::UserDefaults& defaults = kit::UserDefaults::standard();
    defaults.setString(fontsFamily[row.row], QStringLiteral("fontName"));
    // Written out before the pop, so the new font is already stored when the previous screen comes
    // back.
    defaults.synchronize();
    if (kit::NavigationController* navigation = navigationController())
        navigation->popViewController(true);
}
