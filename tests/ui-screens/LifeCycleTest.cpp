#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Window.h"
#include "Recording.h"
#include "TestWait.h"

using namespace kit;

namespace {

struct Shown {
    Window window;
    QStringList log;
    Shown() { window.resize(800, 600); }
    void show()
    {
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        QCoreApplication::processEvents();
    }
};

} // namespace

TEST(LifeCycle, PushedScreenAppearsInThePlatformsOrder)
{
    Shown s;
    auto* root = new RecordingController("root", &s.log);
    auto* nav = new NavigationController(root);
    s.window.setRootViewController(nav);
    s.show();
    ASSERT_EVENTUALLY(entriesOf(s.log, "root").contains("didAppear"));
    EXPECT_EQ(folded(entriesOf(s.log, "root")),
              (QStringList{"didLoad", "willAppear", "willLayout", "didLayout", "didAppear"}));

    s.log.clear();
    QPointer<RecordingController> pushed = new RecordingController("pushed", &s.log);
    nav->pushViewController(pushed, true);
    ASSERT_EVENTUALLY(entriesOf(s.log, "pushed").contains("didAppear"));
    EXPECT_EQ(folded(entriesOf(s.log, "pushed")),
              (QStringList{"didLoad", "willAppear", "willLayout", "didLayout", "didAppear"}));
    EXPECT_EQ(entriesOf(s.log, "root"), (QStringList{"willDisappear", "didDisappear"}));
    // The old screen starts to go before the new one starts to come.
    EXPECT_LT(s.log.indexOf("root.willDisappear"), s.log.indexOf("pushed.willAppear"));
    EXPECT_EQ(pushed->navigationController(), nav);
    EXPECT_TRUE(pushed->view()->isVisible());
    EXPECT_FALSE(root->view()->isVisible());
    // The pushed view fills the space under the bar.
    EXPECT_EQ(pushed->view()->geometry(), QRect(0, NavigationBar::height, 800, 600 - NavigationBar::height));

    // A resize is a layout pass, and only that.
    s.log.clear();
    s.window.resize(700, 500);
    QCoreApplication::processEvents();
    EXPECT_EQ(folded(entriesOf(s.log, "pushed")), (QStringList{"willLayout", "didLayout"}));

    // The back button pops; the container made the pushed screen its own and deletes it after.
    s.log.clear();
    ASSERT_NE(nav->navigationBar()->backButton(), nullptr);
    QTest::mouseClick(nav->navigationBar()->backButton(), Qt::LeftButton);
    ASSERT_EVENTUALLY(entriesOf(s.log, "root").contains("didAppear"));
    EXPECT_EQ(folded(entriesOf(s.log, "root")), (QStringList{"willAppear", "willLayout", "didLayout", "didAppear"}));
    EXPECT_EQ(entriesOf(s.log, "pushed"), (QStringList{"willDisappear", "didDisappear"}));
    ASSERT_EVENTUALLY(pushed.isNull());
    EXPECT_EQ(nav->viewControllers(), (QList<ViewController*>{root}));
}

TEST(LifeCycle, ScreenWithAnOwnerOutlivesItsContainer)
{
    Shown s;
    QObject registry;
    auto* kept = new RecordingController("kept", &s.log);
    kept->setParent(&registry);
    s.window.setRootViewController(new ViewController);
    s.show();

    QPointer<NavigationController> nav = new NavigationController(kept);
    s.window.rootViewController()->present(nav, false);
    ASSERT_EVENTUALLY(entriesOf(s.log, "kept").contains("didAppear"));
    nav->dismiss(false);
    ASSERT_EVENTUALLY(nav.isNull());
    // Still there, with its view, and free to be shown again in a new container.
    ASSERT_NE(kept->viewIfLoaded(), nullptr);
    EXPECT_EQ(kept->parentViewController(), nullptr);
    auto* again = new NavigationController(kept);
    s.window.rootViewController()->present(again, false);
    ASSERT_EVENTUALLY(kept->window() == &s.window);
    EXPECT_EQ(kept->navigationController(), again);
}

TEST(LifeCycle, HashesAreStableAndDistinct)
{
    ViewController a, b;
    const qint64 first = a.hash();
    a.setTitle("x");
    a.view();
    EXPECT_EQ(a.hash(), first);
    EXPECT_NE(a.hash(), b.hash());
}

