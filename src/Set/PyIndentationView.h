#pragma once
#include "Platform/UI/Switch.h"
#include "Platform/UI/TableViewController.h"
#include <QPointer>
#include <optional>

// Line numbers on or off (a switch, stored at once) and the text one level of indentation inserts: a
// tab or one to eight spaces (a tap stores it and goes back).
class PyIndentationView : public kit::TableViewController {
    Q_OBJECT
public:
    explicit PyIndentationView(kit::TableView::Style style = kit::TableView::Style::Plain, QObject* parent = nullptr);

    // The row of the current indentation, and the line-number switch; none before the view loads.
    std::optional<int> mIndex() const { return m_index; }
    kit::Switch* showLineSwitch() const { return m_showLineSwitch; }

    int numberOfSections(kit::TableView* table) override;
    int numberOfRows(kit::TableView* table, int section) override;
    kit::TableViewCell* cellForRow(kit::TableView* table, const kit::IndexPath& row) override;
    int heightForRow(kit::TableView* table, const kit::IndexPath& row) override;
    void didSelectRow(kit::TableView* table, const kit::IndexPath& row) override;

    // The switch's action: stores its state under "shouldShowLine".
    void changeShowLine(kit::Switch* sender);

protected:
    void viewDidLoad() override;

private:
    std::optional<int> m_index;
    QPointer<kit::Switch> m_showLineSwitch;
};
