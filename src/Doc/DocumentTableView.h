#pragma once
#include "Platform/UI/DocumentPicker.h"
#include "Platform/UI/TableViewController.h"
#include "Util/DirInfo.h"

#include <QList>
#include <QString>
#include <QUrl>
#include <optional>


namespace kit {
class BarButtonItem;
}

// The document browser: a table of one folder's entries, folders first. A tap opens a folder in a
// pushed browser, unpacks an archive beside itself (on a worker, its progress in the title),
// previews a page, image or large file, or opens a script in its code screen; the add button
// creates folders and scripts and imports files; a swipe renames or deletes. The root browser shows the documents folder and, when the iCloud documents
// folder exists, a button that opens it. Each appearance lists the folder again.
class DocumentTableView : public kit::TableViewController, public kit::DocumentPickerDelegate {
    Q_OBJECT
public:
    explicit DocumentTableView(QObject* parent = nullptr);

    // Makes "DocumentTableView" known to the storyboards (the Documents tab).
    static void registerClass();

    QList<DirInfo> dataset() const { return m_dataset; }
    QString docPath() const { return m_docPath; }
    void setDocPath(const QString& path) { m_docPath = path; }

    // The iCloud documents folder's location, or none; computed once per process.
    static const std::optional<QUrl>& iCloudDriveContainer();
    // The folder the root browser shows: the app home's "Documents".
    static QString rootDocPath();

    void doICloud(kit::BarButtonItem* sender);
    void doAdd(kit::BarButtonItem* sender);
    // Copies the picked files and folders into this folder, each under a free name, then lists it.
    void documentPickerDidPickDocuments(kit::DocumentPickerViewController* picker, const QList<QUrl>& urls) override;
    // Lists the folder again and reloads every row.
    void ReloadTableData();

    // The document types the import picker offers, in order.
    static const QStringList& importDocumentTypes();

    static constexpr int rowHeight = 66;

    // Table data source and delegate.
    int numberOfRows(kit::TableView* table, int section) override;
    kit::TableViewCell* cellForRow(kit::TableView* table, const kit::IndexPath& row) override;
    bool canEditRow(kit::TableView* table, const kit::IndexPath& row) override;
    int heightForRow(kit::TableView* table, const kit::IndexPath& row) override;
    void didSelectRow(kit::TableView* table, const kit::IndexPath& row) override;
    QList<kit::TableViewRowAction> editActionsForRow(kit::TableView* table, const kit::IndexPath& row) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void placeICloudButton();
    void openFolder(const DirInfo& entry);
    void unpackArchive(const DirInfo& entry, const kit::IndexPath& row);
    void showUnpackProgress(const QString& archiveName, double fraction);
    void unpackFinished(const std::optional<QString>& error);
    void openScript(const DirInfo& entry, const kit::IndexPath& row);
    void showAlert(const QString& message);
    void importOne(const QUrl& url);

    QList<DirInfo> m_dataset;
    QString m_docPath;
    bool m_iCloudButtonDecided = false;
    bool m_unpacking = false;
};
