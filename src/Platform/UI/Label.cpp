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
    QPalette p = palette();
    p.setColor(QPalette::WindowText, color.toQColor());
    setPalette(p);
}

void Label::setNumberOfLines(int lines)
{
    m_lines = lines;
    setWordWrap(lines != 1);
}

} // namespace kit
