#pragma once
// Helpers for the web view tests: wait for a load, run JavaScript in the page and wait for its answer.
#include "Platform/WebEngine/LocalFileScheme.h"
#include "Platform/WebEngine/WebPage.h"
#include "Platform/Web/WebView.h"
#include "TestFiles.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QVariant>
#include <QWebEnginePage>
#include <functional>
#include <gtest/gtest.h>

namespace webtest {

constexpr int kLoadTimeoutMs = 30000;

// Runs the event loop until `done` holds. Unlike QTest::qWaitFor it never sleeps between checks: the
// web engine's many round trips through the main thread would each wait for the sleep.
inline bool waitUntil(const std::function<bool()>& done, int timeoutMs = kLoadTimeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.hasExpired(timeoutMs))
            return false;
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

inline QVariant evaluate(kit::WebView& view, const QString& script)
{
    QVariant result;
    bool answered = false;
    view.page()->runJavaScript(script, [&](const QVariant& value) {
        result = value;
        answered = true;
    });
    EXPECT_TRUE(waitUntil([&] { return answered; })) << script.toStdString();
    return result;
}

// Waits for the next end of a load and returns whether it succeeded.
inline bool waitForLoad(QSignalSpy& finished)
{
    if (finished.isEmpty() && !finished.wait(kLoadTimeoutMs))
        return false;
    return finished.takeFirst().at(0).toBool();
}

using testfiles::writeFile;

inline void writeImage(const QString& path, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    ASSERT_TRUE(image.save(path, "PNG"));
}

} // namespace webtest
