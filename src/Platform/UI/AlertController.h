#pragma once
#include <QList>
#include <QString>
#include <functional>
#include "ViewController.h"

class QPushButton;
class QVBoxLayout;

namespace kit {

class TextField;

// One button of an alert or action sheet.
class AlertAction {
public:
    enum class Style { Default, Cancel, Destructive };
    using Handler = std::function<void(const AlertAction&)>;

    AlertAction(const QString& title, Style style, Handler handler = {})
        : m_title(title), m_style(style), m_handler(std::move(handler)) {}

    QString title() const { return m_title; }
    Style style() const { return m_style; }
    const Handler& handler() const { return m_handler; }

private:
    QString m_title;
    Style m_style;
    Handler m_handler;
};

// An alert (a card in the middle of the window, with text fields and buttons) or an action sheet (a
// list of buttons at the bottom of the window or, in a wide window with an anchor, in a popover).
// A button dismisses the alert and then calls its action's handler, which can still read the text
// fields. Buttons follow the desktop's rules: two side by side with the cancel one first, more in a
// column with the cancel one last. Return chooses the first default-style action while a text field
// is being edited; Escape and, for a sheet, a click outside choose the cancel action (a sheet without
// one just closes). A notice with only an OK button closes through it on Escape and Return alike.
class AlertController : public ViewController {
    Q_OBJECT
public:
    enum class Style { ActionSheet, Alert };

    AlertController(const QString& title, const QString& message, Style style, QObject* parent = nullptr);
    ~AlertController() override;

    Style preferredStyle() const { return m_style; }
    QString message() const { return m_message; }

    void addAction(const AlertAction& action);
    QList<AlertAction> actions() const { return m_actions; }
    // Adds a text field (alerts only) and lets `configure` set it up.
    void addTextField(const std::function<void(TextField*)>& configure = {});
    QList<TextField*> textFields() const { return m_textFields; }

    // The button that shows action `index`, once the view is loaded.
    QPushButton* buttonForAction(int index) const { return m_buttons.value(index); }

    // Chooses the cancel action as a click outside a sheet or Escape does.
    void cancelFromOutside();

    bool eventFilter(QObject* watched, QEvent* event) override;

protected:
    void loadView() override;
    void viewDidAppear(bool animated) override;

private:
    void choose(int index);
    // An alert whose only action is a default-style one (an OK), which Escape and Return choose.
    bool isNotice() const;

    Style m_style;
    QString m_message;
    QList<AlertAction> m_actions;
    QList<TextField*> m_textFields;
    QList<QPushButton*> m_buttons;
    bool m_chosen = false;
};

} // namespace kit
