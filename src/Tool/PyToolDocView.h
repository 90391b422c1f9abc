#pragma once
#include "Platform/UI/TableViewController.h"
#include "Util/DirInfo.h"

#include <QList>
#include <QPointer>
#include <QString>

class PyToolView;

// The tools menu's file picker: a read-only listing of one folder, made when the view loads. A folder
// row pushes a picker on that folder; a file row has the tools menu open the file.
class PyToolDocView : public kit::TableViewController {
    Q_OBJECT
public:
    explicit PyToolDocView(kit::TableView::Style style = kit::TableView::Style::Plain, QObject* parent = nullptr);

    QList<DirInfo> dataset() const { return m_dataset; }
    // The folder listed; the app's documents folder unless set before the view loads.
    QString docPath() const { return m_docPath; }
    void setDocPath(const QString& path) { m_docPath = path; }
    // The tools menu in whose popover the picker is shown.
    PyToolView* toolView() const { return m_toolView; }
    void setToolView(PyToolView* toolView) { m_toolView = toolView; }

    static constexpr int rowHeight = 64;

    int numberOfRows(kit::TableView* table, int section) override;
    kit::TableViewCell* cellForRow(kit::TableView* table, const kit::IndexPath& row) override;
    int heightForRow(kit::TableView* table, const kit::IndexPath& row) override;
    void didSelectRow(kit::TableView* table, const kit::IndexPath& row) override;

protected:
    void viewDidLoad() override;

private:
    QList<DirInfo> m_dataset;
    QString m_docPath;
    QPointer<PyToolView> m_toolView;
};
