/*
 * Shows a root screen and a stack of presented screens in one widget, and sends them their
 * appearance calls. present() pushes a layer, made of a backdrop, a card and the screen's view,
 * while dismiss() and forget() both take layers off through removeLayers(). Each compares which
 * screens are on display before and after, begins the transitions at once and ends them from the
 * event loop, followed by the completion. m_layers runs from bottom to top and has to stay in step
 * with the m_presented and m_presenting links of the screens; placeLayer() works out the geometry
 * from each layer's form.
 */
#include "Window.h"
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <functional>
#include "AlertController.h"
#include "Keyboard.h"
#include "PresentationController.h"

namespace kit {

namespace {

QList<Window*>& windows()
{
    static QList<Window*> list;
    return list;
}

// A guarded pointer, so it turns null by itself when that window is destroyed.
QPointer<Window>& lastShown()
{
    static QPointer<Window> window;
    return window;
}

// Covers the window under a presented screen: dims it for alerts and sheets and reports a tap
// outside the presented card.
class Backdrop : public QWidget {
public:
    // An empty callback makes a backdrop that swallows presses and leaves Escape alone.
    Backdrop(QWidget* parent, QColor dim, std::function<void()> tapped)
        : QWidget(parent), m_dim(dim), m_tapped(std::move(tapped)) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (m_dim.alpha() > 0)
            QPainter(this).fillRect(rect(), m_dim);
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        // Accepted even without a callback, so that the press does not travel on to the window
        // below.
        event->accept();
        // Deferred because the callback can take down this very backdrop; with this as context the
        // call is dropped if the backdrop goes first.
        if (m_tapped)
            QTimer::singleShot(0, this, m_tapped);
    }
    // Escape, unhandled by the presented screen, closes what a tap outside closes.
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Escape && m_tapped) {
            event->accept();
            QTimer::singleShot(0, this, m_tapped);
            return;
        }
        QWidget::keyPressEvent(event);
    }

private:
    QColor m_dim;
    std::function<void()> m_tapped;
};

// The panel that holds a popover's, an alert's or a sheet's view.
class Card : public QWidget {
public:
    Card(QWidget* parent, bool framed) : QWidget(parent), m_framed(framed) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!m_framed)
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QColor(0, 0, 0, 60));
        p.setBrush(palette().window());
        // The half-pixel inset puts the one-pixel outline on pixel centres and keeps it inside the
        // widget.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    }

private:
    bool m_framed;
};

// The gap in pixels between a card and the window's edges, and between a popover and its anchor.
constexpr int margin = 8;

// What a card's content asks for, never less than its minimum.
QSize preferredSize(QWidget* view, QSize fallback)
{
    if (!view)
        return fallback;
    // The larger value wins on each axis: a hint of 200x300 with a minimum of 250x100 gives
    // 250x300. The fallback is for a missing view, not for a small one.
    return view->sizeHint().expandedTo(view->minimumSizeHint()).expandedTo(view->minimumSize());
}
// The fixed size of an ordinary screen's popover before it is fitted to the window; alerts shown
// as popovers use it just as a fallback.
const QSize popoverSize(320, 480);

} // namespace

// The screens whose views are on display: the root unless a full-screen layer covers it, and every
// layer from the top-most full-screen one up.
static std::vector<ViewController*> visibleControllers(ViewController* root,
                                                       const std::vector<ViewController*>& layers,
                                                       const std::vector<bool>& fullScreen)
{
    // Index of the highest full-screen layer, or -1. With a popover, a full-screen layer and an
    // alert it is 1, so layers 1 and 2 are shown and the root is not; with no full-screen layer
    // the root and all layers are. Both vectors need the same length.
    int top = -1;
    for (int i = 0; i < int(layers.size()); ++i) {
        if (fullScreen[i])
            top = i;
    }
    std::vector<ViewController*> shown;
    if (top < 0 && root)
        shown.push_back(root);
    for (int i = std::max(top, 0); i < int(layers.size()); ++i)
        shown.push_back(layers[i]);
    return shown;
}

Window::Window(QWidget* parent) : QWidget(parent)
{
    windows().append(this);
    // Closing hides the window and leaves the object and its screens alive.
    setAttribute(Qt::WA_DeleteOnClose, false);
}

