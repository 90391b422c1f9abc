#pragma once
#include "Doc/CodeUtils.h"
#include "Doc/PyCodeView.h"
#include "Doc/PyConsoleView.h"
#include "Doc/PyEditorView.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/NavigationItem.h"
#include "Platform/UI/Window.h"
#include "Python/PyInterface.h"
#include "QStringPrinting.h"
#include "Set/PyNavThemeView.h"
#include "TestFiles.h"
#include "TestWait.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <functional>

using testfiles::readFile;
using testfiles::writeFile;

// Waits, serving the event loop, until `condition` holds; false when it did not within the time.
inline bool eventually(const std::function<bool()>& condition, int timeoutMs = 5000)
{
    return QTest::qWaitFor(condition, timeoutMs);
}

// Taps a bar button as the user does: a click on the widget that shows it.
inline void tap(kit::BarButtonItem* item)
{
    ASSERT_NE(item, nullptr);
    ASSERT_NE(item->view(), nullptr) << "the item is not on a bar";
    QTest::mouseClick(item->view(), Qt::LeftButton);
}

inline QString consoleText(PyCodeView* screen)
{
    return screen->consoleView()->textView()->text();
}

// A window whose root screen opens script files the way the document browser does: the registry's
// screen for the path, its text and opener set, presented in a themed container.
struct ScreenWindow {
    kit::Window window;
    kit::ViewController* home = new kit::ViewController;
    QTemporaryDir folder;

    explicit ScreenWindow(QSize size = {600, 900})
    {
        kit::Bundle::setMainBundlePath(TIDEWELL_BUNDLE_DIR);
        window.resize(size);
        window.setRootViewController(home);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        PyInterface::setUserInput(std::nullopt);
    }
    ~ScreenWindow()
    {
        if (home->presentedViewController())
            home->dismiss(false);
        QTest::qWait(20);
        PyInterface::setUserInput(std::nullopt);
    }

    QString path(const QString& name) const { return folder.filePath(name); }

    PyCodeView* open(const QString& path)
    {
        PyCodeView* screen = CodeUtils::shard().getViewOrCreate(path, QFileInfo(path).fileName());
        screen->setDoctext(QString::fromUtf8(readFile(path)));
        screen->setDocView(home);
        home->present(new PyNavThemeView(screen), true);
        EXPECT_TRUE(QTest::qWaitFor([&] { return screen->appearance() == kit::ViewController::Appearance::Appeared; }, 5000));
        screen->layoutIfNeeded();
        EXPECT_NE(screen->toolbarEx(), nullptr) << "the input bar comes from the bundle's TextField";
        return screen;
    }

    PyCodeView* create(const QString& name, const QByteArray& text)
    {
        writeFile(path(name), text);
        return open(path(name));
    }

    // Makes the code screen's view exactly `height` points high.
    void setScreenHeight(PyCodeView* screen, int height)
    {
        screen->layoutIfNeeded();
        window.resize(window.width(), window.height() + height - screen->view()->height());
        ASSERT_EVENTUALLY_EQ_WITHIN(screen->view()->height(), height, 2000);
        screen->layoutIfNeeded();
    }
};
