/*
 * Lists the registry's screens and reopens the chosen one from its file on disk. viewDidLoad()
 * takes a snapshot of guarded pointers, and the row methods index into it, so a screen destroyed
 * later leaves a null entry and the row numbers don't shift. A choice saves the opener's edits,
 * reads the file, and then dismisses the list before anything is opened.
 */
#include "Tool/PyHistoryView.h"

#include "Doc/CodeUtils.h"
#include "Doc/PyCodeView.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"
#include "Tool/PresentCodeScreen.h"
#include "Util/OpenFileFailAlert.h"
#include "Util/PathUtils.h"
#include "Util/Utf8File.h"

#include <QFileInfo>

PyHistoryView::PyHistoryView(kit::TableView::Style style, QObject* parent) : kit::TableViewController(style, parent)
{
}

PyCodeView* PyHistoryView::codeView() const
{
    return m_codeView;
}

void PyHistoryView::setCodeView(PyCodeView* codeView)
{
    m_codeView = codeView;
}

kit::ViewController* PyHistoryView::pageView() const
{
    return m_pageView;
}

void PyHistoryView::setPageView(kit::ViewController* pageView)
{
    m_pageView = pageView;
}

void PyHistoryView::viewDidLoad()
{
    tableView()->setTableFooterView(new QWidget);
    setTitle(kit::localizedString(QStringLiteral("code_history"), QStringLiteral("历史")));
    for (PyCodeView* screen : CodeUtils::shard().itemList()) {
        // False for a missing file and also for a folder, so neither gets a row.
        if (QFileInfo(screen->docpath()).isFile())
            m_dataset.append(screen);
    }
}

QList<PyCodeView*> PyHistoryView::dataset() const
{
    QList<PyCodeView*> screens;
    // A screen that is gone is passed on as a null pointer, so positions in the result still match
    // the rows; callers must check for null.
    for (const QPointer<PyCodeView>& screen : m_dataset)
        screens.append(screen);
    return screens;
}

int PyHistoryView::numberOfRows(kit::TableView*, int)
{
    return int(m_dataset.size());
}

int PyHistoryView::heightForRow(kit::TableView*, const kit::IndexPath&)
{
    return rowHeight;
}

kit::TableViewCell* PyHistoryView::cellForRow(kit::TableView* table, const kit::IndexPath& row)
{
    kit::TableViewCell* cell = table->dequeueReusableCell(cellIdentifier);
    // Fonts, text format and accessory are set once per new cell and survive reuse. Whatever
    // depends on the row must be set after this block, or a reused cell would show another row's
    // data.
    if (!cell) {
        cell = new kit::TableViewCell(kit::TableViewCell::Style::Subtitle, cellIdentifier);
        QFont textFont = cell->textLabel()->font();
        textFont.setPointSizeF(14);
        cell->textLabel()->QLabel::setFont(textFont);
        // Plain text keeps a file name such as "<b>x.py" from being rendered as markup.
        cell->textLabel()->setTextFormat(Qt::PlainText);
        QFont detailFont = cell->detailTextLabel()->font();
        detailFont.setPointSizeF(10);
        cell->detailTextLabel()->QLabel::setFont(detailFont);
        cell->detailTextLabel()->setTextColor(kit::Color::srgb(0.5, 0.5, 0.5));
        cell->detailTextLabel()->setTextFormat(Qt::PlainText);
        cell->setAccessoryType(kit::TableViewCell::AccessoryType::DisclosureIndicator);
    }
    PyCodeView* screen = m_dataset.at(row.row);
    // For a screen that has gone, an empty path stands in, so the row shows no file name instead
    // of following a null pointer.
    const QFileInfo file(screen ? screen->docpath() : QString());
    cell->textLabel()->setText(file.fileName());
    cell->detailTextLabel()->setText(PathUtils::filterPath(file.path()));
    const bool running = screen && screen->isScriptRun();
    const QString image = running ? QStringLiteral("tool_minirun") : QStringLiteral("tool_ministop");
    cell->imageView()->setImage(kit::Image::named(image));
    return cell;
}

void PyHistoryView::didSelectRow(kit::TableView*, const kit::IndexPath& row)
{
    if (row.row < 0 || row.row >= m_dataset.size())
        return;
    PyCodeView* screen = m_dataset.at(row.row);
    // The opener's edits go to disk first: when the user chose the opener's own file, the text read
    // must be what the editor shows, or reloading it would undo the edits.
    if (m_codeView)
        m_codeView->saveFile();
    // A screen that has gone and a file that can't be read both end up without text; the notice is
    // then shown over the list, which stays open.
    const std::optional<QString> text = screen ? readUtf8File(screen->docpath()) : std::nullopt;
    if (!text) {
        showOpenFileFailAlert(this);
        return;
    }
    // The callback captures copies and guarded pointers, not this list, so it doesn't need the
    // list to outlive its own dismissal. Path and title are copied now because the screen may be
    // dropped before the callback runs.
    QPointer<PyCodeView> code = m_codeView;
    QPointer<kit::ViewController> page = m_pageView;
    const QString path = screen->docpath();
    const QString title = screen->title();
    dismiss(false, [code, page, path, title, text] {
        // The code screen comes first when both openers are set; if both have gone, nothing opens.
        if (code)
            code->doOpenFile(path, title, *text);
        else if (page)
            presentCodeScreen(page, path, title, *text);
    });
}