Window::~Window()
{
    // Leaves the list first, so that nothing running during the teardown finds this window through
    // all().
    windows().removeAll(this);
    if (QWidget* input = Keyboard::currentInput(); input && input->window() == this)
        Keyboard::inputDidEndEditing(input);
    // Clears the links without appearance calls. Screens owned by the window are deleted later by
    // the QObject base, and with both links null their destructors do not look for layers to
    // remove.
    for (Layer& layer : m_layers) {
        if (layer.presenter)
            layer.presenter->m_presented = nullptr;
        layer.controller->m_presenting = nullptr;
    }
    m_layers.clear();
    // Screens that the window does not own outlive it, with their views.
    ViewController::releaseForeignViews(this, this);
}

Window* Window::keyWindow()
{
    // The window shown last stays the key window even while hidden; before any was shown the
    // oldest one serves, and with no windows the result is null.
    if (lastShown())
        return lastShown();
    return windows().value(0);
}

QList<Window*> Window::all()
{
    return windows();
}

Window* Window::of(const QWidget* widget)
{
    return widget ? qobject_cast<Window*>(widget->window()) : nullptr;
}

QColor Window::tintFor(const QWidget* widget)
{
    // The nearest widget carrying the property wins, starting with the widget itself, then the
    // window's tint, then a fixed blue for widgets outside any Window.
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        const QVariant own = w->property("kitTintColor");
        if (own.isValid())
            return own.value<QColor>();
    }
    if (Window* w = of(widget))
        return w->tintColor().toQColor();
    return Color::srgb(0.0, 122.0 / 255.0, 1.0).toQColor();
}

void Window::setTintColor(const Color& color)
{
    m_tint = color;
    // No colour is handed to the widgets; those that look it up while painting get the new one on
    // the repaint.
    for (QWidget* child : findChildren<QWidget*>())
        child->update();
}

void Window::setRootViewController(ViewController* controller)
{
    if (controller == m_root)
        return;
    if (ViewController* old = m_root) {
        if (isVisible())
            old->beginAppearanceTransition(false, false);
        if (QWidget* view = old->viewIfLoaded()) {
            // The view leaves the widget tree between the begin and the end, so the old screen's
            // viewDidDisappear finds it already gone from the window.
            view->hide();
            view->setParent(nullptr);
        }
        if (isVisible())
            old->endAppearanceTransition();
        // Just a screen that was adopted here is deleted, and later, because the call can come
        // from inside that screen's own code.
        if (old->parent() == this)
            old->deleteLater();
    }
    m_root = controller;
    if (!controller)
        return;
    if (!controller->parent())
        controller->setParent(this);
    // While the window is hidden no transition starts here; setVisible() begins it when the window
    // is shown.
    if (isVisible())
        controller->beginAppearanceTransition(true, false);
    QWidget* view = controller->view();
    view->setParent(this);
    view->setGeometry(rect());
    // Keeps the root under the backdrops of layers that are already up.
    view->lower();
    view->show();
    // Tied to the controller, so the call is dropped if the screen is deleted before the event
    // loop turns.
    if (isVisible())
        QTimer::singleShot(0, controller, [controller] { controller->endAppearanceTransition(); });
}

void Window::setVisible(bool visible)
{
    // Without a real change the screens get no appearance calls, and lastShown() stays as it was.
    if (visible == isVisible()) {
        QWidget::setVisible(visible);
        return;
    }
    // The root and the presented screens on display appear and disappear with the window.
    std::vector<QPointer<ViewController>> shown;
    for (ViewController* c : onDisplay())
        shown.emplace_back(c);
    // Begins before the widget changes: the views are then loaded and marked for layout when their
    // Show events arrive.
    for (auto& c : shown)
        c->beginAppearanceTransition(visible, false);
    QWidget::setVisible(visible);
    if (visible)
        lastShown() = this;
    auto end = [shown] {
        for (auto& c : shown) {
            if (c)
                c->endAppearanceTransition();
        }
    };
    // Showing ends the transition from the event loop, once the views are up; hiding ends it
    // before this call returns.
    if (visible)
        QTimer::singleShot(0, this, end);
    else
        end();
}

// Looks at the layers and not at the window's visibility, which is why setVisible() can use it to
// learn what is about to appear.
std::vector<ViewController*> Window::onDisplay() const
{
    std::vector<ViewController*> layers;
    std::vector<bool> full;
    for (const Layer& l : m_layers) {
        layers.push_back(l.controller);
        full.push_back(l.form == Form::FullScreen);
    }
    return visibleControllers(m_root, layers, full);
}

void Window::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_root && m_root->viewIfLoaded())
        m_root->viewIfLoaded()->setGeometry(rect());
    // Covered layers are placed too, so they have the right size when they come back.
    for (Layer& layer : m_layers)
        placeLayer(layer);
}

