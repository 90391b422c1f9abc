/*
 * Loads a screen's view on first use, keeps the tree of child screens, and turns widget events and
 * appearance transitions into the overridable life-cycle calls. view() leads through loadView to
 * setView, which records the view in a shared owner table and installs an event filter; that
 * filter and setNeedsLayout end in runLayoutPass. beginAppearanceTransition and
 * endAppearanceTransition move m_appearance along and pass the step on to the children, so a begin
 * has to come before its end. Presenting and dismissing are handed to a Window, which sets
 * m_presented and m_presenting.
 */
#include "ViewController.h"
#include <QEvent>
#include <QHash>
#include <QTimer>
#include <atomic>
#include "NavigationController.h"
#include "NavigationItem.h"
#include "PresentationController.h"
#include "TabBarItem.h"
#include "Window.h"

namespace kit {

namespace {
// Which screen each loaded view belongs to.
QHash<const QWidget*, ViewController*>& viewOwners()
{
    static QHash<const QWidget*, ViewController*> owners;
    return owners;
}

// Walks up the QObject parents starting at the object itself, so an object counts as its own
// owner; null is owned by nobody.
bool owns(const QObject* owner, const QObject* object)
{
    for (const QObject* o = object; o; o = o->parent()) {
        if (o == owner)
            return true;
    }
    return false;
}

qint64 nextHash()
{
    // Counting starts at 1, so 0 is never handed out, and the atomic keeps numbers unique across
    // threads.
    static std::atomic<qint64> counter{1};
    return counter.fetch_add(1);
}
} // namespace

ViewController::ViewController(QObject* parent) : QObject(parent), m_hash(nextHash()) {}

ViewController::~ViewController()
{
    // A window still holds raw pointers to a screen that presents or is presented, so its layers
    // have to go before this object does.
    if (m_presented || m_presenting) {
        for (Window* w : Window::all())
            w->forget(this);
    }
    if (m_parentController)
        m_parentController->detachChild(this);
    // The QObject base deletes owned children after this body has run; with the back pointer
    // cleared, their destructors do not call detachChild on a parent that is already half gone.
    for (ViewController* child : std::as_const(m_children))
        child->m_parentController = nullptr;
    m_children.clear();
    // Screens with an owner of their own leave with their views; owned ones go with this object.
    releaseForeignViews(m_view.data(), this);
    viewOwners().remove(m_view.data());
    delete m_view.data();
}

void ViewController::releaseForeignViews(QWidget* container, const QObject* owner)
{
    if (!container)
        return;
    // The list is a snapshot taken before any view is moved, so entries can have left the
    // container by the time the loop reaches them.
    for (QWidget* w : container->findChildren<QWidget*>()) {
        if (!container->isAncestorOf(w)) // already taken out with a foreign view above it
            continue;
        ViewController* screen = viewOwners().value(w);
        // The view has to be its screen's current one, and the screen must not sit below the owner
        // in the QObject tree; a screen that does is deleted with the owner and takes its view
        // along.
        if (screen && screen->viewIfLoaded() == w && !owns(owner, screen)) {
            w->hide();
            w->setParent(nullptr);
        }
    }
}

QWidget* ViewController::view()
{
    // The pointer clears itself when the widget is destroyed elsewhere, so a later call loads a
    // fresh view and runs viewDidLoad again. An override of loadView must not call view() before
    // setView, or it would recurse.
    if (!m_view) {
        loadView();
        if (!m_view)
            setView(new QWidget);
        // Runs once m_view is set, so an override can call view() without starting another load.
        viewDidLoad();
    }
    return m_view.data();
}

void ViewController::loadView()
{
    setView(new QWidget);
}

void ViewController::setView(QWidget* view)
{
    if (m_view == view)
        return;
    if (m_view) {
        m_view->removeEventFilter(this);
        // Drops the destroyed handler along with the filter, so the old view can no longer change
        // the table on this screen's behalf.
        disconnect(m_view, &QObject::destroyed, this, nullptr);
        viewOwners().remove(m_view.data());
    }
    m_view = view;
    if (view) {
        viewOwners().insert(view, this);
        // A view can go before its screen (with the widget that holds it): forget it then.
        connect(view, &QObject::destroyed, this, [view] { viewOwners().remove(view); });
        view->installEventFilter(this);
        // A child widget paints no background of its own by default, and whatever lies under the
        // screen would show through.
        view->setAutoFillBackground(true);
    }
}

void ViewController::setTitle(const QString& title)
{
    if (m_title == title)
        return;
    m_title = title;
    if (m_tabBarItem) // the title names the tab too, as long as nothing renames it afterwards
        m_tabBarItem->setTitle(title);
    emit titleChanged();
}

NavigationItem* ViewController::navigationItem()
{
    if (!m_navigationItem) {
        m_navigationItem = new NavigationItem(this);
        connect(this, &ViewController::titleChanged, m_navigationItem, &NavigationItem::changed);
    }
    return m_navigationItem;
}

TabBarItem* ViewController::tabBarItem()
{
    if (!m_tabBarItem) {
        m_tabBarItem = new TabBarItem(this);
        m_tabBarItem->setTitle(m_title);
    }
    return m_tabBarItem;
}

void ViewController::addChildViewController(ViewController* child)
{
    if (!child || child == this || child->m_parentController == this)
        return;
    // Leaves the old container first, so that its childWillBeRemoved hook runs and the child is
    // never listed under two parents. The QObject parent stays as it is unless there was none.
    child->removeFromParentViewController();
    if (!child->parent())
        child->setParent(this);
    child->m_parentController = this;
    m_children.append(child);
}

void ViewController::removeFromParentViewController()
{
    if (m_parentController)
        m_parentController->detachChild(this);
}

void ViewController::detachChild(ViewController* child)
{
    if (!m_children.contains(child))
        return;
    // The hook runs while the child is still listed and still points here. When the call comes
    // from the child's destructor, just its ViewController part is left, so a cast to a subclass
    // fails.
    childWillBeRemoved(child);
    m_children.removeAll(child);
    child->m_parentController = nullptr;
}

NavigationController* ViewController::navigationController() const
{
    // The search starts at the parent, so a navigation controller asking for its own gets an outer
    // one or null.
    for (ViewController* p = m_parentController; p; p = p->m_parentController) {
        if (auto* nav = qobject_cast<NavigationController*>(p))
            return nav;
    }
    return nullptr;
}

void ViewController::setModalPresentationStyle(ModalPresentationStyle style)
{
    m_presentationStyle = style;
    // Pointers that popoverPresentationController() gave out earlier are dead once the style
    // leaves Popover.
    if (style != ModalPresentationStyle::Popover && m_popover) {
        delete m_popover;
        m_popover = nullptr;
    }
}

PopoverPresentationController* ViewController::popoverPresentationController()
{
    if (m_presentationStyle != ModalPresentationStyle::Popover)
        return nullptr;
    if (!m_popover)
        m_popover = new PopoverPresentationController(this);
    return m_popover;
}

ViewController* ViewController::topMostPresented()
{
    ViewController* top = this;
    // If A presents B and B presents C, asking A, B or C gives C.
    while (top->m_presented)
        top = top->m_presented;
    return top;
}

void ViewController::present(ViewController* controller, bool animated, std::function<void()> completion)
{
    // A screen can be in one presentation at a time, since it has a single m_presenting link.
    if (!controller || controller == this || controller->m_presenting) {
        qWarning("kit::ViewController::present: the screen is missing or already presented");
        return;
    }
    // A screen that is not on display has no window of its own, so the key window takes the
    // presentation.
    Window* w = window();
    if (!w)
        w = Window::keyWindow();
    if (!w) {
        qWarning("kit::ViewController::present: no window to present in");
        return;
    }
    w->present(topMostPresented(), controller, animated, std::move(completion));
}

void ViewController::dismiss(bool animated, std::function<void()> completion)
{
    ViewController* target = m_presented;
    // What this screen presents comes first; otherwise the nearest presented screen going up from
    // here is the target. For a screen inside a container that A presented, that is the container,
    // not the screen.
    for (ViewController* c = this; !target && c; c = c->m_parentController) {
        if (c->m_presenting)
            target = c;
    }
    if (!target) {
        // With nothing to dismiss the completion still runs, and still from the event loop, so
        // callers see the same order in both cases.
        if (completion)
            QTimer::singleShot(0, std::move(completion));
        return;
    }
    for (Window* w : Window::all()) {
        if (w->layerOf(target) >= 0) {
            w->dismiss(target, animated, std::move(completion));
            return;
        }
    }
}

ViewController* ViewController::presentingViewController() const
{
    for (const ViewController* c = this; c; c = c->m_parentController) {
        if (c->m_presenting)
            return c->m_presenting;
    }
    return nullptr;
}

Window* ViewController::window() const
{
    // In the window while everything around the view is on display; the view itself may be hidden.
    if (!m_view)
        return nullptr;
    Window* w = Window::of(m_view.data());
    // A view that is itself the window has no parent to ask, so its own visibility decides.
    if (!w || w == m_view.data())
        return w && w->isVisible() ? w : nullptr;
    QWidget* parent = m_view->parentWidget();
    return parent && parent->isVisible() ? w : nullptr;
}

QRect ViewController::safeAreaLayoutFrame() const
{
    return m_view ? m_view->rect() : QRect();
}

void ViewController::setNeedsLayout()
{
    // Several requests before the event loop turns share one pass. If the view is not visible when
    // the timer fires, the flag stays set and the Show event picks it up.
    if (m_layoutPending)
        return;
    m_layoutPending = true;
    QTimer::singleShot(0, this, [this] { layoutIfNeeded(); });
}

void ViewController::layoutIfNeeded()
{
    if (m_layoutPending && m_view && m_view->isVisible())
        runLayoutPass();
}

void ViewController::runLayoutPass()
{
    // A resize caused by one of the hooks below comes back here through the event filter and is
    // dropped instead of recursing.
    if (m_inLayout)
        return;
    m_inLayout = true;
    // Cleared before the hooks, so that a setNeedsLayout call made inside one of them queues
    // another pass.
    m_layoutPending = false;
    viewWillLayoutSubviews();
    layoutChildViews();
    viewDidLayoutSubviews();
    m_inLayout = false;
}

bool ViewController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_view.data()) {
        // A resize lays out even when nothing is pending and clears the flag, so a Show right
        // after it does not lay out a second time.
        if (event->type() == QEvent::Resize)
            runLayoutPass();
        else if (event->type() == QEvent::Show && m_layoutPending)
            runLayoutPass();
    }
    return QObject::eventFilter(watched, event);
}

