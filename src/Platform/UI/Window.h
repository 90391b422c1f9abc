#pragma once
#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>
#include "Color.h"
#include "ViewController.h"

namespace kit {

// The app's top-level window: it shows its root screen and, over it, the presented screens: full
// screen ones over all of the window, popovers as panels anchored to their source (a tap outside or
// Escape closes them), alerts as cards in the middle and action sheets at the bottom or, when the
// window is wide and the sheet has an anchor, as popovers. The window is compact when it is narrower
// than compactWidth points; then popovers show full screen unless their delegate answers None.
// Main thread only.
class Window : public QWidget {
    Q_OBJECT
public:
    static constexpr int compactWidth = 600;

    explicit Window(QWidget* parent = nullptr);
    ~Window() override;

    // The window last shown, or none.
    static Window* keyWindow();
    static QList<Window*> all();
    // The window that holds `widget`, or none.
    static Window* of(const QWidget* widget);

    ViewController* rootViewController() const { return m_root; }
    void setRootViewController(ViewController* controller);

    // The colour of buttons, bar items and the selected tab; system blue until set.
    Color tintColor() const { return m_tint; }
    void setTintColor(const Color& color);
    // The tint that a widget is drawn with: the tint of the nearest bar above it that has one of its
    // own, else its window's (system blue outside a kit window).
    static QColor tintFor(const QWidget* widget);

    bool isCompact() const { return width() < compactWidth; }

    void setVisible(bool visible) override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    // Escape that nothing under the keyboard took goes to the screen presented on top, so that a
    // dialog closes even while the keyboard is still in the screen below it.
    void keyPressEvent(QKeyEvent* event) override;

private:
    friend class ViewController;
    enum class Form { FullScreen, Popover, Alert, Sheet };
    struct Layer {
        ViewController* controller;
        ViewController* presenter;
        Form form;
        QPointer<QWidget> host;  // covers the window; holds the card
        QPointer<QWidget> card;  // holds the controller's view
    };

    void present(ViewController* presenter, ViewController* controller, bool animated,
                 std::function<void()> completion);
    void dismiss(ViewController* controller, bool animated, std::function<void()> completion);
    // The controller was destroyed while presented or presenting: drop its layers at once.
    void forget(ViewController* controller);

    Form formFor(ViewController* controller) const;
    // The root, unless a full-screen layer covers it, and the layers from the top full-screen one up.
    std::vector<ViewController*> onDisplay() const;
    int layerOf(const ViewController* controller) const;
    void placeLayer(Layer& layer);
    void backdropTapped(ViewController* controller);
    void removeLayers(int from, bool animated, std::function<void()> completion,
                      ViewController* dying = nullptr);

    QPointer<ViewController> m_root;
    std::vector<Layer> m_layers;
    bool m_forwardingEscape = false;
    Color m_tint = Color::srgb(0.0, 122.0 / 255.0, 1.0);
};

} // namespace kit
