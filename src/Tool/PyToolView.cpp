/*
 * Maps each menu row to an action on the code screen that opened the menu. Console, share and the
 * source tools go through closeThen(), which acts after the popover has been dismissed. The two
 * folder rows keep the popover open and push a picker, which later calls back into openFile(). The
 * code screen is held by a guarded pointer throughout, since it may be destroyed while the menu is
 * open or closing.
 */
#include "Tool/PyToolView.h"

#include "Doc/CodeUtils.h"
#include "Doc/PyCodeView.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"
#include "Set/PyNavThemeView.h"
#include "Tool/PyToolDocView.h"
#include "Util/DirInfo.h"
#include "Util/OpenFileFailAlert.h"
#include "Util/Utf8File.h"

#include <QFileInfo>

namespace {

QString localized(const char* key, const char* comment)
{
    // The keys are plain ASCII, but the comments hold Chinese text and must be decoded as UTF-8.
    return kit::localizedString(QString::fromLatin1(key), QString::fromUtf8(comment));
}

// The values are row numbers, from Console at 0 to Current at 5. Their order must match the titles
// and images filled in viewDidLoad(), or a row would trigger another row's action.
enum Row { Console, Share, Format, Convert, Documents, Current };

// A source tool runs only while the screen has no script running and no request unanswered.
void runTool(PyCodeView* code, const QString& command)
{
    // When either check fails the command is dropped, not queued; the menu has already closed by
    // then.
    if (!code->isClientRun() && !code->isScriptRun())
        code->doRunCommand(command);
}

} // namespace

PyToolView::PyToolView(kit::TableView::Style style, QObject* parent) : kit::TableViewController(style, parent)
{
}

PyCodeView* PyToolView::codeView() const
{
    return m_codeView;
}

void PyToolView::setCodeView(PyCodeView* codeView)
{
    m_codeView = codeView;
}

void PyToolView::viewDidLoad()
{
    tableView()->setTableFooterView(new QWidget);
    m_dataset = {localized("code_console", "控制台"),  localized("code_share", "分享文件"),
                 localized("code_format", "源格式化"), localized("code_code2to3", "源码2To3"),
                 localized("code_documents", "文档目录"), localized("code_current", "当前目录")};
    // Runs parallel to the titles: cellForRow() uses one index for both lists, so a title added
    // without an image would put that index out of range.
    m_datasetImage = {QStringLiteral("tool_console"), QStringLiteral("tool_share"), QStringLiteral("tool_format"),
                      QStringLiteral("tool_check"),   QStringLiteral("tool_dir"),   QStringLiteral("tool_dir")};
    setTitle(localized("code_utils", "工具"));
}

int PyToolView::numberOfRows(kit::TableView*, int)
{
    return int(m_dataset.size());
}

kit::TableViewCell* PyToolView::cellForRow(kit::TableView* table, const kit::IndexPath& row)
{
    kit::TableViewCell* cell = table->dequeueReusableCell(cellIdentifier);
    // Styling is done once per new cell; title and image are set below for each row, since a
    // reused cell still carries its previous ones.
    if (!cell) {
        cell = new kit::TableViewCell(kit::TableViewCell::Style::Default, cellIdentifier);
        QFont font = cell->textLabel()->font();
        font.setPointSizeF(14);
        cell->textLabel()->QLabel::setFont(font);
        cell->textLabel()->setTextFormat(Qt::PlainText);
        cell->setAccessoryType(kit::TableViewCell::AccessoryType::DisclosureIndicator);
    }
    cell->textLabel()->setText(m_dataset.at(row.row));
    cell->imageView()->setImage(kit::Image::named(m_datasetImage.at(row.row)));
    return cell;
}

void PyToolView::didSelectRow(kit::TableView*, const kit::IndexPath& row)
{
    switch (row.row) {
    case Console:
        // closeThen() takes a plain function pointer, so these lambdas can't capture anything; the
        // code screen arrives as their argument.
        closeThen([](PyCodeView* code) {
            // The pane's own hidden state, whatever covers the screen at the moment.
            code->showConsole(!code->isConsoleHidden());
        });
        break;
    case Share:
        closeThen([](PyCodeView* code) { code->doShare(); });
        break;
    case Format:
        closeThen([](PyCodeView* code) { runTool(code, QStringLiteral("black")); });
        break;
    case Convert:
        closeThen([](PyCodeView* code) { runTool(code, QStringLiteral("2to3")); });
        break;
    case Documents:
        // The empty folder makes pushPicker() leave the picker on its default, the app's documents
        // folder.
        pushPicker(QStringLiteral("Documents"), QString());
        break;
    case Current: {
        // Without a code screen there is no current folder, so the menu just stays open.
        if (!m_codeView)
            break;
        // For "/a/b/main.py" the folder is "/a/b" and the picker's title is "b".
        const QString folder = QFileInfo(m_codeView->docpath()).path();
        pushPicker(QFileInfo(folder).fileName(), folder);
        break;
    }
    default:
        break;
    }
}

// Dismisses the popover without animation; once it is gone, acts on the code screen if there is one.
void PyToolView::closeThen(void (*action)(PyCodeView*))
{
    // Copied out of the menu so that the callback doesn't use `this`, which may no longer exist
    // after the dismissal.
    QPointer<PyCodeView> code = m_codeView;
    dismiss(false, [code, action] {
        if (code)
            action(code);
    });
}

void PyToolView::pushPicker(const QString& title, const QString& folder)
{
    auto* picker = new PyToolDocView;
    picker->setToolView(this);
    picker->setTitle(title);
    // Must come before the push, because the picker reads its folder when its view loads.
    if (!folder.isEmpty())
        picker->setDocPath(folder);
    if (kit::NavigationController* navigation = navigationController())
        navigation->pushViewController(picker, true);
    else
        delete picker;
}

void PyToolView::openFile(const DirInfo& entry)
{
    QPointer<PyCodeView> code = m_codeView;
    // The entry is captured by value, as the caller's object may be gone when the callback runs.
    dismiss(false, [code, entry] {
        if (!code)
            return;
        // The preview gets the first chance; when it takes the entry, the screen's edits are not
        // saved here and the file is not read as text.
        if (CodeUtils::shard().openWebView(code, entry))
            return;
        // The screen's edits go to disk first, so that choosing its own file reloads what it shows.
        code->saveFile();
        // The result is empty when the file can't be read as UTF-8; the code screen then keeps its
        // current document and shows the notice.
        if (const std::optional<QString> text = readUtf8File(entry.path))
            code->doOpenFile(entry.path, entry.name, *text);
        else
            showOpenFileFailAlert(code);
    });
}
