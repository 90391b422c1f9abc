/*
 * Shows one folder and acts on the entry tapped: a folder pushes another browser, an archive is
 * unpacked beside itself, and a file goes to the preview or the code screen. Rows, taps and swipe
 * actions read m_dataset, which ReloadTableData fills, so a change to the folder shows after that
 * call. Unpacking runs on a worker that holds copies and reports through the main queue. Handlers
 * that may run after the browser is gone hold it through a QPointer.
 */
#include "Doc/DocumentTableView.h"
#include "Platform/Foundation/FilePaths.h"

#include "Doc/AlertUtils.h"
#include "Doc/CodeUtils.h"
#include "Doc/DirInfoCell.h"
#include "Doc/FirstLaunchWait.h"
#include "Doc/PyCodeView.h"
#include "Platform/Archive/Zip.h"
#include "Platform/Dispatch/Dispatch.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/NavigationItem.h"
#include "Platform/UI/PresentationController.h"
#include "Platform/UI/TableViewCell.h"
#include "Platform/UI/ViewControllerFactory.h"
#include "Set/PyNavThemeView.h"
#include "Util/FileDocUtils.h"
#include "Util/ICloudDriveContainer.h"
#include "Util/Utf8File.h"

#include <QFileInfo>
#include <QPointer>
#include <filesystem>
#include <system_error>

namespace {

QString localized(const char* key, const char* comment)
{
    return kit::localizedString(QString::fromLatin1(key), QString::fromUtf8(comment));
}

} // namespace

// A new browser starts at the root folder; whoever opens another one calls setDocPath before
// pushing it.
DocumentTableView::DocumentTableView(QObject* parent)
    : kit::TableViewController(kit::TableView::Style::Plain, parent), m_docPath(rootDocPath())
{
}

// Lets the factory make a browser from its class name. One made that way shows the root folder, as
// the constructor sets it.
void DocumentTableView::registerClass()
{
    kit::ViewControllerFactory::registerClass(QStringLiteral("DocumentTableView"),
                                              [] { return new DocumentTableView; });
}

const std::optional<QUrl>& DocumentTableView::iCloudDriveContainer()
{
    return ICloudDriveContainer::location();
}

QString DocumentTableView::rootDocPath()
{
    return kit::FileManager::appHomePath() + QStringLiteral("/Documents");
}

void DocumentTableView::viewDidLoad()
{
    // Without the image there is no button, and so no way from the bar to the add menu.
    if (std::optional<kit::Image> image = kit::Image::named(QStringLiteral("doc_add"))) {
        navigationItem()->setRightBarButtonItem(new kit::BarButtonItem(
            *image, kit::BarButtonItem::Style::Plain, [this](kit::BarButtonItem* item) { doAdd(item); }));
    }
    tableView()->setTableFooterView(new QWidget);
    tableView()->tableFooterView()->resize(0, 0);
}

void DocumentTableView::viewWillAppear(bool animated)
{
    kit::TableViewController::viewWillAppear(animated);
    if (!m_iCloudButtonDecided) {
        m_iCloudButtonDecided = true;
        placeICloudButton();
    }
    // The first launch waits for the tutorial service first; the browser lists when the wait ends.
    if (!FirstLaunchWait::launchedBefore() && FirstLaunchWait::start(this))
        return;
    // Runs on each appearance except one that starts the wait, so changes made while another
    // screen was in front are picked up on return.
    ReloadTableData();
}

void DocumentTableView::placeICloudButton()
{
    // Decided once, when the screen first comes on screen (the storyboard loads the root browser's view
    // before launching has finished, so the launch's iCloud folder counts); it never comes or goes later.
    const std::optional<QUrl>& iCloud = iCloudDriveContainer();
    // Only a browser at the root gets the button. The one that doICloud pushes has a different
    // path, so it does not offer to open itself again.
    if (m_docPath != rootDocPath() || !iCloud || !kit::itemExists(iCloud->toLocalFile()))
        return;
    if (std::optional<kit::Image> image = kit::Image::named(QStringLiteral("doc_cloud"))) {
        navigationItem()->setLeftBarButtonItem(new kit::BarButtonItem(
            *image, kit::BarButtonItem::Style::Plain, [this](kit::BarButtonItem* item) { doICloud(item); }));
    }
}

