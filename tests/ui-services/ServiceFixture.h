#pragma once
#include <QTest>
#include <gtest/gtest.h>
#include "Platform/Foundation/Bundle.h"
#include "Platform/UI/ViewController.h"
#include "Platform/UI/Window.h"
#include "TestWait.h"

// A window showing one plain screen, from which the services are presented.
struct PresentingScreen {
    kit::Window window;
    kit::ViewController* screen = new kit::ViewController;

    PresentingScreen()
    {
        kit::Bundle::setMainBundlePath(TIDEWELL_BUNDLE_DIR); // where the services find their texts
        window.setRootViewController(screen);
        window.resize(800, 600);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // Presents and waits until it is on display.
    void present(kit::ViewController* controller)
    {
        bool shown = false;
        screen->present(controller, true, [&] { shown = true; });
        ASSERT_EVENTUALLY(shown);
    }
};
