#include "TextField.h"
#include "Keyboard.h"

#include <limits>

namespace kit {

TextField::TextField(QWidget* parent) : QLineEdit(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // A line edit keeps 32,767 characters and drops the rest of a paste without a word.
    setMaxLength(std::numeric_limits<int>::max());
    connect(this, &QLineEdit::returnPressed, this, [this] {
        if (m_delegate)
            m_delegate->textFieldShouldReturn(this);
    });
}

void TextField::setTextColor(const Color& color)
{
    QPalette p = palette();
    p.setColor(QPalette::Text, color.toQColor());
    setPalette(p);
}

void TextField::setInputAccessoryView(QWidget* view)
{
    m_accessory = view;
    Keyboard::attach(this, view);
}

bool TextField::becomeFirstResponder()
{
    if (!isVisible() || !isEnabled())
        return false;
    // In a window that is not active the field takes the focus when the user comes back to it.
    setFocus(Qt::OtherFocusReason);
    return true;
}

bool TextField::resignFirstResponder()
{
    if (hasFocus())
        clearFocus();
    return true;
}

} // namespace kit
