/*
 * Manages a stack of view controllers and displays the last one between a navigation bar and a
 * toolbar. Push, pop and replacement each compute a new stack and pass it to transition, which
 * starts the appearance changes, adopts and releases children and swaps the views. The end of the
 * appearance changes, the delegate's did-show call and the deletion of removed controllers wait
 * for the event loop. childWillBeRemoved takes a child off the stack outside a transition; both
 * routes finish by refreshing the bar and emitting stackChanged.
 */
#include "NavigationController.h"
#include <QTimer>
#include "NavigationItem.h"
#include "Platform/Foundation/Localization.h"

namespace kit {

NavigationController::NavigationController(ViewController* root, QObject* parent) : ViewController(parent)
{
    if (root)
        setViewControllers({root}, false);
}

void NavigationController::loadView()
{
    auto* container = new QWidget;
    setView(container);
    // Bars requested before the view was loaded have no parent yet, so they move into the
    // container here. Changing the parent hides a widget, which is why visibility is set
    // afterwards.
    navigationBar()->setParent(container);
    toolbar()->setParent(container);
    m_bar->setVisible(!m_barHidden);
    m_toolbar->setVisible(!m_toolbarHidden);
    if (ViewController* top = topViewController()) {
        top->view()->setParent(container);
        top->view()->show();
    }
    refreshBar();
}

NavigationBar* NavigationController::navigationBar()
{
    if (!m_bar)
        m_bar = new NavigationBar(viewIfLoaded());
    return m_bar;
}

Toolbar* NavigationController::toolbar()
{
    if (!m_toolbar) {
        m_toolbar = new Toolbar(viewIfLoaded());
        m_toolbar->hide();
    }
    return m_toolbar;
}

void NavigationController::setNavigationBarHidden(bool hidden)
{
    m_barHidden = hidden;
    // Before the view is loaded the bar may have no parent, and showing it would open it as a
    // window of its own; loadView applies m_barHidden later.
    navigationBar()->setVisible(!hidden && isViewLoaded());
    setNeedsLayout();
}

void NavigationController::setToolbarHidden(bool hidden)
{
    m_toolbarHidden = hidden;
    toolbar()->setVisible(!hidden && isViewLoaded());
    setNeedsLayout();
}

QList<ViewController*> NavigationController::childrenForAppearance() const
{
    if (ViewController* top = topViewController())
        return {top};
    return {};
}

void NavigationController::pushViewController(ViewController* controller, bool animated)
{
    // A controller can be on the stack only once; pushing it again does nothing.
    if (!controller || m_stack.contains(controller))
        return;
    QList<ViewController*> stack = m_stack;
    stack.append(controller);
    transition(stack, animated);
}

void NavigationController::popViewController(bool animated)
{
    // The root controller is not popped.
    if (m_stack.size() < 2)
        return;
    transition(m_stack.mid(0, m_stack.size() - 1), animated);
}

void NavigationController::setViewControllers(const QList<ViewController*>& controllers, bool animated)
{
    transition(controllers, animated);
}

void NavigationController::transition(const QList<ViewController*>& stack, bool animated)
{
    ViewController* oldTop = topViewController();
    // For an empty stack value() is asked for index -1 and returns null, so newTop may be null
    // from here on.
    ViewController* newTop = stack.value(stack.size() - 1);
    const bool onDisplay = appearance() == Appearance::Appearing || appearance() == Appearance::Appeared;
    const bool topChanges = oldTop != newTop;

    // Called while m_stack is still unchanged, so the delegate sees the old stack.
    if (newTop && topChanges && m_delegate)
        m_delegate->navigationControllerWillShow(this, newTop, animated);
    if (topChanges && onDisplay) {
        if (oldTop)
            oldTop->beginAppearanceTransition(false, animated);
        if (newTop)
            newTop->beginAppearanceTransition(true, animated);
    }

    QList<QPointer<ViewController>> removed;
    for (ViewController* c : std::as_const(m_stack)) {
        if (!stack.contains(c))
            removed.append(c);
    }
    for (ViewController* c : stack) {
        if (!m_stack.contains(c))
            addChildViewController(c);
    }
    // Replaced before the removed children are released, so a childWillBeRemoved call for one of
    // them no longer finds it and returns at once.
    m_stack = stack;
    for (const QPointer<ViewController>& c : std::as_const(removed)) {
        // Only a view still inside this container is detached; one that has moved elsewhere keeps
        // its parent.
        if (QWidget* v = c->viewIfLoaded(); v && isViewLoaded() && view()->isAncestorOf(v)) {
            v->hide();
            v->setParent(nullptr);
        }
        c->removeFromParentViewController();
    }
    if (isViewLoaded()) {
        // A controller covered by a push stays on the stack, so its view is hidden but keeps its
        // parent. Views of removed controllers were handled above.
        if (oldTop && oldTop != newTop && stack.contains(oldTop) && oldTop->viewIfLoaded())
            oldTop->viewIfLoaded()->hide();
        if (newTop) {
            QWidget* v = newTop->view();
            v->setParent(view());
            // Sized before show(), so the view does not appear with its previous geometry.
            layoutChildViews();
            v->show();
        }
    }
    refreshBar();
    emit stackChanged();

    QPointer<NavigationController> self = this;
    // Set only when the begin calls above were made, which keeps every begin paired with an end.
    QPointer<ViewController> leaving = topChanges && onDisplay ? oldTop : nullptr;
    QPointer<ViewController> arriving = topChanges && onDisplay ? newTop : nullptr;
    QPointer<ViewController> shown = topChanges ? newTop : nullptr;
    // Passing this as context cancels the call if the navigation controller is destroyed first.
    // The QPointers cover controllers deleted in the meantime.
    QTimer::singleShot(0, this, [self, leaving, arriving, shown, removed, animated] {
        if (leaving)
            leaving->endAppearanceTransition();
        if (arriving)
            arriving->endAppearanceTransition();
        if (shown && self->m_delegate)
            self->m_delegate->navigationControllerDidShow(self, shown, animated);
        for (const QPointer<ViewController>& c : removed) {
            // A removed controller is deleted only if this object is still its parent and it has
            // not been put back on the stack since.
            if (c && c->parent() == self.data() && !self->m_stack.contains(c.data()))
                c->deleteLater();
        }
    });
}

void NavigationController::childWillBeRemoved(ViewController* child)
{
    if (!m_stack.contains(child))
        return;
    const bool wasTop = child == topViewController();
    m_stack.removeAll(child);
    // Removing a covered controller changes nothing on screen; removing the top one reveals the
    // controller below it.
    if (wasTop && isViewLoaded()) {
        if (ViewController* top = topViewController()) {
            top->view()->setParent(view());
            top->view()->show();
            setNeedsLayout();
        }
    }
    refreshBar();
    emit stackChanged();
}

void NavigationController::refreshBar()
{
    // Without a bar there is nothing to refresh; loadView creates it and calls this again.
    if (!m_bar)
        return;
    ViewController* top = topViewController();
    if (m_watchedItem)
        disconnect(m_watchedItem, nullptr, this, nullptr);
    std::optional<QString> back;
    if (m_stack.size() > 1) {
        ViewController* below = m_stack.at(m_stack.size() - 2);
        BarButtonItem* item = below->navigationItem()->backBarButtonItem();
        QString title = below->navigationItem()->title().isEmpty() ? below->title() : below->navigationItem()->title();
        // The back item's title wins, even when empty, then the navigation item's title, then the
        // controller's own, then the localized "back". A controller titled "Inbox" with neither of
        // the first two gives "Inbox".
        back = item ? item->title() : (title.isEmpty() ? localizedString("nav_back", "返回") : title);
    }
    m_bar->show(top ? top->navigationItem() : nullptr, top ? top->title() : QString(), back,
                [this] { popViewController(true); });
    if (top) {
        m_watchedItem = top->navigationItem();
        // refreshBar runs repeatedly for the same top controller; the unique connection keeps one
        // title change from causing several refreshes.
        connect(top, &ViewController::titleChanged, this, &NavigationController::refreshBar, Qt::UniqueConnection);
    }
}

void NavigationController::layoutChildViews()
{
    if (!isViewLoaded())
        return;
    const QRect r = view()->rect();
    int top = 0;
    int bottom = r.height();
    if (m_bar && !m_barHidden) {
        m_bar->setGeometry(0, 0, r.width(), NavigationBar::height);
        m_bar->raise();
        top = NavigationBar::height;
    }
    if (m_toolbar && !m_toolbarHidden) {
        bottom -= Toolbar::height;
        m_toolbar->setGeometry(0, bottom, r.width(), Toolbar::height);
        m_toolbar->raise();
    }
    // With only the navigation bar shown, a view 480 high leaves the content 436 starting at 44.
    // The height stops at 0 when the bars need more than there is.
    if (ViewController* c = topViewController(); c && c->viewIfLoaded())
        c->viewIfLoaded()->setGeometry(0, top, r.width(), std::max(0, bottom - top));
}

} // namespace kit
