/*
 * Shows the stored settings as rows and sends each tap to a chooser screen, the mail composer or
 * the review page. SettingRow names the positions, and the rows table, cellForRow and didSelectRow
 * all compare against them. cellForRow keeps the detail labels of the three changeable rows; the
 * choosers store their values themselves, and viewWillAppear then rewrites those labels through
 * refreshDetails without reloading the table. Feedback runs from sendFeedback through the composer
 * to mailComposeDidFinish, which reports an error if there is one.
 */
#include "Set/PySettingView.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TableViewCell.h"
#include "Platform/UI/NavigationItem.h"
#include "Platform/UI/OpenURL.h"
#include "Platform/UI/ViewControllerFactory.h"
#include "Set/FeedbackAddresses.h"
#include "Set/Indentation.h"
#include "Set/PyFontsView.h"
#include "Set/PyIndentationView.h"
#include "Set/PyThemeView.h"
#include "Themes/ThemeFont.h"
#include "Themes/Themes.h"

namespace {

// The rows, by section and row.
namespace SettingRow {
// These positions must agree with numberOfSections and numberOfRows: a row moved here to a place
// the table does not count would never be asked for.
const kit::IndexPath theme{0, 0};
const kit::IndexPath indentation{1, 0};
const kit::IndexPath fontSize{1, 1};
const kit::IndexPath report{2, 0};
const kit::IndexPath haopin{2, 1};
const kit::IndexPath about{3, 0};
} // namespace SettingRow

// The fixed part of a row: its position, icon name and localization key with comment. The detail
// text on the right is chosen in cellForRow, since most of it is computed.
struct RowTexts {
    kit::IndexPath row;
    const char* icon;
    const char* key;
    const char* comment;
};

// A row without an entry here would still get a cell, but with neither icon nor title.
const RowTexts rows[] = {
    {SettingRow::theme, "set_icon3", "set_charge_theme", "配色"},
    {SettingRow::indentation, "set_icon9", "set_charge_indent", "缩进"},
    {SettingRow::fontSize, "set_icon6", "set_charge_font", "字体"},
    {SettingRow::report, "set_icon7", "set_charge_email", "邮件"},
    {SettingRow::haopin, "set_icon8", "set_charge_rate", "评分"},
    {SettingRow::about, "set_icon9", "set_charge_about", "关于"},
};

// The comments hold Chinese text, so the bytes are converted explicitly as UTF-8.
QString localized(const char* key, const char* comment)
{
    return kit::localizedString(QString::fromUtf8(key), QString::fromUtf8(comment));
}

// The stored index is checked before use, and one outside the list falls back to the first theme:
// with eleven themes, both -1 and 11 give the name at index 0.
QString currentThemeName()
{
    const qint64 index = kit::UserDefaults::standard().integerForKey(QStringLiteral("theme"));
    const auto& themes = Themes();
    return themes[index >= 0 && index < qint64(themes.size()) ? size_t(index) : 0].name;
}

// Everything but a tab is shown as the number from indentationChoice, the same number
// PyIndentationView uses to find the row to mark, so both screens agree.
QString indentationText()
{
    const QString indentation = storedIndentation();
    return indentation == QStringLiteral("\t") ? QStringLiteral("Tab") : QString::number(indentationChoice(indentation));
}

QString fontText()
{
    return ThemeFontFamily() + QStringLiteral("  ") + QString::number(ThemeFontSize());
}

// A version entry "2.3" gives "v2.3"; one that is missing or not a string gives "v1.0".
QString versionText()
{
    const QVariant version = kit::Bundle::main().objectForInfoDictionaryKey(QStringLiteral("CFBundleShortVersionString"));
    return QStringLiteral("v") + (version.typeId() == QMetaType::QString ? version.toString() : QStringLiteral("1.0"));
}

// The label may be null: the QPointer members are empty before their cell is made and become so
// again when the label is destroyed.
void setText(kit::Label* label, const QString& text)
{
    if (label)
        label->setText(text);
}

} // namespace

PySettingView::PySettingView(kit::TableView::Style style, QObject* parent) : TableViewController(style, parent) {}

// The factory calls the maker without arguments, so a screen made this way has the default Grouped
// style.
void PySettingView::registerClass()
{
    kit::ViewControllerFactory::registerClass(QStringLiteral("PySettingView"), [] { return new PySettingView; });
}

void PySettingView::viewDidLoad()
{
    TableViewController::viewDidLoad();
    // Screens pushed from here show the back arrow alone.
    navigationItem()->setBackBarButtonItem(new kit::BarButtonItem(QString(), kit::BarButtonItem::Style::Done));
}

// This also runs on the way back from a chooser, which is when the labels can be out of date.
void PySettingView::viewWillAppear(bool animated)
{
    TableViewController::viewWillAppear(animated);
    refreshDetails();
}

void PySettingView::refreshDetails()
{
    setText(themeLabel, currentThemeName());
    setText(identationLabel, indentationText());
    setText(fontSizeLabel, fontText());
}

