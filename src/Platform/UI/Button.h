#pragma once
#include <QAbstractButton>
#include <QColor>
#include <map>
#include <optional>
#include "Font.h"
#include "Image.h"

namespace kit {

// A button. The system type draws its title in the tint colour and dims it while pressed; the
// custom type draws its background image, image and title as set for its state (normal or
// highlighted, falling back to normal). A click is the touch-up-inside event: clicked().
// It can be highlighted from code too, as a popup of choices does.
class Button : public QAbstractButton {
    Q_OBJECT
public:
    enum class Type { System, Custom };
    enum class State { Normal, Highlighted };

    explicit Button(Type type = Type::System, QWidget* parent = nullptr);

    void setTitle(const QString& title, State state = State::Normal);
    QString title(State state = State::Normal) const;
    void setTitleColor(const QColor& color, State state = State::Normal);
    void setImage(const std::optional<Image>& image, State state = State::Normal);
    void setBackgroundImage(const std::optional<Image>& image, State state = State::Normal);
    using QAbstractButton::setFont;
    void setFont(const Font& font) { QAbstractButton::setFont(font.toQFont()); updateGeometry(); }

    // Highlighted while pressed, or while set so from code.
    bool isHighlighted() const { return isDown() || m_highlighted; }
    void setHighlighted(bool highlighted);
    State currentState() const { return isHighlighted() ? State::Highlighted : State::Normal; }
    QString currentTitle() const { return title(currentState()); }

    void sizeToFit() { resize(sizeHint()); }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    template <typename T>
    static std::optional<T> forState(const std::map<State, T>& values, State state);

    Type m_type;
    bool m_highlighted = false;
    std::map<State, QString> m_titles;
    std::map<State, QColor> m_titleColors;
    std::map<State, Image> m_images;
    std::map<State, Image> m_backgrounds;
};

} // namespace kit