// The listing is replaced before the table is told, because reloading leads back to numberOfRows
// and cellForRow, which read it. Before the view is loaded, only the listing changes.
void DocumentTableView::ReloadTableData()
{
    m_dataset = FileDocUtils::getDir(m_docPath);
    if (isViewLoaded())
        tableView()->reloadData();
}

int DocumentTableView::numberOfRows(kit::TableView*, int)
{
    return int(m_dataset.size());
}

bool DocumentTableView::canEditRow(kit::TableView*, const kit::IndexPath&)
{
    return true;
}

int DocumentTableView::heightForRow(kit::TableView*, const kit::IndexPath&)
{
    return rowHeight;
}

kit::TableViewCell* DocumentTableView::cellForRow(kit::TableView* table, const kit::IndexPath& row)
{
    // at() requires a row inside the listing, so the table's row count must be the one that
    // numberOfRows gave for this same m_dataset.
    return dirInfoCell(table, 16, m_dataset.at(row.row));
}

QList<kit::TableViewRowAction> DocumentTableView::editActionsForRow(kit::TableView*, const kit::IndexPath&)
{
    // The entry is taken at the moment of the tap, from the listing shown then.
    auto entryAt = [this](const kit::IndexPath& row) -> std::optional<DirInfo> {
        // A reload between the swipe and the tap may have shortened the listing. With three
        // entries left, rows 0 to 2 give an entry and row 3 gives none, so the action does
        // nothing.
        if (row.row < 0 || row.row >= m_dataset.size())
            return std::nullopt;
        return m_dataset.at(row.row);
    };
    kit::TableViewRowAction remove(kit::TableViewRowAction::Style::Normal, localized("code_delete", "删除"),
                                   [this, entryAt](const kit::TableViewRowAction&, const kit::IndexPath& row) {
                                       if (std::optional<DirInfo> entry = entryAt(row))
                                           AlertUtils::AlertDeleteFile(this, entry->isDir, entry->name);
                                   });
    // Components run from 0 to 1, so 59 of 255 becomes about 0.23. Dividing by 255 as an integer
    // would give 0.
    remove.setBackgroundColor(kit::Color::srgb(1.0, 59 / 255.0, 48 / 255.0));
    kit::TableViewRowAction rename(kit::TableViewRowAction::Style::Default, localized("code_rename", "重命名"),
                                   [this, entryAt](const kit::TableViewRowAction&, const kit::IndexPath& row) {
                                       if (std::optional<DirInfo> entry = entryAt(row))
                                           AlertUtils::AlertUpdateFile(this, entry->isDir, entry->name);
                                   });
    rename.setBackgroundColor(kit::Color::srgb(1.0, 149 / 255.0, 0.0));
    return {remove, rename};
}

void DocumentTableView::didSelectRow(kit::TableView*, const kit::IndexPath& row)
{
    // The order of the tests below matters. A folder named like an archive opens as a folder, and
    // archives come before openWebView, which would otherwise claim a large one for its size. What
    // remains is opened as text.
    if (row.row < 0 || row.row >= m_dataset.size())
        return;
    // A copy, so the entry stays valid even if a later step replaces m_dataset.
    const DirInfo entry = m_dataset.at(row.row);
    if (entry.isDir) {
        openFolder(entry);
        return;
    }
    static const QStringList archives{QStringLiteral("zip"), QStringLiteral("gz"), QStringLiteral("bz2")};
    if (archives.contains(entry.pathEx)) {
        unpackArchive(entry, row);
        return;
    }
    if (CodeUtils::shard().openWebView(this, entry))
        return;
    openScript(entry, row);
}

void DocumentTableView::openFolder(const DirInfo& entry)
{
    // Made without a parent. The path is set before the push, because the new browser lists its
    // folder when it appears; without a navigation controller nothing would take it over, so it is
    // deleted.
    auto* browser = new DocumentTableView;
    browser->setTitle(entry.name);
    browser->setDocPath(entry.path);
    if (kit::NavigationController* navigation = navigationController())
        navigation->pushViewController(browser, true);
    else
        delete browser;
}

