/*
 * Builds an alert or action sheet from actions and text fields collected beforehand, and turns a
 * click, a key press or an outside cancel into at most one choice. Actions and fields have to be
 * added before loadView() runs, because it lays out the card from those lists in one pass. Buttons
 * are stored in the order of the actions even when shown in another, so one index serves both. A
 * chosen action goes through choose(), which passes its handler on to run with the dismissal.
 */
#include "AlertController.h"
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include "TextField.h"

namespace kit {

AlertController::AlertController(const QString& title, const QString& message, Style style, QObject* parent)
    : ViewController(parent), m_style(style), m_message(message)
{
    setTitle(title);
    if (style == Style::ActionSheet)
        setModalPresentationStyle(ModalPresentationStyle::Popover);
}

AlertController::~AlertController()
{
    // Fields of an alert that never loaded its view have no parent widget to take them.
    for (TextField* field : std::as_const(m_textFields)) {
        if (!field->parentWidget())
            delete field;
    }
}

void AlertController::addAction(const AlertAction& action)
{
    m_actions.append(action);
}

void AlertController::addTextField(const std::function<void(TextField*)>& configure)
{
    // On an action sheet the call does nothing, and the configure function is not run.
    if (m_style != Style::Alert)
        return;
    auto* field = new TextField;
    // Lets eventFilter() see Return and Escape before the field handles them.
    field->installEventFilter(this);
    m_textFields.append(field);
    if (configure)
        configure(field);
}

void AlertController::loadView()
{
    auto* card = new QWidget;
    card->setObjectName("kitAlert");
    card->setMinimumWidth(m_style == Style::Alert ? 270 : 300);
    // Catches keys when the card itself has the focus, as viewDidAppear() arranges for an alert
    // without fields.
    card->installEventFilter(this);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(16, 16, 16, 12);
    column->setSpacing(8);
    if (!title().isEmpty()) {
        auto* heading = new QLabel(title());
        QFont f = heading->font();
        f.setBold(true);
        heading->setFont(f);
        heading->setAlignment(Qt::AlignCenter);
        heading->setWordWrap(true);
        column->addWidget(heading);
    }
    if (!m_message.isEmpty()) {
        auto* text = new QLabel(m_message);
        text->setAlignment(Qt::AlignCenter);
        text->setWordWrap(true);
        column->addWidget(text);
    }
    for (TextField* field : std::as_const(m_textFields))
        column->addWidget(field);

    for (int i = 0; i < m_actions.size(); ++i) {
        auto* button = new QPushButton(m_actions[i].title());
        button->setAutoDefault(false);
        if (m_actions[i].style() == AlertAction::Style::Destructive)
            button->setStyleSheet("color: #ff3b30;");
        if (m_actions[i].style() == AlertAction::Style::Cancel) {
            QFont f = button->font();
            f.setBold(true);
            button->setFont(f);
        }
        // The index is captured by value and refers to the list of actions, not to the position on
        // screen.
        connect(button, &QPushButton::clicked, this, [this, i] { choose(i); });
        m_buttons.append(button);
    }
    // Cancel first when two sit side by side, last in a column.
    QList<int> order;
    // Other actions are gathered first, then the cancel one is placed. An alert with OK, Cancel
    // gives 0, then 1 in front: Cancel, OK. With Cancel, Save, Delete it gives 1, 2, then 0 at the
    // end.
    for (int i = 0; i < m_actions.size(); ++i) {
        if (m_actions[i].style() != AlertAction::Style::Cancel)
            order.append(i);
    }
    const bool sideBySide = m_style == Style::Alert && m_actions.size() == 2;
    for (int i = 0; i < m_actions.size(); ++i) {
        if (m_actions[i].style() == AlertAction::Style::Cancel) {
            if (sideBySide)
                order.prepend(i);
            else
                order.append(i);
        }
    }
    QBoxLayout* buttons = sideBySide ? static_cast<QBoxLayout*>(new QHBoxLayout)
                                     : static_cast<QBoxLayout*>(new QVBoxLayout);
    buttons->setSpacing(6);
    for (int i : order)
        buttons->addWidget(m_buttons[i]);
    column->addSpacing(4);
    column->addLayout(buttons);
    setView(card);
}

void AlertController::viewDidAppear(bool)
{
    // Something has to take the focus, or the event filters would get no key presses.
    if (!m_textFields.isEmpty())
        m_textFields.first()->becomeFirstResponder();
    else if (!m_buttons.isEmpty())
        view()->setFocus();
}

void AlertController::choose(int index)
{
    // The flag makes the first choice final: a second click or key press before the card is gone
    // would otherwise run another handler.
    if (m_chosen || index < 0 || index >= m_actions.size())
        return;
    m_chosen = true;
    // The completion holds a copy, so it does not reach back into this controller for the handler.
    const AlertAction action = m_actions[index];
    dismiss(true, [action] {
        if (action.handler())
            action.handler()(action);
    });
}

void AlertController::cancelFromOutside()
{
    for (int i = 0; i < m_actions.size(); ++i) {
        if (m_actions[i].style() == AlertAction::Style::Cancel) {
            choose(i);
            return;
        }
    }
    // A notice with nothing but its OK button closes through it, as a desktop dialog does.
    if (isNotice()) {
        choose(0);
        return;
    }
    // A sheet without a cancel action closes with no handler called. An alert with two default
    // actions and no cancel one matches none of these cases and stays open.
    if (m_style == Style::ActionSheet && !m_chosen) {
        m_chosen = true;
        dismiss(true);
    }
}

bool AlertController::isNotice() const
{
    return m_style == Style::Alert && m_actions.size() == 1 && m_actions.first().style() == AlertAction::Style::Default;
}

bool AlertController::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Escape) {
            cancelFromOutside();
            // Escape is consumed even when nothing was closed, so it does not travel on to other
            // widgets.
            return true;
        }
        // Tested before the text field case, so Return closes a notice even while the card has the
        // focus.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && isNotice()) {
            choose(0);
            return true;
        }
        // Elsewhere Return counts only inside a text field and takes the first default-style
        // action: with Cancel, Save, Later that is index 1. If there is none, the key goes on to
        // the field.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && qobject_cast<TextField*>(watched)) {
            for (int i = 0; i < m_actions.size(); ++i) {
                if (m_actions[i].style() == AlertAction::Style::Default) {
                    choose(i);
                    return true;
                }
            }
        }
    }
    return ViewController::eventFilter(watched, event);
}

} // namespace kit
