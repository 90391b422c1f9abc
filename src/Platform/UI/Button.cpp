/*
 * Draws a push button from titles, colours and images kept per state. The setters fill maps keyed
 * by state; sizeHint() and paintEvent() read them through forState(). A press and setHighlighted()
 * both lead to the Highlighted state by way of isHighlighted(), and each schedules a repaint.
 */
#include "Button.h"
#include <QPainter>
#include "Window.h"

namespace kit {

Button::Button(Type type, QWidget* parent) : QAbstractButton(parent), m_type(type)
{
    setFocusPolicy(Qt::NoFocus);
    connect(this, &QAbstractButton::pressed, this, qOverload<>(&QWidget::update));
    connect(this, &QAbstractButton::released, this, qOverload<>(&QWidget::update));
}

template <typename T>
std::optional<T> Button::forState(const std::map<State, T>& values, State state)
{
    // With only a Normal value stored, asking for Highlighted gives the Normal one; with neither,
    // the caller supplies its own default.
    if (auto it = values.find(state); it != values.end())
        return it->second;
    if (auto it = values.find(State::Normal); it != values.end())
        return it->second;
    return std::nullopt;
}

void Button::setTitle(const QString& title, State state)
{
    m_titles[state] = title;
    // Keeps the base class's text in step, for code that knows only QAbstractButton, such as
    // accessibility.
    if (state == State::Normal)
        setText(title);
    updateGeometry();
    update();
}

QString Button::title(State state) const
{
    return forState(m_titles, state).value_or(QString());
}

void Button::setTitleColor(const QColor& color, State state)
{
    m_titleColors[state] = color;
    update();
}

void Button::setImage(const std::optional<Image>& image, State state)
{
    // No image removes the entry, so that a Highlighted lookup falls back to Normal again.
    if (image)
        m_images.insert_or_assign(state, *image);
    else
        m_images.erase(state);
    updateGeometry();
    update();
}

void Button::setBackgroundImage(const std::optional<Image>& image, State state)
{
    if (image)
        m_backgrounds.insert_or_assign(state, *image);
    else
        m_backgrounds.erase(state);
    // No updateGeometry() here, as sizeHint() leaves the background out.
    update();
}

void Button::setHighlighted(bool highlighted)
{
    if (m_highlighted == highlighted)
        return;
    m_highlighted = highlighted;
    update();
}

QSize Button::sizeHint() const
{
    // Only Normal content counts, so a press does not change the size asked for. A System button
    // with a 40-wide title, a 20 by 20 image and a font height of 16 asks for 40 + 20 + 4 + 8 = 72
    // by 20 + 12 = 32.
    const QFontMetrics metrics(font());
    const QString text = title(State::Normal);
    int w = text.isEmpty() ? 0 : metrics.horizontalAdvance(text);
    int h = metrics.height();
    if (std::optional<Image> image = forState(m_images, State::Normal)) {
        w += int(std::ceil(image->size().width())) + (text.isEmpty() ? 0 : 4);
        h = std::max(h, int(std::ceil(image->size().height())));
    }
    return {w + (m_type == Type::System ? 8 : 12), std::max(h + 12, 30)};
}

void Button::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const State state = currentState();
    if (std::optional<Image> background = forState(m_backgrounds, state))
        background->draw(p, QRectF(rect()));

    QColor color;
    if (m_type == Type::System) {
        color = forState(m_titleColors, state).value_or(Window::tintFor(this));
        if (isHighlighted())
            color.setAlphaF(color.alphaF() * 0.35);
    } else {
        color = forState(m_titleColors, state).value_or(Qt::white);
    }
    // Comes last, so that it overrides title colours set for a state as well as the tint. Images
    // are drawn the same as when enabled.
    if (!isEnabled())
        color = QColor(150, 150, 150);

    const QString text = title(state);
    QRectF content = rect();
    if (std::optional<Image> image = forState(m_images, state)) {
        const QSizeF size = image->size();
        const qreal textWidth = text.isEmpty() ? 0 : QFontMetricsF(font()).horizontalAdvance(text) + 4;
        // Image and title are centred as one group, with the gap counted in textWidth. In a width
        // of 100, a 20-wide image and a 36-wide title start at (100 - 20 - 40) / 2 = 20, and the
        // title at 44.
        QRectF target(QPointF((width() - size.width() - textWidth) / 2, (height() - size.height()) / 2), size);
        image->draw(p, target);
        content.setLeft(target.right() + 4);
        if (!text.isEmpty()) {
            p.setPen(color);
            p.drawText(content, Qt::AlignLeft | Qt::AlignVCenter, text);
        }
        return;
    }
    p.setPen(color);
    p.drawText(content, Qt::AlignCenter, text);
}

} // namespace kit