void Window::keyPressEvent(QKeyEvent* event)
{
    QWidget* top = m_layers.empty() ? nullptr : m_layers.back().controller->viewIfLoaded();
    // If nothing accepts the copy it climbs back to this handler; the flag stops it from being
    // sent down again and lets it fall through to the default handling.
    if (event->key() == Qt::Key_Escape && top && !m_forwardingEscape) {
        // It rises from the top screen's view through its card and backdrop, and back here.
        QKeyEvent escape(event->type(), event->key(), event->modifiers(), event->text());
        m_forwardingEscape = true;
        QCoreApplication::sendEvent(top, &escape);
        m_forwardingEscape = false;
        if (escape.isAccepted())
            return;
    }
    QWidget::keyPressEvent(event);
}

// Index 0 is the lowest layer; -1 means the screen is not presented in this window.
int Window::layerOf(const ViewController* controller) const
{
    for (int i = 0; i < int(m_layers.size()); ++i) {
        if (m_layers[i].controller == controller)
            return i;
    }
    return -1;
}

Window::Form Window::formFor(ViewController* controller) const
{
    if (auto* alert = qobject_cast<AlertController*>(controller)) {
        if (alert->preferredStyle() == AlertController::Style::Alert)
            return Form::Alert;
        PopoverPresentationController* popover = alert->popoverPresentationController();
        // An alert that is not in the Alert style becomes a popover given enough room and an
        // anchor to point at, and a sheet otherwise.
        return !isCompact() && popover && popover->hasAnchor() ? Form::Popover : Form::Sheet;
    }
    if (controller->modalPresentationStyle() != ModalPresentationStyle::Popover)
        return Form::FullScreen;
    if (!isCompact())
        return Form::Popover;
    PopoverPresentationController* popover = controller->popoverPresentationController();
    if (popover && popover->delegate()) {
        // In a compact window a popover turns into a full-screen layer unless its delegate answers
        // None or Popover. present() stores the result, so resizing the window later does not
        // change the form.
        ModalPresentationStyle answer = popover->delegate()->adaptivePresentationStyle(popover);
        if (answer == ModalPresentationStyle::None || answer == ModalPresentationStyle::Popover)
            return Form::Popover;
    }
    return Form::FullScreen;
}

void Window::present(ViewController* presenter, ViewController* controller, bool animated,
                     std::function<void()> completion)
{
    // Taken before the new layer is pushed, to be compared with the state after it.
    const std::vector<ViewController*> before = onDisplay();

    presenter->m_presented = controller;
    controller->m_presenting = presenter;
    // The presenter as QObject parent is the mark of adoption that removeLayers() looks for when
    // it decides what to delete.
    if (!controller->parent())
        controller->setParent(presenter);

    Layer layer{controller, presenter, formFor(controller), nullptr, nullptr};
    QPointer<ViewController> guard = controller;
    std::function<void()> tapped;
    QColor dim(0, 0, 0, 0);
    // Alerts and full-screen layers get no callback, so neither a press on the backdrop nor Escape
    // there closes them.
    if (layer.form == Form::Popover || layer.form == Form::Sheet)
        tapped = [this, guard] { if (guard) backdropTapped(guard); };
    if (layer.form == Form::Alert || layer.form == Form::Sheet)
        dim = QColor(0, 0, 0, 70);
    // The window owns the backdrop and the backdrop owns the card, so one deletion takes both.
    layer.host = new Backdrop(this, dim, tapped);
    layer.card = new Card(layer.host, layer.form != Form::FullScreen);
    m_layers.push_back(layer);

    const std::vector<ViewController*> after = onDisplay();
    // For a full-screen screen over the root, before is the root and after is the new screen, so
    // the root is hidden and the screen shown. For a popover nothing is hidden, and the root gets
    // no appearance calls.
    std::vector<QPointer<ViewController>> hidden, shown;
    for (ViewController* c : before) {
        if (std::find(after.begin(), after.end(), c) == after.end())
            hidden.emplace_back(c);
    }
    for (ViewController* c : after) {
        if (std::find(before.begin(), before.end(), c) == before.end())
            shown.emplace_back(c);
    }

    // The covered screens hear viewWillDisappear before the new one hears viewWillAppear, matching
    // the order of the ends below.
    for (auto& c : hidden)
        c->beginAppearanceTransition(false, animated);
    controller->beginAppearanceTransition(true, animated);
    QWidget* view = controller->view();
    view->setParent(m_layers.back().card);
    placeLayer(m_layers.back());
    m_layers.back().host->show();
    m_layers.back().host->raise();
    m_layers.back().card->show();
    // Changing the parent hides a widget in Qt, so the view needs its own show.
    view->show();
    // Covered screens are hidden once the new layer is up. For the root that is its view, for a
    // layer its whole backdrop; removeLayers() later reads this hidden state to find what it
    // uncovers.
    for (auto& c : hidden) {
        if (c.data() == m_root.data() && c->viewIfLoaded())
            c->viewIfLoaded()->hide();
        else if (int i = layerOf(c); i >= 0 && m_layers[i].host)
            m_layers[i].host->hide();
    }

    QTimer::singleShot(0, this, [hidden, shown, completion = std::move(completion)] {
        for (auto& c : hidden) {
            if (c)
                c->endAppearanceTransition();
        }
        for (auto& c : shown) {
            if (c)
                c->endAppearanceTransition();
        }
        if (completion)
            completion();
    });
}

