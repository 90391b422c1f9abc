#include "Set/PyThemeView.h"
#include "Extensions/ThemeCustomTableCell.h"
#include "Platform/CodeView/PythonLexer.h"
#include "Platform/Dispatch/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/Autoresizing.h"
#include "Platform/UI/NavigationController.h"
#include "Themes/ReadonlyTheme.h"
#include "Themes/Themes.h"
#include "Util/ThemeUtil.h"
#include <QFontMetricsF>
#include <QPointer>

namespace {
constexpr int rowHeight = 200;
constexpr int sectionGap = 5;

constexpr int sampleInset = 10;

qint64 storedThemeIndex()
{
    return kit::UserDefaults::standard().integerForKey(QStringLiteral("theme"));
}

// Makes the sample's font, at most the editor's size, small enough for all its lines to fit in a card
// of `cardHeight`, so that the last line, with its comment, shows too.
void fitSampleIntoCard(kit::CodeView* codeView, int cardHeight)
{
    kit::TextView* text = codeView->textView();
    const qreal height = cardHeight - 2 * sampleInset - 2 * text->document()->documentMargin();
    const int lines = int(codeView->text().count(QLatin1Char('\n'))) + 1;
    QFont font = text->font();
    while (font.pointSizeF() > 6 && QFontMetricsF(font).lineSpacing() * lines > height)
        font.setPointSizeF(font.pointSizeF() - 0.5);
    text->setFont(font);
    text->setTabStopDistance(4 * QFontMetricsF(font).horizontalAdvance(u' '));
    // A line too long for a narrow window is cut at the right rather than pushing the last one out.
    text->setLineWrapMode(QPlainTextEdit::NoWrap);
}
} // namespace

const QString PyThemeView::sampleProgram = QStringLiteral(
    " '''\n"
    "\n"
    "from time import sleep\n"
    "\n"
    "name = input(\"What's your name? \")\n"
    "print(\"Hello \"+name+\"!\")\n"
    "\n"
    "sleep(1)\n"
    "\n"
    "print(\"Bye!\") # Comment");

PyThemeView::PyThemeView(kit::TableView::Style style, QObject* parent) : TableViewController(style, parent) {}

void PyThemeView::viewDidLoad()
{
    TableViewController::viewDidLoad();
    setTitle(kit::localizedString(QStringLiteral("set_charge_theme"), QStringLiteral("配色")));
    tableView()->setSeparatorStyle(kit::TableView::SeparatorStyle::None);
    tableView()->setTableFooterView(new QWidget);
}

void PyThemeView::viewWillAppear(bool animated)
{
    TableViewController::viewWillAppear(animated);
    tableView()->reloadData();
    QPointer<PyThemeView> self(this);
    kit::Dispatch::mainQueue().async([self] {
        if (!self)
            return;
        const qint64 index = storedThemeIndex();
        if (index >= 0 && index < self->numberOfRows(self->tableView(), 0))
            self->tableView()->scrollToRow({0, int(index)}, kit::TableView::ScrollPosition::Middle, false);
    });
}

int PyThemeView::numberOfRows(kit::TableView*, int) { return int(Themes().size()); }

int PyThemeView::heightForRow(kit::TableView*, const kit::IndexPath&) { return rowHeight; }

int PyThemeView::heightForHeader(kit::TableView*, int) { return sectionGap; }

int PyThemeView::heightForFooter(kit::TableView*, int) { return sectionGap; }

kit::TableViewCell* PyThemeView::cellForRow(kit::TableView* table, const kit::IndexPath& row)
{
    kit::TableViewCell* cell = table->dequeueReusableCell(QStringLiteral("cell"));
    if (!cell)
        cell = new ThemeCustomTableCell(kit::TableViewCell::Style::Default);
    const NamedTheme& entry = Themes()[size_t(row.row)];
    const std::unique_ptr<kit::SourceCodeTheme> sourceTheme = entry.value->sourceCodeTheme();

    // The sample: highlighted like the editor, but neither editable nor touchable, so a tap anywhere
    // on it selects the row.
    auto* codeView = new kit::CodeView;
    codeView->setDelegate(this);
    codeView->textView()->setEditable(false);
    codeView->textView()->setFocusPolicy(Qt::NoFocus);
    codeView->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Nothing scrolls a sample, so it shows no scroll bars either.
    codeView->textView()->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    codeView->textView()->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The theme before the text, so that the sample is coloured once, in its own theme.
    codeView->setTheme(ReadonlyTheme(*sourceTheme, kit::GutterStyle{kit::Color::clear(), 0}));
    codeView->setText(QStringLiteral("''' ") + entry.name + sampleProgram);
    fitSampleIntoCard(codeView, rowHeight - static_cast<RoundedCardCell*>(cell)->shape().heightReduction);
    cell->layoutIfNeeded();
    codeView->setGeometry(QRect(QPoint(0, 0), cell->frame().size()));
    codeView->setContentInset(QMarginsF(sampleInset, sampleInset, sampleInset, sampleInset));
    codeView->setParent(cell->contentView());
    kit::setFlexibleSize(codeView);

    cell->setBackgroundColor(sourceTheme->backgroundColor());
    cell->setSelectionStyle(kit::TableViewCell::SelectionStyle::None);
    cell->setAccessoryType(row.row == storedThemeIndex() ? kit::TableViewCell::AccessoryType::Checkmark
                                                          : kit::TableViewCell::AccessoryType::None);
    return cell;
}

void PyThemeView::didSelectRow(kit::TableView*, const kit::IndexPath& row)
{
    ThemeUtil::setTheme(*Themes()[size_t(row.row)].value);
    if (kit::NavigationController* navigation = navigationController())
        navigation->popViewController(true);
}

std::unique_ptr<kit::Lexer> PyThemeView::lexerForSource(const QString&)
{
    return std::make_unique<kit::PythonLexer>();
}
