#pragma once
// A window with the Tutorial tab's navigation stack, the sample tutorial service behind it, and the
// taps a reader makes: open a book's reader, tap the chapter button or the title button, tap a link
// in the page, read what the page shows.
#include "TableRowTap.h"
#include "TutorialServiceHarness.h"
#include "WebTestSupport.h"

#include "Book/PyListView.h"
#include "Book/PyPageView.h"
#include "Doc/PyCodeView.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"
#include "Platform/UI/Window.h"
#include "Platform/Web/MarkdownView.h"
#include "Tool/PyNavView.h"

#include <QDir>
#include <QTest>
#include <QWebEngineView>
#include <functional>

namespace booktest {

inline bool eventually(const std::function<bool()>& condition, int timeoutMs = 15000)
{
    return webtest::waitUntil(condition, timeoutMs);
}

inline QString documents()
{
    return kit::FileManager::documentsPath();
}

// Removes what earlier tests of the program left: the sample books' code folders and resume marks.
inline void forgetBooks()
{
    for (const char* folder : {"tutorial", "numbers", "hostile"})
        QDir(documents() + u'/' + QLatin1String(folder)).removeRecursively();
    for (int id = 0; id < 50; ++id)
        kit::UserDefaults::standard().removeObject(PyPageView::resumeKey(id));
}

inline kit::TableViewCell* cellAt(kit::TableView* table, int row)
{
    return table->cellForRow({0, row});
}

// The top-most screen that `controller` presents, or none.
inline kit::ViewController* topPresented(kit::ViewController* controller)
{
    kit::ViewController* shown = controller->presentedViewController();
    while (shown && shown->presentedViewController())
        shown = shown->presentedViewController();
    return shown;
}

struct BookWindow {
    kit::Window window;
    kit::ViewController* home = new kit::ViewController;
    kit::NavigationController* navigation = new kit::NavigationController(home);

    BookWindow()
    {
        kit::Bundle::setMainBundlePath(QStringLiteral(TIDEWELL_BUNDLE_DIR));
        window.resize(800, 900);
        window.setRootViewController(navigation);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // Pushes the reader of book `bookId`, as the book list does, and waits until it is on display.
    PyPageView* openReader(qint64 bookId)
    {
        auto* reader = new PyPageView;
        reader->setHidesBottomBarWhenPushed(true);
        reader->setMBookId(bookId);
        navigation->pushViewController(reader, true);
        EXPECT_TRUE(eventually([&] { return reader->appearance() == kit::ViewController::Appearance::Appeared; }));
        return reader;
    }

    void popReader()
    {
        navigation->popViewController(true);
        EXPECT_TRUE(eventually([&] { return navigation->topViewController() == home; }));
    }
};

inline bool waitTitle(PyPageView* reader, const QString& title)
{
    return eventually([&] { return reader->titleButton() && reader->titleButton()->title() == title; });
}

// What the page shows, as text.
inline QString pageText(PyPageView* reader)
{
    return webtest::evaluate(*reader->markView()->webView(), QStringLiteral("document.body.innerText")).toString();
}

// Waits until the page has shown the page at `index` completely and holds `text`.
inline bool waitPage(PyPageView* reader, qint64 index, const QString& text)
{
    return eventually([&] { return reader->currentIndex() == index && reader->mIndex() == index; }) &&
           eventually([&] { return pageText(reader).contains(text); });
}

// Clicks the page's link whose text is `label`, with the mouse.
inline void tapLink(PyPageView* reader, const QString& label)
{
    kit::WebView& web = *reader->markView()->webView();
    const QVariantList box =
        webtest::evaluate(web, QStringLiteral("(function () { for (const a of document.links) if (a.textContent === '%1') {"
                                              " a.scrollIntoView(); const r = a.getBoundingClientRect();"
                                              " return [r.left + r.width / 2, r.top + r.height / 2]; } return []; })()")
                                   .arg(label))
            .toList();
    ASSERT_EQ(box.size(), 2) << "no link " << label.toStdString();
    auto* view = web.findChild<QWebEngineView*>();
    ASSERT_NE(view, nullptr);
    QWidget* target = view->focusProxy() ? view->focusProxy() : view;
    QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(qRound(box[0].toDouble()), qRound(box[1].toDouble())));
}

// Taps the reader's chapter button and returns the chapter list once it is on display.
inline PyListView* tapChapters(PyPageView* reader)
{
    kit::BarButtonItem* item = reader->chapterBarButtonItem();
    EXPECT_TRUE(item && item->view());
    if (!item || !item->view())
        return nullptr;
    QTest::mouseClick(item->view(), Qt::LeftButton);
    PyListView* list = nullptr;
    EXPECT_TRUE(eventually([&] {
        auto* container = qobject_cast<PyNavView*>(reader->presentedViewController());
        list = container ? qobject_cast<PyListView*>(container->topViewController()) : nullptr;
        return list && list->appearance() == kit::ViewController::Appearance::Appeared;
    }));
    return list;
}

} // namespace booktest
