#include "Label.h"

namespace kit {

Label::Label(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
}

Label::Label(const QString& text, QWidget* parent) : Label(parent)
{
    setText(text);
}

void Label::setTextColor(const Color& color)
{
    m_textColor = color;
    // A label draws in the role that contrasts with the background it inherits: WindowText on a
    // window, Text inside a scroll area's viewport (a table), ButtonText on a button.
    QPalette p = palette();
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(role, color.toQColor());
    setPalette(p);
}

} // namespace kit
