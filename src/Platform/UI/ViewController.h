#pragma once
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

namespace kit {

class NavigationController;
class NavigationItem;
class PopoverPresentationController;
class TabBarItem;
class Window;

// How a presented screen is shown. Automatic is full screen for ordinary screens; alerts choose
// their own form. None is only an answer of a popover's delegate: "do not adapt".
enum class ModalPresentationStyle { Automatic, FullScreen, Popover, None };

// A screen: a controller that owns one view (a QWidget, loaded on first use), its navigation item,
// its child controllers and what it presents. Subclasses override the life-cycle calls, which come in
// this order: loadView, viewDidLoad (once); then on each appearance viewWillAppear, a layout pass
// (viewWillLayoutSubviews, viewDidLayoutSubviews; again whenever the view is resized or
// setNeedsLayout is called), viewDidAppear; and on each disappearance viewWillDisappear,
// viewDidDisappear.
//
// Ownership: a controller belongs to its QObject parent. A container (navigation, tab bar,
// addChildViewController) and present() adopt a controller that has no QObject parent yet, and a
// dismissal or pop deletes the controllers that were adopted that way once it has finished (after its
// completion has run). A controller with an owner of its own (a registry, say) outlives the
// containers it was shown in: they give its view back when they go.
class ViewController : public QObject {
    Q_OBJECT
public:
    explicit ViewController(QObject* parent = nullptr);
    ~ViewController() override;

    // The view, loaded by loadView and viewDidLoad the first time it is asked for.
    QWidget* view();
    QWidget* viewIfLoaded() const { return m_view.data(); }
    bool isViewLoaded() const { return !m_view.isNull(); }
    void loadViewIfNeeded() { view(); }

    // The title; setting it also titles the navigation item (unless that has its own) and the tab.
    QString title() const { return m_title; }
    void setTitle(const QString& title);

    NavigationItem* navigationItem();
    TabBarItem* tabBarItem();

    // Child controllers: their views are placed by this controller; they get its appearance calls.
    ViewController* parentViewController() const { return m_parentController; }
    void addChildViewController(ViewController* child);
    void removeFromParentViewController();
    // The nearest container above this screen, or none.
    NavigationController* navigationController() const;

    // Whether a tab bar hides while this screen is on a navigation stack inside it.
    bool hidesBottomBarWhenPushed() const { return m_hidesBottomBarWhenPushed; }
    void setHidesBottomBarWhenPushed(bool hides) { m_hidesBottomBarWhenPushed = hides; }

    // Presentation. `completion` runs once the new screen is on display (present) or once the
    // presented screen is gone (dismiss). Presenting from a screen that already presents one stacks
    // the new screen on the top-most presented one. dismiss() on a screen that presents another
    // dismisses that one (and all above it); otherwise it dismisses the presentation that holds this
    // screen. Animations are instant; completions always run later, from the event loop.
    ModalPresentationStyle modalPresentationStyle() const { return m_presentationStyle; }
    void setModalPresentationStyle(ModalPresentationStyle style);
    // The popover's anchor and delegate; there is one only while the style is Popover.
    PopoverPresentationController* popoverPresentationController();
    void present(ViewController* controller, bool animated, std::function<void()> completion = {});
    void dismiss(bool animated, std::function<void()> completion = {});
    ViewController* presentedViewController() const { return m_presented; }
    // The screen that presented this one, or that presented the container this one is in.
    ViewController* presentingViewController() const;

    // The window that holds this screen's view, or none when the view is not on display (not in a
    // window, or inside something hidden, such as a screen covered by a full-screen one).
    Window* window() const;
    // The part of the view that no bar covers, in view coordinates. Bars never overlap a screen's
    // view on the desktop, so this is the whole view.
    QRect safeAreaLayoutFrame() const;
    // Asks for a layout pass (viewWillLayoutSubviews, viewDidLayoutSubviews) from the event loop.
    void setNeedsLayout();
    // Runs a pending layout pass now.
    void layoutIfNeeded();

    // A signed 64-bit number that names this object for its whole life and no other object, ever.
    qint64 hash() const { return m_hash; }

    // Appearance transitions; containers call these for their children, the window for its root.
    enum class Appearance { Disappeared, Appearing, Appeared, Disappearing };
    Appearance appearance() const { return m_appearance; }
    void beginAppearanceTransition(bool appearing, bool animated);
    void endAppearanceTransition();

signals:
    void titleChanged();

protected:
    // Makes the view; the default makes an empty widget. An override calls setView.
    virtual void loadView();
    void setView(QWidget* view);
    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool /*animated*/) {}
    virtual void viewDidAppear(bool /*animated*/) {}
    virtual void viewWillDisappear(bool /*animated*/) {}
    virtual void viewDidDisappear(bool /*animated*/) {}
    virtual void viewWillLayoutSubviews() {}
    virtual void viewDidLayoutSubviews() {}
    // The children that get this controller's appearance calls; containers narrow it to the shown one.
    virtual QList<ViewController*> childrenForAppearance() const { return m_children; }
    // A child is about to go (removed or destroyed); containers drop it from their lists.
    virtual void childWillBeRemoved(ViewController* /*child*/) {}
    // Containers place their bars and their children's views here, inside each layout pass
    // (between viewWillLayoutSubviews and viewDidLayoutSubviews).
    virtual void layoutChildViews() {}

    bool eventFilter(QObject* watched, QEvent* event) override;

    // Takes out of `container` (hidden, without parent) the views of screens that `owner` does not
    // own, so that they do not go when the container is deleted.
    static void releaseForeignViews(QWidget* container, const QObject* owner);

private:
    friend class Window;
    void runLayoutPass();
    void detachChild(ViewController* child);
    ViewController* topMostPresented();

    QPointer<QWidget> m_view;
    QString m_title;
    NavigationItem* m_navigationItem = nullptr;
    TabBarItem* m_tabBarItem = nullptr;
    ViewController* m_parentController = nullptr;
    QList<ViewController*> m_children;
    bool m_hidesBottomBarWhenPushed = false;
    ModalPresentationStyle m_presentationStyle = ModalPresentationStyle::Automatic;
    PopoverPresentationController* m_popover = nullptr;
    ViewController* m_presented = nullptr;  // what this screen presents
    ViewController* m_presenting = nullptr; // who presents this screen
    Appearance m_appearance = Appearance::Disappeared;
    bool m_layoutPending = false;
    bool m_inLayout = false;
    bool m_transitionAnimated = false;
    qint64 m_hash;
};

} // namespace kit
