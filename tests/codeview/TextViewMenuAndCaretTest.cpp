/*
 * Checks two things a text view leaves to others: which shared items its context menu offers, and
 * where its caret is painted. The menu test posts a right-click to the viewport and looks for
 * titles in the popup, before and after a delegate is set. The caret test overrides the caret
 * rectangle and counts dark pixels in a grab of the viewport.
 */
#include "Platform/UI/TextView.h"
#include "QStringPrinting.h"
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class CommentingDelegate : public QObject, public kit::TextViewDelegate {
    Q_OBJECT
public:
    int toggles = 0;
    Q_INVOKABLE void toggleComment() { ++toggles; }
};

QMenu* openContextMenu(kit::TextView& view)
{
    // The event goes to the viewport, in its coordinates, and the popup is looked up as soon as
    // sendEvent returns, so the menu has to open without blocking.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), view.mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(view.viewport(), &event);
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

QAction* actionTitled(QMenu* menu, const QString& title)
{
    for (QAction* action : menu->actions())
        if (action->text() == title)
            return action;
    return nullptr;
}

TEST(TextView, OffersASharedMenuItemWhereTheDelegateAnswersItsAction)
{
    kit::TextView::setSharedMenuItems({{"Comment", "toggleComment"}, {"Nobody answers", "noSuchAction"}});
    kit::TextView view;
    view.resize(300, 200);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));

    QMenu* menu = openContextMenu(view);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(actionTitled(menu, "Comment"), nullptr); // no responder yet
    menu->close();

    CommentingDelegate delegate;
    view.setDelegate(&delegate);
    menu = openContextMenu(view);
    ASSERT_NE(menu, nullptr);
    QAction* comment = actionTitled(menu, "Comment");
    ASSERT_NE(comment, nullptr);
    EXPECT_EQ(actionTitled(menu, "Nobody answers"), nullptr);
    comment->trigger();
    EXPECT_EQ(delegate.toggles, 1);
    menu->close();
    // The delegate is declared after the view and dies first, so it is detached here; the shared
    // items are static and would otherwise reach later tests.
    view.setDelegate(nullptr);
    kit::TextView::setSharedMenuItems({});
}

class BlockCaretView : public kit::TextView {
public:
    QRect caretRect(qsizetype position) const override
    {
        if (position != length())
            return {};
        QRect rect = TextView::caretRect(position);
        rect.setWidth(10);
        return rect;
    }
};

int darkPixels(const QImage& image, const QRect& rect)
{
    int count = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            if (qGray(image.pixel(x, y)) < 100)
                ++count;
    return count;
}

TEST(TextView, DrawsTheCaretWhereASubclassPutsIt)
{
    QApplication::setCursorFlashTime(0); // a steady caret, whatever the timing
    BlockCaretView view;
    view.resize(300, 200);
    view.setEditable(false);
    view.setText("abc");
    view.show();
    view.activateWindow();
    view.setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));

    view.setSelectedRange({3, 0});
    QRect caret = view.caretRect(3);
    QImage shot = view.viewport()->grab().toImage();
    // The inset leaves 10 - 6 = 4 columns of height - 4 rows; a bar one pixel wide could not reach
    // caret.height() dark pixels there.
    EXPECT_GT(darkPixels(shot, caret.adjusted(3, 2, -3, -2)), caret.height()); // a block, not a bar

    view.setSelectedRange({1, 0});
    shot = view.viewport()->grab().toImage();
    EXPECT_EQ(darkPixels(shot, caret.adjusted(3, 2, -3, -2)), 0); // gone from the end, none elsewhere
    QApplication::setCursorFlashTime(1000);
}

} // namespace

#include "TextViewMenuAndCaretTest.moc"
