#pragma once
// Helpers for the web view tests: wait for a load, run JavaScript in the page and wait for its answer.
#include "Platform/Web/LocalFileScheme.h"
#include "Platform/Web/WebPage.h"
#include "Platform/Web/WebView.h"

#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <QVariant>
#include <gtest/gtest.h>

namespace webtest {

constexpr int kLoadTimeoutMs = 30000;

inline QVariant evaluate(kit::WebView& view, const QString& script)
{
    QVariant result;
    bool answered = false;
    view.page()->runJavaScript(script, [&](const QVariant& value) {
        result = value;
        answered = true;
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return answered; }, kLoadTimeoutMs)) << script.toStdString();
    return result;
}

// Waits for the next end of a load and returns whether it succeeded.
inline bool waitForLoad(QSignalSpy& finished)
{
    if (finished.isEmpty() && !finished.wait(kLoadTimeoutMs))
        return false;
    return finished.takeFirst().at(0).toBool();
}

inline void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

inline void writeImage(const QString& path, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    ASSERT_TRUE(image.save(path, "PNG"));
}

} // namespace webtest
