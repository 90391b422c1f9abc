#pragma once
#include "Doc/PyConsoleView.h"
#include "Extensions/ConsoleTextView.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Window.h"
#include "QStringPrinting.h"
#include <QString>
#include <QTest>
#include <gtest/gtest.h>

// Every test takes images and localised texts from the built bundle.
struct BuiltBundle : ::testing::Environment {
    void SetUp() override { kit::Bundle::setMainBundlePath(TIDEWELL_BUNDLE_DIR); }
};
inline ::testing::Environment* const builtBundle = ::testing::AddGlobalTestEnvironment(new BuiltBundle);

// A console pane as its code screen shows it: the root of a navigation container in a window.
struct ShownConsole {
    kit::Window window;
    PyConsoleView* console = new PyConsoleView;
    kit::NavigationController* navigation = new kit::NavigationController(console);

    explicit ShownConsole(QSize size = {400, 300})
    {
        window.resize(size);
        window.setRootViewController(navigation);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        console->layoutIfNeeded();
    }
    ConsoleTextView* text() const { return console->textView(); }
};