void Window::dismiss(ViewController* controller, bool animated, std::function<void()> completion)
{
    // The layer goes together with the ones above it; a screen that has no layer here just gets
    // its completion, still from the event loop.
    int index = layerOf(controller);
    if (index < 0) {
        if (completion)
            QTimer::singleShot(0, this, std::move(completion));
        return;
    }
    removeLayers(index, animated, std::move(completion));
}

// Takes off the layers from index from upward. With layers A, B, C and from 1, C and then B begin
// to disappear and A may come back. dying is a screen inside its destructor: it gets no appearance
// calls, as its overrides are gone, and it is not deleted again.
void Window::removeLayers(int from, bool animated, std::function<void()> completion, ViewController* dying)
{
    std::vector<ViewController*> keptLayers;
    std::vector<bool> keptFull;
    for (int i = 0; i < from; ++i) {
        keptLayers.push_back(m_layers[i].controller);
        keptFull.push_back(m_layers[i].form == Form::FullScreen);
    }
    const std::vector<ViewController*> after = visibleControllers(m_root, keptLayers, keptFull);

    std::vector<Layer> removed(m_layers.begin() + from, m_layers.end());
    // The stack is cut before any hook runs, so layerOf() and onDisplay() already give the new
    // state there.
    m_layers.erase(m_layers.begin() + from, m_layers.end());

    // Screens that come back into view: those that the removed layers covered.
    std::vector<QPointer<ViewController>> uncovered;
    for (ViewController* c : after) {
        if (c == dying)
            continue;
        QWidget* host = c == m_root.data() ? c->viewIfLoaded() : nullptr;
        if (int i = layerOf(c); i >= 0)
            host = m_layers[i].host;
        // isHidden() is true for a widget hidden on its own account, not for one whose window is
        // hidden, so a hidden window does not make its screens look covered.
        if (host && host->isHidden())
            uncovered.emplace_back(c);
    }

    std::vector<QPointer<ViewController>> gone;
    // Goes from the top down, so a screen hears of its disappearance before the one that presented
    // it.
    for (auto it = removed.rbegin(); it != removed.rend(); ++it) {
        if (it->controller != dying)
            gone.emplace_back(it->controller);
    }
    for (auto& c : gone)
        c->beginAppearanceTransition(false, animated);
    for (auto& c : uncovered)
        c->beginAppearanceTransition(true, animated);

    for (Layer& layer : removed) {
        // The link is cleared just while it still names this screen, so a newer presentation by
        // the same presenter is kept.
        if (layer.presenter && layer.presenter->m_presented == layer.controller)
            layer.presenter->m_presented = nullptr;
        layer.controller->m_presenting = nullptr;
        if (QWidget* view = layer.controller->viewIfLoaded()) {
            view->hide();
            // The view has to leave the card before the backdrop is deleted, or it would be
            // deleted along with it.
            view->setParent(nullptr);
        }
        if (layer.host) {
            layer.host->hide();
            // Deleted later because the dismissal can start in an event handler of the backdrop or
            // of something inside it.
            layer.host->deleteLater();
        }
    }
    for (auto& c : uncovered) {
        if (c.data() == m_root.data())
            c->viewIfLoaded()->show();
        else if (int i = layerOf(c); i >= 0)
            m_layers[i].host->show();
    }

    // Screens that a presenter adopted go once the dismissal is over.
    std::vector<QPointer<ViewController>> adopted;
    for (Layer& layer : removed) {
        // Children of a dying presenter are left out, since its QObject base deletes them itself.
        if (layer.controller != dying && layer.presenter && layer.presenter != dying
            && layer.controller->parent() == layer.presenter)
            adopted.emplace_back(layer.controller);
    }
    QTimer::singleShot(0, this, [gone, uncovered, adopted, completion = std::move(completion)] {
        for (auto& c : gone) {
            if (c)
                c->endAppearanceTransition();
        }
        for (auto& c : uncovered) {
            if (c)
                c->endAppearanceTransition();
        }
        if (completion)
            completion();
        for (auto& c : adopted) {
            // The completion has run by now and may have presented the screen again, in which case
            // it has to live on.
            if (c && !c->m_presenting)
                c->deleteLater();
        }
    });
}

