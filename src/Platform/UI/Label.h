#pragma once
#include <QLabel>
#include "Color.h"
#include "Font.h"

namespace kit {

// A one-line plain-text label in a font and colour of its own.
class Label : public QLabel {
    Q_OBJECT
public:
    explicit Label(QWidget* parent = nullptr);
    explicit Label(const QString& text, QWidget* parent = nullptr);

    using QLabel::setFont;
    void setFont(const Font& font) { QLabel::setFont(font.toQFont()); }
    void setTextColor(const Color& color);
    Color textColor() const { return m_textColor; }
    void setTextAlignment(Qt::Alignment alignment) { setAlignment(alignment | Qt::AlignVCenter); }
    void sizeToFit() { resize(sizeHint()); }

private:
    Color m_textColor = Color::black();
};

} // namespace kit
