#pragma once
#include <QList>
#include "NavigationBar.h"
#include "NavigationItem.h"
#include "Toolbar.h"
#include "ViewController.h"

namespace kit {

class NavigationController;

// Told before and after a navigation container shows a screen (push, pop or a new stack).
class NavigationControllerDelegate {
public:
    virtual ~NavigationControllerDelegate() = default;
    virtual void navigationControllerWillShow(NavigationController* /*navigation*/, ViewController* /*shown*/,
                                              bool /*animated*/) {}
    virtual void navigationControllerDidShow(NavigationController* /*navigation*/, ViewController* /*shown*/,
                                             bool /*animated*/) {}
};

// A stack of screens under a navigation bar, with a toolbar at the bottom (hidden until shown). The
// top screen's view fills the space between the bars; the bar shows its navigation item and, below
// the root, a back button that pops it. Pushed screens are adopted as child controllers; a popped
// screen that the container adopted is deleted once the pop is over.
class NavigationController : public ViewController {
    Q_OBJECT
public:
    explicit NavigationController(ViewController* root = nullptr, QObject* parent = nullptr);

    QList<ViewController*> viewControllers() const { return m_stack; }
    void setViewControllers(const QList<ViewController*>& controllers, bool animated);
    ViewController* topViewController() const { return m_stack.value(m_stack.size() - 1); }

    void pushViewController(ViewController* controller, bool animated);
    void popViewController(bool animated);

    NavigationBar* navigationBar();
    bool isNavigationBarHidden() const { return m_barHidden; }
    void setNavigationBarHidden(bool hidden);
    Toolbar* toolbar();
    bool isToolbarHidden() const { return m_toolbarHidden; }
    void setToolbarHidden(bool hidden);

    // Not owned; may be the container itself.
    NavigationControllerDelegate* delegate() const { return m_delegate; }
    void setDelegate(NavigationControllerDelegate* delegate) { m_delegate = delegate; }

signals:
    void stackChanged();

protected:
    void loadView() override;
    void layoutChildViews() override;
    QList<ViewController*> childrenForAppearance() const override;
    void childWillBeRemoved(ViewController* child) override;

private:
    void transition(const QList<ViewController*>& stack, bool animated);
    void refreshBar();

    QList<ViewController*> m_stack;
    NavigationBar* m_bar = nullptr;
    Toolbar* m_toolbar = nullptr;
    bool m_barHidden = false;
    bool m_toolbarHidden = true;
    NavigationControllerDelegate* m_delegate = nullptr;
    QPointer<NavigationItem> m_watchedItem;
};

} // namespace kit