void Window::forget(ViewController* controller)
{
    for (int i = 0; i < int(m_layers.size()); ++i) {
        // The lowest layer that involves the screen is enough, because removeLayers() takes the
        // ones above it too. A root screen has no layer and is found as the presenter of the first
        // one.
        if (m_layers[i].controller == controller || m_layers[i].presenter == controller) {
            if (m_layers[i].controller == controller && m_layers[i].presenter)
                m_layers[i].presenter->m_presented = nullptr;
            removeLayers(i, false, {}, controller);
            return;
        }
    }
}

void Window::backdropTapped(ViewController* controller)
{
    // An alert handles the outside press itself through cancelFromOutside(); other screens are
    // simply dismissed.
    if (auto* alert = qobject_cast<AlertController*>(controller)) {
        alert->cancelFromOutside();
        return;
    }
    dismiss(controller, true, {});
}

void Window::placeLayer(Layer& layer)
{
    // A layer without its widgets has nothing to place.
    if (!layer.host || !layer.card)
        return;
    layer.host->setGeometry(rect());
    QWidget* view = layer.controller->viewIfLoaded();
    // Alerts, sheets and popovers are fitted to this area; a full-screen card takes the whole
    // window.
    const QRect bounds = rect().adjusted(margin, margin, -margin, -margin);
    QRect card;
    switch (layer.form) {
    case Form::FullScreen:
        card = rect();
        break;
    case Form::Alert: {
        QSize size = preferredSize(view, QSize(270, 120));
        size = size.boundedTo(bounds.size());
        card = QRect(QPoint(), size);
        card.moveCenter(rect().center());
        break;
    }
    case Form::Sheet: {
        QSize size = preferredSize(view, QSize(320, 200));
        // At least 320 wide, but the window has the last word: at a width of 300 the bounds leave
        // 284, and the sheet gets 284.
        size.setWidth(std::min(bounds.width(), std::max(size.width(), 320)));
        size.setHeight(std::min(bounds.height(), size.height()));
        // Centred across the window, with its lower edge one margin above the bottom.
        card = QRect(QPoint((width() - size.width()) / 2, height() - margin - size.height()), size);
        break;
    }
    case Form::Popover: {
        QSize size = qobject_cast<AlertController*>(layer.controller) ? preferredSize(view, popoverSize) : popoverSize;
        size = size.boundedTo(bounds.size());
        PopoverPresentationController* popover = layer.controller->popoverPresentationController();
        QRect anchor = popover ? popover->anchorRect(this) : QRect();
        // Without a usable anchor the popover sits in the middle of the window.
        if (anchor.isEmpty()) {
            card = QRect(QPoint(), size);
            card.moveCenter(rect().center());
        } else {
            const int below = bounds.bottom() - anchor.bottom() - margin;
            const int above = anchor.top() - bounds.top() - margin;
            int h = size.height();
            int y;
            // Below is preferred if the full height fits or there is at least as much room as
            // above. In a window 600 high with an anchor from 400 to 429, below is 591 - 429 - 8 =
            // 154 and above is 400 - 8 - 8 = 384, so a 480 high popover goes above, cut to 384,
            // with y at 8.
            if (below >= h || below >= above) {
                h = std::min(h, below);
                y = anchor.bottom() + margin;
            } else {
                h = std::min(h, above);
                y = anchor.top() - margin - h;
            }
            int x = anchor.center().x() - size.width() / 2;
            // Centred on the anchor, then pushed back inside the bounds. When the card is as wide
            // as the bounds, right minus width is one less than left, and the inner max keeps the
            // upper limit from dropping below the lower one, which std::clamp does not allow.
            x = std::clamp(x, bounds.left(), std::max(bounds.left(), bounds.right() - size.width()));
            // The room beside the anchor can be tiny or even negative, so the height never goes
            // below 44.
            card = QRect(x, y, size.width(), std::max(h, 44));
        }
        break;
    }
    }
    layer.card->setGeometry(card);
    if (view) {
        // One pixel on each side leaves the card's painted outline uncovered; a full-screen card
        // has none.
        const int inset = layer.form == Form::FullScreen ? 0 : 1;
        view->setGeometry(layer.card->rect().adjusted(inset, inset, -inset, -inset));
    }
}

} // namespace kit