TEST(LifeCycle, NavigationBarShowsTheItemsOfTheTopScreen)
{
    kit::Bundle::setMainBundlePath(TIDEWELL_BUNDLE_DIR); // where the back button's word is
    Shown s;
    auto* root = new ViewController;
    root->setTitle("Documents");
    root->navigationItem()->setBackBarButtonItem(new BarButtonItem(QString(), BarButtonItem::Style::Done));
    auto* nav = new NavigationController(root);
    s.window.setRootViewController(nav);
    s.show();
    EXPECT_EQ(nav->navigationBar()->titleText(), "Documents");
    EXPECT_EQ(nav->navigationBar()->backButton(), nullptr);

    auto* pushed = new ViewController;
    pushed->setTitle("Folder");
    int runs = 0;
    auto* run = new BarButtonItem("Run", BarButtonItem::Style::Plain, [&](BarButtonItem*) { ++runs; });
    auto* tools = new BarButtonItem("Tools", BarButtonItem::Style::Plain);
    pushed->navigationItem()->setRightBarButtonItems({run, tools});
    nav->pushViewController(pushed, false);
    QCoreApplication::processEvents();
    EXPECT_EQ(nav->navigationBar()->titleText(), "Folder");
    QWidget* back = nav->navigationBar()->backButton();
    ASSERT_NE(back, nullptr);
    // The item's title is empty: the chevron with the usual word, in a button a finger can hit.
    EXPECT_EQ(back->toolTip(), "‹ " + kit::localizedString("nav_back", "返回"));
    EXPECT_GE(back->width(), 44);
    EXPECT_GE(back->height(), 44);
    ASSERT_NE(run->view(), nullptr);
    ASSERT_NE(tools->view(), nullptr);
    EXPECT_GT(run->view()->x(), tools->view()->x()); // the first right item is rightmost
    QTest::mouseClick(run->view(), Qt::LeftButton);
    EXPECT_EQ(runs, 1);
}

TEST(LifeCycle, TitleViewAndItemViewsLiveOnWhenTheContainerGoes)
{
    Shown s;
    QObject registry;
    auto* screen = new ViewController(&registry);
    auto* titleButton = new QWidget;
    titleButton->resize(120, 30);
    QPointer<QWidget> title = titleButton;
    screen->navigationItem()->setTitleView(titleButton);
    auto* fieldItem = new BarButtonItem(new QWidget);
    QPointer<QWidget> custom = fieldItem->customView();
    screen->navigationItem()->setRightBarButtonItem(fieldItem);
    s.window.setRootViewController(new ViewController);
    s.show();

    QPointer<NavigationController> first = new NavigationController(screen);
    s.window.rootViewController()->present(first, false);
    ASSERT_EVENTUALLY(title && title->isVisible());
    // Centred in the bar, also after it sized itself anew.
    EXPECT_NEAR(title->geometry().center().x(), first->navigationBar()->width() / 2, 1);
    title->resize(300, 30);
    EXPECT_NEAR(title->geometry().center().x(), first->navigationBar()->width() / 2, 1);
    first->dismiss(false);
    ASSERT_EVENTUALLY(first.isNull());
    ASSERT_FALSE(title.isNull());
    ASSERT_FALSE(custom.isNull());

    auto* second = new NavigationController(screen);
    s.window.rootViewController()->present(second, false);
    ASSERT_EVENTUALLY(title->isVisible());
    EXPECT_EQ(title->parentWidget(), second->navigationBar());
    EXPECT_EQ(custom->parentWidget(), second->navigationBar());
}

TEST(LifeCycle, ReplacedTitleViewIsDeleted)
{
    // The title button's own tap puts a new title view in its place, as a progress label does.
    Shown s;
    auto* screen = new ViewController;
    auto* nav = new NavigationController(screen);
    s.window.setRootViewController(nav);
    s.show();
    auto* button = new QPushButton("Title ▾");
    QPointer<QWidget> first = button;
    QPointer<QWidget> second = new QLabel("Unpacking 10%");
    QObject::connect(button, &QPushButton::clicked, screen,
                     [&] { screen->navigationItem()->setTitleView(second); });
    screen->navigationItem()->setTitleView(button);
    ASSERT_EVENTUALLY(first && first->isVisible());

    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(screen->navigationItem()->titleView(), second.data());
    ASSERT_EVENTUALLY(first.isNull());
    ASSERT_EVENTUALLY(second && second->isVisible());
    EXPECT_EQ(second->parentWidget(), nav->navigationBar());

    // Setting the same view again keeps it; taking the title view away deletes it too.
    screen->navigationItem()->setTitleView(second);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(second.isNull());
    screen->navigationItem()->setTitleView(nullptr);
    ASSERT_EVENTUALLY(second.isNull());
    EXPECT_EQ(nav->navigationBar()->titleText(), screen->title());
}

TEST(LifeCycle, ScreenShownAgainFromTheDismissalCompletionKeepsItsView)
{
    // A code screen gives way to itself: dismiss its container, then present a new one around it.
    Shown s;
    QObject registry;
    auto* screen = new RecordingController("screen", &s.log);
    screen->setParent(&registry);
    s.window.setRootViewController(new ViewController);
    s.show();
    ViewController* opener = s.window.rootViewController();
    QPointer<NavigationController> old = new NavigationController(screen);
    opener->present(old, false);
    ASSERT_EVENTUALLY(screen->window() != nullptr);
    QPointer<QWidget> view = screen->view();
    auto* child = new QWidget(view); // something the screen built into its view
    QPointer<QWidget> built = child;

    NavigationController* fresh = nullptr;
    screen->dismiss(true, [&] { fresh = new NavigationController(screen); });
    ASSERT_EVENTUALLY(old.isNull()); // the old container went while the new one had not loaded its view
    ASSERT_NE(fresh, nullptr);
    opener->present(fresh, true);
    ASSERT_EVENTUALLY(screen->window() == &s.window);
    EXPECT_EQ(screen->viewIfLoaded(), view.data());
    EXPECT_FALSE(built.isNull());
    EXPECT_EQ(screen->navigationController(), fresh);
    EXPECT_EQ(s.log.count("screen.didLoad"), 1);
}
