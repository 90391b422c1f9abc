#pragma once
#include <QLabel>
#include "Color.h"
#include "Font.h"

namespace kit {

// A text label: one line unless more lines are allowed, in a font and colour of its own.
class Label : public QLabel {
    Q_OBJECT
public:
    explicit Label(QWidget* parent = nullptr);
    explicit Label(const QString& text, QWidget* parent = nullptr);

    using QLabel::setFont;
    void setFont(const Font& font) { QLabel::setFont(font.toQFont()); }
    void setTextColor(const Color& color);
    Color textColor() const { return m_textColor; }
    // 1 for one line; 0 for as many as the text needs.
    void setNumberOfLines(int lines);
    int numberOfLines() const { return m_lines; }
    void setTextAlignment(Qt::Alignment alignment) { setAlignment(alignment | Qt::AlignVCenter); }
    void sizeToFit() { resize(sizeHint()); }

private:
    Color m_textColor = Color::black();
    int m_lines = 1;
};

} // namespace kit