void DocumentTableView::unpackArchive(const DirInfo& entry, const kit::IndexPath& row)
{
    tableView()->deselectRow(row, true);
    if (m_unpacking)
        return; // one archive at a time; the one under way shows its progress
    // Set before the work is queued, so a second tap on an archive is turned away even if the
    // worker has not started yet.
    m_unpacking = true;
    showUnpackProgress(entry.name, 0);
    // Unpacked on a worker, so that the window stays responsive; existing files stay as they are and
    // no entry is written outside the folder. Progress and the outcome come back on the main queue.
    QPointer<DocumentTableView> self(this);
    // The worker gets its own copies and reads no member of the browser, which the main thread may
    // change or destroy while unpacking goes on.
    const QString archive = entry.path;
    const QString name = entry.name;
    const QString folder = m_docPath;
    kit::Dispatch::globalQueue().async([self, archive, name, folder] {
        const auto progress = [self, name](double fraction) {
            // Progress is reported on the worker, but labels belong to the main thread. The
            // QPointer is also tested there, where the browser is destroyed, so it cannot go
            // between the test and the call.
            kit::Dispatch::mainQueue().async([self, name, fraction] {
                // A report that arrives after the end must not put back the label that
                // unpackFinished has taken away.
                if (self && self->m_unpacking)
                    self->showUnpackProgress(name, fraction);
            });
        };
        const std::optional<kit::ZipError> error = kit::Zip::unzipFile(archive, folder, false, {}, progress);
        // The error becomes text while still on the worker, so a plain optional string is what
        // crosses to the main queue; none means success.
        const std::optional<QString> description =
            error ? std::optional<QString>(error->localizedDescription()) : std::nullopt;
        kit::Dispatch::mainQueue().async([self, description] {
            if (self)
                self->unpackFinished(description);
        });
    });
}

void DocumentTableView::showUnpackProgress(const QString& archiveName, double fraction)
{
    // The first report finds no label and makes one; later reports find it as the title view and
    // change just its text.
    auto* label = qobject_cast<kit::Label*>(navigationItem()->titleView());
    if (!label) {
        label = new kit::Label;
        label->setTextAlignment(Qt::AlignHCenter);
        navigationItem()->setTitleView(label);
    }
    // The conversion to int cuts rather than rounds: 0.996 shows as 99%, so 100% appears only once
    // the fraction reaches 1.
    label->setText(localized("code_unpacking", "正在解压") + u' ' + archiveName + u' '
                   + QString::number(int(fraction * 100)) + u'%');
}

// Runs on the main queue as the last step of unpackArchive. Clearing m_unpacking lets the next
// archive start and turns away late progress reports.
void DocumentTableView::unpackFinished(const std::optional<QString>& error)
{
    m_unpacking = false;
    navigationItem()->setTitleView(nullptr);
    if (error)
        showAlert(*error);
    else
        ReloadTableData();
}

void DocumentTableView::openScript(const DirInfo& entry, const kit::IndexPath& row)
{
    // The file is read before the registry is asked for a screen. A file that cannot be read
    // therefore neither makes a screen nor pushes an older one out.
    const std::optional<QString> text = readUtf8File(entry.path);
    if (!text) {
        showAlert(QStringLiteral("open file fail!"));
        tableView()->deselectRow(row, true);
        return;
    }
    PyCodeView* screen = CodeUtils::shard().getViewOrCreate(entry.path, entry.name);
    screen->setDocView(this);
    screen->setDoctext(*text);
    // Presenting is put off to a later turn of the main queue. By then the browser may be gone, or
    // the registry may have dropped the screen, so both are held through QPointers.
    QPointer<DocumentTableView> self(this);
    QPointer<PyCodeView> code(screen);
    kit::Dispatch::mainQueue().async([self, code] {
        // A second tap before the first presentation is on display presents nothing more.
        if (self && code && !code->window() && !code->parentViewController())
            self->present(new PyNavThemeView(code), true);
    });
}

void DocumentTableView::showAlert(const QString& message)
{
    auto* alert = new kit::AlertController(localized("code_tip", "提示"), message, kit::AlertController::Style::Alert);
    alert->addAction(kit::AlertAction(localized("code_ok", "确定"), kit::AlertAction::Style::Default));
    present(alert, true);
}

