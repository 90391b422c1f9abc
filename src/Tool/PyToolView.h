#pragma once
#include "Platform/UI/TableViewController.h"

#include <QPointer>
#include <QStringList>

class PyCodeView;
struct DirInfo;

// The tools menu that a code screen shows in a popover: toggle the console pane, share the file,
// format it with black, convert it with 2to3, and pick a file from the documents folder or from the
// folder of the screen's file.
class PyToolView : public kit::TableViewController {
    Q_OBJECT
public:
    explicit PyToolView(kit::TableView::Style style = kit::TableView::Style::Plain, QObject* parent = nullptr);

    // Row titles and their image names, filled when the view loads.
    QStringList dataset() const { return m_dataset; }
    QStringList datasetImage() const { return m_datasetImage; }
    // The code screen that opened the menu; set before the menu is presented.
    PyCodeView* codeView() const;
    void setCodeView(PyCodeView* codeView);

    // Closes the menu's popover and then opens the entry for the code screen: as a preview when the
    // preview takes it, else as text in a code screen; a file that is not UTF-8 text gets a notice.
    void openFile(const DirInfo& entry);

    static inline const QString cellIdentifier = QStringLiteral("testCellID");

    int numberOfRows(kit::TableView* table, int section) override;
    kit::TableViewCell* cellForRow(kit::TableView* table, const kit::IndexPath& row) override;
    void didSelectRow(kit::TableView* table, const kit::IndexPath& row) override;

protected:
    void viewDidLoad() override;

private:
    void closeThen(void (*action)(PyCodeView*));
    void pushPicker(const QString& title, const QString& folder);

    QStringList m_dataset;
    QStringList m_datasetImage;
    QPointer<PyCodeView> m_codeView;
};
