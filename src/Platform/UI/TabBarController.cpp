/*
 * Keeps child screens as tabs and shows the selected one's view in a container above the bar. A
 * click on the bar reaches setSelectedIndex(), which swaps the views and calls refreshBar(); that
 * hands items, selection and visibility to the bar and ends in layoutChildViews(). The bar and the
 * views come into being on demand, so the methods check what exists before they use it.
 */
#include "TabBarController.h"
#include <QTimer>
#include "NavigationController.h"
#include "TabBarItem.h"

namespace kit {

TabBarController::TabBarController(QObject* parent) : ViewController(parent) {}

TabBar* TabBarController::tabBar()
{
    if (!m_bar) {
        // The bar can be asked for before the view is loaded; it then has no parent until
        // loadView() puts it into the container.
        m_bar = new TabBar(viewIfLoaded());
        connect(m_bar, &TabBar::tabClicked, this, &TabBarController::setSelectedIndex);
    }
    return m_bar;
}

void TabBarController::loadView()
{
    auto* container = new QWidget;
    setView(container);
    tabBar()->setParent(container);
    tabBar()->show();
    if (ViewController* selected = selectedViewController()) {
        selected->view()->setParent(container);
        selected->view()->show();
    }
    refreshBar();
}

void TabBarController::setViewControllers(const QList<ViewController*>& controllers)
{
    for (ViewController* old : m_tabs) {
        if (controllers.contains(old))
            continue;
        if (QWidget* v = old->viewIfLoaded()) {
            v->hide();
            v->setParent(nullptr);
        }
        old->removeFromParentViewController();
    }
    m_tabs.clear();
    for (ViewController* c : controllers) {
        addChildViewController(c);
        // A controller kept from the previous list is already connected; the unique connection
        // stops refreshBar() from running twice per stack change.
        if (auto* nav = qobject_cast<NavigationController*>(c))
            connect(nav, &NavigationController::stackChanged, this, &TabBarController::refreshBar, Qt::UniqueConnection);
        m_tabs.append(c);
    }
    // With the old index left at 0, selecting tab 0 of the new list would count as no change and
    // return early.
    m_selected = -1;
    setSelectedIndex(m_tabs.isEmpty() ? -1 : 0);
    // Needed for an empty list, where setSelectedIndex(-1) returns before it refreshes the bar.
    refreshBar();
}

void TabBarController::setSelectedIndex(int index)
{
    // -1 is accepted and means no tab. Choosing the current tab again does nothing and emits no
    // signal.
    if (index == m_selected || index < -1 || index >= m_tabs.size())
        return;
    ViewController* old = selectedViewController();
    ViewController* next = m_tabs.value(index);
    const bool onDisplay = appearance() == Appearance::Appearing || appearance() == Appearance::Appeared;
    if (onDisplay) {
        if (old)
            old->beginAppearanceTransition(false, false);
        if (next)
            next->beginAppearanceTransition(true, false);
    }
    // Set before the views are swapped, because layoutChildViews() sizes the view of whichever tab
    // is selected now.
    m_selected = index;
    if (isViewLoaded()) {
        if (old && old->viewIfLoaded())
            old->viewIfLoaded()->hide();
        if (next) {
            next->view()->setParent(view());
            layoutChildViews();
            next->view()->show();
        }
    }
    refreshBar();
    emit selectionChanged();
    if (onDisplay) {
        QPointer<ViewController> leaving = old, arriving = next;
        // The transitions end on the next turn of the event loop, after the swap. Either screen
        // may be deleted by then, hence the guarded pointers.
        QTimer::singleShot(0, this, [leaving, arriving] {
            if (leaving)
                leaving->endAppearanceTransition();
            if (arriving)
                arriving->endAppearanceTransition();
        });
    }
}

QList<ViewController*> TabBarController::childrenForAppearance() const
{
    if (ViewController* selected = selectedViewController())
        return {selected};
    return {};
}

// Keeps the selection on the same screen as the list closes up: with tab 2 selected, removing tab
// 0 makes it 1. Removing the selected tab selects none.
void TabBarController::childWillBeRemoved(ViewController* child)
{
    const int index = int(m_tabs.indexOf(child));
    if (index < 0)
        return;
    m_tabs.removeAt(index);
    if (index == m_selected)
        m_selected = -1;
    else if (index < m_selected)
        --m_selected;
    refreshBar();
}

bool TabBarController::selectedHidesBar() const
{
    auto* nav = qobject_cast<NavigationController*>(selectedViewController());
    if (!nav)
        return false;
    // A screen anywhere in the stack counts, so the bar stays hidden when further screens are
    // pushed on top of it.
    for (ViewController* c : nav->viewControllers()) {
        if (c->hidesBottomBarWhenPushed())
            return true;
    }
    return false;
}

void TabBarController::refreshBar()
{
    if (!m_bar)
        return;
    QList<TabBarItem*> items;
    for (ViewController* c : std::as_const(m_tabs))
        items.append(c->tabBarItem());
    // An unchanged list keeps its buttons; setItems() would delete and rebuild them.
    if (m_bar->items() != items)
        m_bar->setItems(items);
    m_bar->setSelectedIndex(m_selected);
    m_bar->setVisible(isViewLoaded() && !selectedHidesBar());
    if (isViewLoaded())
        layoutChildViews();
}

void TabBarController::layoutChildViews()
{
    if (!isViewLoaded())
        return;
    const QRect r = view()->rect();
    int bottom = r.height();
    if (m_bar && !selectedHidesBar()) {
        // In a view 480 high the bar starts at 431, and the selected view gets the 431 above it.
        bottom -= TabBar::height;
        m_bar->setGeometry(0, bottom, r.width(), TabBar::height);
        m_bar->raise();
    }
    if (ViewController* c = selectedViewController(); c && c->viewIfLoaded())
        c->viewIfLoaded()->setGeometry(0, 0, r.width(), bottom);
}

} // namespace kit