void DocumentTableView::doAdd(kit::BarButtonItem* sender)
{
    // With no title and no message, the sheet consists of its buttons alone.
    auto* sheet = new kit::AlertController(QString(), QString(), kit::AlertController::Style::ActionSheet);
    QPointer<DocumentTableView> self(this);
    sheet->addAction(kit::AlertAction(localized("code_new_dir", "新建文件夹"), kit::AlertAction::Style::Default,
                                      [self](const kit::AlertAction&) {
                                          if (self)
                                              AlertUtils::AlertCreateDirs(self);
                                      }));
    sheet->addAction(kit::AlertAction(localized("code_new_file", "新文件"), kit::AlertAction::Style::Default,
                                      [self](const kit::AlertAction&) {
                                          if (self)
                                              AlertUtils::AlertCreateFile(self);
                                      }));
    sheet->addAction(kit::AlertAction(QStringLiteral("iCloud"), kit::AlertAction::Style::Default,
                                      [self](const kit::AlertAction&) {
                                          if (!self)
                                              return;
                                          auto* picker = new kit::DocumentPickerViewController(
                                              importDocumentTypes(), kit::DocumentPickerViewController::Mode::Import);
                                          picker->setAllowsMultipleSelection(true);
                                          // The picked items come back through
                                          // documentPickerDidPickDocuments, which imports them
                                          // into the folder this browser shows.
                                          picker->setDelegate(self);
                                          self->present(picker, true);
                                      }));
    sheet->addAction(kit::AlertAction(localized("code_cancel", "取消"), kit::AlertAction::Style::Cancel));
    // A sheet shown as a popover points at the add button; without a popover controller there is
    // nothing to anchor.
    if (kit::PopoverPresentationController* popover = sheet->popoverPresentationController())
        popover->setBarButtonItem(sender);
    present(sheet, true);
}

const QStringList& DocumentTableView::importDocumentTypes()
{
    // These are Apple's uniform type identifiers. public.item stands for files and folders alike,
    // so importOne has to handle a picked folder as well.
    static const QStringList types{QStringLiteral("public.image"),   QStringLiteral("public.audio"),
                                   QStringLiteral("public.movie"),   QStringLiteral("public.text"),
                                   QStringLiteral("public.item"),    QStringLiteral("public.content"),
                                   QStringLiteral("public.source-code")};
    return types;
}

void DocumentTableView::documentPickerDidPickDocuments(kit::DocumentPickerViewController*, const QList<QUrl>& urls)
{
    // The list is read again once, after the last item, and also when some copies failed. Items
    // are copied one after another, so two picks with the same name get different targets.
    for (const QUrl& url : urls)
        importOne(url);
    ReloadTableData();
}

void DocumentTableView::importOne(const QUrl& url)
{
    const QString source = url.toLocalFile();
    const QFileInfo info(source);
    const QString fileName = info.fileName();
    // The extension is what follows the last dot, unless that dot begins the name.
    const qsizetype dot = fileName.lastIndexOf(u'.');
    // "a.tar.gz" splits into "a.tar" and "gz". ".profile" has its dot at 0 and a name without a
    // dot gives -1; both stay whole with an empty extension.
    const QString base = dot > 0 ? fileName.left(dot) : fileName;
    const QString ext = dot > 0 ? fileName.mid(dot + 1) : QString();
    const bool isFolder = info.isDir();

    QString target = m_docPath + u'/' + fileName;
    // A free name is kept as it is. If "a.py" is taken, the loop tries "a_1.py", then "a_2.py",
    // until one is free; ".profile" becomes ".profile_1".
    for (qint64 n = 1; kit::itemExists(target); ++n) {
        target = m_docPath + u'/' + base + u'_' + QString::number(n);
        if (!isFolder && !ext.isEmpty())
            target += u'.' + ext;
    }
    // A failed copy is passed over; the other picked items still come.
    std::error_code error;
    // `recursive` brings a folder's content along, and `copy_symlinks` copies a link as a link
    // instead of what it leads to. No overwrite option is given, so a file that appears at the
    // target meanwhile makes the copy fail. UTF-16 paths keep names intact whatever the locale.
    std::filesystem::copy(std::filesystem::path(source.toStdU16String()),
                          std::filesystem::path(target.toStdU16String()),
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::copy_symlinks,
                          error);
}

void DocumentTableView::doICloud(kit::BarButtonItem*)
{
    const std::optional<QUrl>& iCloud = iCloudDriveContainer();
    // Looked up again at the tap, because the folder may have gone since the button was placed;
    // the tap then does nothing.
    if (!iCloud || !kit::itemExists(iCloud->toLocalFile()))
        return;
    auto* browser = new DocumentTableView;
    browser->setTitle(QStringLiteral("iCloud"));
    // Set before the push for the same reason as in openFolder: the listing is made when the
    // browser appears.
    browser->setDocPath(iCloud->toLocalFile());
    if (kit::NavigationController* navigation = navigationController())
        navigation->pushViewController(browser, true);
    else
        delete browser;
}
