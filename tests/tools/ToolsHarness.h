#pragma once
// A code screen on display over a file in the app's documents folder, with the taps a user makes on
// its tools button, its title button and the rows of the popover they open.
#include "Doc/CodeUtils.h"
#include "Doc/PyCodeView.h"
#include "Doc/PyEditorView.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"
#include "Platform/UI/Window.h"
#include "Python/PyInterface.h"
#include "Set/PyNavThemeView.h"
#include "TableRowTap.h"
#include "TestFiles.h"
#include "Tool/PyNavView.h"
#include "Tool/ToolPopovers.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QTest>
#include <QUuid>
#include <gtest/gtest.h>
#include <functional>

namespace toolstest {

using testfiles::readFile;
using testfiles::writeFile;

inline QString text(const char* key)
{
    return kit::localizedString(QString::fromLatin1(key));
}

inline bool eventually(const std::function<bool()>& condition, int timeoutMs = 10000)
{
    return QTest::qWaitFor(condition, timeoutMs);
}

// The top-most screen that `controller` presents, or none.
inline kit::ViewController* topPresented(kit::ViewController* controller)
{
    kit::ViewController* shown = controller->presentedViewController();
    while (shown && shown->presentedViewController())
        shown = shown->presentedViewController();
    return shown;
}

// Whether two images draw the same pixels at their own size.
inline bool sameImage(const std::optional<kit::Image>& a, const std::optional<kit::Image>& b)
{
    return a && b && a->pixmap().toImage() == b->pixmap().toImage();
}

inline kit::TableViewCell* cellAt(kit::TableView* table, int row)
{
    table->scrollToRow({0, row}, kit::TableView::ScrollPosition::Middle, false);
    QCoreApplication::processEvents();
    return table->cellForRow({0, row});
}

// A window whose home screen opens files as the document browser does, and a folder of the test's
// own inside the documents folder (removed afterwards, so that its screens drop out of the lists).
struct ToolsWindow {
    kit::Window window;
    kit::ViewController* home = new kit::ViewController;
    QString folder;

    explicit ToolsWindow(QSize size = {800, 900})
    {
        kit::Bundle::setMainBundlePath(QStringLiteral(TIDEWELL_BUNDLE_DIR));
        folder = documents() + QStringLiteral("/t") + QUuid::createUuid().toString(QUuid::Id128).left(8);
        QDir().mkpath(folder);
        window.resize(size);
        window.setRootViewController(home);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        PyInterface::setUserInput(std::nullopt);
        installToolPopovers();
    }
    ~ToolsWindow()
    {
        if (home->presentedViewController())
            home->dismiss(false);
        QTest::qWait(20);
        PyInterface::setUserInput(std::nullopt);
        QDir(folder).removeRecursively();
    }

    static QString documents() { return kit::FileManager::documentsPath(); }
    QString path(const QString& name) const { return folder + u'/' + name; }

    // The file's code screen, presented from home and on display.
    PyCodeView* open(const QString& path)
    {
        PyCodeView* screen = CodeUtils::shard().getViewOrCreate(path, QFileInfo(path).fileName());
        screen->setDoctext(QString::fromUtf8(readFile(path)));
        screen->setDocView(home);
        home->present(new PyNavThemeView(screen), true);
        EXPECT_TRUE(waitShown(screen));
        return screen;
    }

    PyCodeView* create(const QString& pathOfFile, const QByteArray& bytes)
    {
        writeFile(pathOfFile, bytes);
        return open(pathOfFile);
    }

    // Waits until `screen` is the one home shows, on display.
    bool waitShown(PyCodeView* screen)
    {
        const bool shown = eventually([&] {
            auto* container = qobject_cast<kit::NavigationController*>(home->presentedViewController());
            return container && container->topViewController() == screen && !container->presentedViewController() &&
                   screen->appearance() == kit::ViewController::Appearance::Appeared;
        });
        screen->layoutIfNeeded();
        return shown;
    }

    // Taps the code screen's tools button and returns the popover container it opens, on display.
    PyNavView* tapTools(PyCodeView* screen)
    {
        kit::BarButtonItem* item = screen->toolBarButtonItem();
        EXPECT_NE(item->view(), nullptr) << "the tools button is on the bar";
        if (!item->view())
            return nullptr;
        QTest::mouseClick(item->view(), Qt::LeftButton);
        return waitPopover(screen);
    }

    // Taps the code screen's title button and returns the popover container it opens, on display.
    PyNavView* tapTitle(PyCodeView* screen)
    {
        QTest::mouseClick(screen->titleButton(), Qt::LeftButton);
        return waitPopover(screen);
    }

    PyNavView* waitPopover(PyCodeView* screen)
    {
        PyNavView* container = nullptr;
        EXPECT_TRUE(eventually([&] {
            container = qobject_cast<PyNavView*>(screen->presentedViewController());
            return container && container->topViewController() &&
                   container->topViewController()->appearance() == kit::ViewController::Appearance::Appeared;
        }));
        return container;
    }

    bool waitNoPopover(PyCodeView* screen)
    {
        return eventually([&] { return screen->presentedViewController() == nullptr; });
    }

    // The alert the screen presents, once it is on display.
    static kit::AlertController* waitAlert(kit::ViewController* presenter)
    {
        kit::AlertController* alert = nullptr;
        EXPECT_TRUE(eventually([&] {
            alert = qobject_cast<kit::AlertController*>(topPresented(presenter));
            return alert && alert->viewIfLoaded() && alert->viewIfLoaded()->isVisible();
        }));
        return alert;
    }

    static void tapAlertButton(kit::AlertController* alert, const QString& title)
    {
        ASSERT_NE(alert, nullptr);
        for (QPushButton* button : alert->view()->findChildren<QPushButton*>()) {
            if (button->text() == title && button->isVisible()) {
                QPointer<kit::AlertController> watched(alert);
                QTest::mouseClick(button, Qt::LeftButton);
                ASSERT_TRUE(eventually([&] {
                    return watched.isNull() || !watched->viewIfLoaded() || !watched->viewIfLoaded()->isVisible();
                }));
                return;
            }
        }
        FAIL() << "no button " << title.toStdString();
    }
};

} // namespace toolstest
