#pragma once
#include <QList>
#include <QWidget>
#include "TableViewIndexPath.h"
#include "TableViewRowAction.h"

class QPushButton;

namespace kit {

// The strip of action buttons that a swiped row shows at its trailing edge; the first action stands
// at the edge, the others follow it leftwards.
class TableViewRowActionsView : public QWidget {
    Q_OBJECT
public:
    explicit TableViewRowActionsView(QWidget* parent = nullptr);

    void setActions(const IndexPath& row, const QList<TableViewRowAction>& actions);
    IndexPath row() const { return m_row; }
    const QList<TableViewRowAction>& actions() const { return m_actions; }
    // The buttons in the order of the actions.
    QList<QPushButton*> buttons() const { return m_buttons; }

signals:
    void actionChosen(int index);

private:
    IndexPath m_row;
    QList<TableViewRowAction> m_actions;
    QList<QPushButton*> m_buttons;
};

} // namespace kit
