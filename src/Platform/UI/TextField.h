#pragma once
#include <QLineEdit>
#include <QPointer>
#include "Color.h"
#include "Font.h"

namespace kit {

class TextField;

// Asked when the user presses Return in a text field.
class TextFieldDelegate {
public:
    virtual ~TextFieldDelegate() = default;
    virtual bool textFieldShouldReturn(TextField* /*field*/) { return true; }
};

// A single-line text field with a placeholder, a delegate and the first-responder calls. A field
// with an input accessory view shows it as the keyboard (see Keyboard) while it has the focus.
class TextField : public QLineEdit {
    Q_OBJECT
public:
    explicit TextField(QWidget* parent = nullptr);

    QString placeholder() const { return placeholderText(); }
    void setPlaceholder(const QString& text) { setPlaceholderText(text); }
    using QLineEdit::setFont;
    void setFont(const Font& font) { QLineEdit::setFont(font.toQFont()); }
    void setTextColor(const Color& color);

    // Not owned; the caller keeps it alive while it is set.
    TextFieldDelegate* delegate() const { return m_delegate; }
    void setDelegate(TextFieldDelegate* delegate) { m_delegate = delegate; }

    QWidget* inputAccessoryView() const { return m_accessory; }
    void setInputAccessoryView(QWidget* view);

    // Takes the keyboard focus; false when the field is not on display and so cannot.
    bool becomeFirstResponder();
    bool resignFirstResponder();
    bool isFirstResponder() const { return hasFocus(); }

private:
    TextFieldDelegate* m_delegate = nullptr;
    QPointer<QWidget> m_accessory;
};

} // namespace kit