int PySettingView::numberOfSections(kit::TableView*) { return 4; }

// Sections 1 and 2 hold two rows each, sections 0 and 3 one, six in all as in the rows table.
int PySettingView::numberOfRows(kit::TableView*, int section) { return section == 1 || section == 2 ? 2 : 1; }

int PySettingView::heightForRow(kit::TableView*, const kit::IndexPath&) { return 44; }

// Makes a new cell on each call instead of dequeuing one. A remembered detail label therefore
// belongs to one row for its whole life; with a reused cell, refreshDetails could write the
// theme's name into another row.
kit::TableViewCell* PySettingView::cellForRow(kit::TableView*, const kit::IndexPath& row)
{
    auto* cell = new kit::TableViewCell(kit::TableViewCell::Style::Value1);
    QFont textFont = cell->textLabel()->font();
    textFont.setPointSizeF(17);
    cell->textLabel()->setFont(textFont);
    QFont detailFont = cell->detailTextLabel()->font();
    detailFont.setPointSizeF(16);
    cell->detailTextLabel()->setFont(detailFont);
    cell->setSelectionStyle(kit::TableViewCell::SelectionStyle::None);

    for (const RowTexts& texts : rows) {
        if (texts.row != row)
            continue;
        // An icon that cannot be found leaves the row with its text alone.
        if (std::optional<kit::Image> icon = kit::Image::named(QString::fromUtf8(texts.icon)))
            cell->imageView()->setImage(*icon);
        cell->textLabel()->setText(localized(texts.key, texts.comment));
    }
    kit::Label* detail = cell->detailTextLabel();
    if (row == SettingRow::theme) {
        // Remembered so that refreshDetails can rewrite the text later; the same holds for the two
        // rows below.
        themeLabel = detail;
        detail->setText(currentThemeName());
    } else if (row == SettingRow::indentation) {
        identationLabel = detail;
        detail->setText(indentationText());
    } else if (row == SettingRow::fontSize) {
        fontSizeLabel = detail;
        detail->setText(fontText());
    } else if (row == SettingRow::report) {
        detail->setText(localized("set_charge_feedback", "意见反馈"));
    } else if (row == SettingRow::haopin) {
        detail->setText(localized("set_charge_give_me", "好评一下"));
    } else if (row == SettingRow::about) {
        detail->setText(versionText());
    }
    // Only the rows that push a screen get the arrow.
    if (row == SettingRow::theme || row == SettingRow::indentation || row == SettingRow::fontSize)
        cell->setAccessoryType(kit::TableViewCell::AccessoryType::DisclosureIndicator);
    return cell;
}

// The three choosers need a navigation controller to be pushed on. Without one their conditions
// fail, no later branch matches, and the tap only deselects the row.
void PySettingView::didSelectRow(kit::TableView* table, const kit::IndexPath& row)
{
    kit::NavigationController* navigation = navigationController();
    const auto grouped = kit::TableView::Style::Grouped;
    if (row == SettingRow::theme && navigation)
        navigation->pushViewController(new PyThemeView(grouped), true);
    else if (row == SettingRow::indentation && navigation)
        navigation->pushViewController(new PyIndentationView(grouped), true);
    else if (row == SettingRow::fontSize && navigation)
        navigation->pushViewController(new PyFontsView(grouped), true);
    else if (row == SettingRow::report)
        sendFeedback();
    else if (row == SettingRow::haopin) {
        // Strict parsing makes a malformed address invalid instead of correcting it, and an
        // invalid one is not opened.
        const QUrl page(reviewPageAddress(), QUrl::StrictMode);
        if (page.isValid())
            kit::openURL(page);
    }
    table->deselectRow(row, true);
}

// Does nothing where the device cannot send mail. Otherwise this screen becomes the composer's
// delegate before it is presented, so that the end of the mail arrives in mailComposeDidFinish.
void PySettingView::sendFeedback()
{
    if (!kit::MailComposeViewController::canSendMail())
        return;
    auto* composer = new kit::MailComposeViewController;
    composer->setSubject(QStringLiteral("Quillbox feedback"));
    composer->setToRecipients({supportAddress()});
    composer->setMailComposeDelegate(this);
    present(composer, true);
}

// Closes the composer whatever the result was; only an error leads to anything further.
void PySettingView::mailComposeDidFinish(kit::MailComposeViewController* composer, kit::MailComposeResult,
                                         const std::optional<QString>& error)
{
    // The callback may run after this screen is gone, so it holds a guarded pointer rather than
    // this, and its own copy of the error, which is only a reference here.
    QPointer<PySettingView> self(this);
    composer->dismiss(true, [self, error] {
        if (!self || !error)
            return;
        auto* alert = new kit::AlertController(QStringLiteral("Error sending email"), *error,
                                               kit::AlertController::Style::Alert);
        alert->addAction(kit::AlertAction(QStringLiteral("ok"), kit::AlertAction::Style::Cancel));
        // Presented from the dismissal's callback, so the alert does not compete with the composer
        // still on screen.
        self->present(alert, true);
    });
}
