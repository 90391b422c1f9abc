/*
 * Fills a table row from a folder entry, reusing a cell from the table when it has one. Fonts and
 * the grey colour are set once, when a cell is made. Texts, icon and accessory are set on each
 * call, because a reused cell still carries those of its former entry.
 */
#include "Doc/DirInfoCell.h"

#include "Platform/UI/Image.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"

namespace {

const QString cellIdentifier = QStringLiteral("testCellID");
const QString detailSeparator = QStringLiteral("  \u2022  ");

void setPointSize(kit::Label* label, double size)
{
    QFont font = label->font();
    font.setPointSizeF(size);
    label->QLabel::setFont(font);
    // As plain text, a file named "<b>a</b>" shows its name literally; QLabel would otherwise
    // detect and render the markup.
    label->setTextFormat(Qt::PlainText);
}

} // namespace

kit::TableViewCell* dirInfoCell(kit::TableView* table, double textPointSize, const DirInfo& entry)
{
    kit::TableViewCell* cell = table->dequeueReusableCell(cellIdentifier);
    // A reused cell keeps the size it was made with, so one table should pass the same
    // textPointSize throughout.
    if (!cell) {
        cell = new kit::TableViewCell(kit::TableViewCell::Style::Subtitle, cellIdentifier);
        setPointSize(cell->textLabel(), textPointSize);
        setPointSize(cell->detailTextLabel(), 11);
        cell->detailTextLabel()->setTextColor(kit::Color::srgb(0.5, 0.5, 0.5));
    }
    cell->textLabel()->setText(entry.name);
    cell->detailTextLabel()->setText(entry.update + detailSeparator + entry.size);
    cell->imageView()->setImage(kit::Image::named(entry.image));
    cell->setAccessoryType(entry.isDir ? kit::TableViewCell::AccessoryType::DisclosureIndicator
                                       : kit::TableViewCell::AccessoryType::None);
    return cell;
}