void ViewController::beginAppearanceTransition(bool appearing, bool animated)
{
    if (appearing) {
        // Repeated begins in the same direction are ignored, but a reversal is not: a begin(false)
        // during Appearing moves to Disappearing, and the next end calls viewDidDisappear with no
        // viewDidAppear before it.
        if (m_appearance == Appearance::Appearing || m_appearance == Appearance::Appeared)
            return;
        // Loads the view now, so that viewDidLoad comes before viewWillAppear.
        view();
        m_appearance = Appearance::Appearing;
        m_layoutPending = true; // every appearance lays the view out
        viewWillAppear(animated);
    } else {
        if (m_appearance == Appearance::Disappearing || m_appearance == Appearance::Disappeared)
            return;
        m_appearance = Appearance::Disappearing;
        viewWillDisappear(animated);
    }
    m_transitionAnimated = animated;
    // Read after this screen's own hook, so children added or removed there are taken into
    // account.
    for (ViewController* child : childrenForAppearance())
        child->beginAppearanceTransition(appearing, animated);
}

void ViewController::endAppearanceTransition()
{
    if (m_appearance == Appearance::Appearing) {
        // A visible view gets its pending layout before viewDidAppear; a view that is not visible
        // yet keeps it for its Show event.
        layoutIfNeeded();
        m_appearance = Appearance::Appeared;
        viewDidAppear(m_transitionAnimated);
    } else if (m_appearance == Appearance::Disappearing) {
        m_appearance = Appearance::Disappeared;
        viewDidDisappear(m_transitionAnimated);
    } else {
        // Without a begin there is nothing to finish, so a surplus end changes nothing and does
        // not reach the children.
        return;
    }
    for (ViewController* child : childrenForAppearance())
        child->endAppearanceTransition();
}

} // namespace kit
