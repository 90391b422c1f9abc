/*
 * Fills a horizontal strip with a button for each row action and reports a click as the action's
 * index, leaving it to the receiver to run the action.
 */
#include "TableViewRowActionsView.h"
#include <QHBoxLayout>
#include <QPushButton>

namespace kit {

TableViewRowActionsView::TableViewRowActionsView(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

void TableViewRowActionsView::setActions(const IndexPath& row, const QList<TableViewRowAction>& actions)
{
    // Deleting a button also takes it out of the layout, so each call starts with an empty strip.
    qDeleteAll(m_buttons);
    m_buttons.clear();
    m_row = row;
    m_actions = actions;
    auto* box = static_cast<QHBoxLayout*>(layout());
    for (int i = 0; i < actions.size(); ++i) {
        auto* button = new QPushButton(actions[i].title(), this);
        button->setFlat(true);
        button->setAutoFillBackground(true);
        button->setCursor(Qt::PointingHandCursor);
        button->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; color: white; border: none;"
                                             " padding: 0 16px; }")
                                  .arg(actions[i].backgroundColor().toQColor().name(QColor::HexArgb)));
        button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
        // The index follows the order of the actions, not the places on screen: with two actions
        // the strip reads 1, 0 from left to right.
        connect(button, &QPushButton::clicked, this, [this, i] { emit actionChosen(i); });
        m_buttons.append(button);
        box->insertWidget(0, button); // the first action ends up at the trailing edge
    }
}

} // namespace kit
