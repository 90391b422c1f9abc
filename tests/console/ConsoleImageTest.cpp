/*
 * Checks how the console shows image files: scaled to the width of its text, with proportions
 * kept, as a single U+FFFC character followed by a line break. Images are written to a temporary
 * folder, passed to the console by path, and measured through the rectangle of their character.
 * The rest covers input that is no image, rewrites after a carriage return, the scaling rule by
 * itself, and a change of width.
 */
#include "ConsoleHarness.h"
#include "Extensions/ImageAttachment.h"
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString writeImage(const QTemporaryDir& folder, const QString& name, QSize pixels)
{
    QImage image(pixels, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    const QString path = folder.filePath(name);
    // The file name's extension picks the format, and the file lasts only as long as `folder`,
    // which the caller must keep alive.
    EXPECT_TRUE(image.save(path));
    return path;
}

// The size the image at `position` is shown at.
QSizeF shownImageSize(ConsoleTextView* text, qsizetype position = 0)
{
    return text->characterRect(position).size();
}

TEST(ConsoleImage, ImageFillsTheWidthOfTheConsoleKeepingItsProportions)
{
    QTemporaryDir folder;
    const QString path = writeImage(folder, "figure.png", {1000, 600});
    ShownConsole shown({300, 500});
    // The expected sizes rest on a text width of exactly 300: 1000 by 600 scaled by 0.3 gives 300
    // by 180.
    ASSERT_EQ(shown.text()->viewport()->width(), 300);

    shown.console->outImage(path);

    EXPECT_EQ(shown.text()->text(), QString(QChar(0xFFFC)) + "\n");
    const QSizeF size = shownImageSize(shown.text());
    EXPECT_NEAR(size.width(), 300, 0.5);
    EXPECT_NEAR(size.height(), 180, 0.5);
}

TEST(ConsoleImage, SmallImageIsEnlargedToTheWidth)
{
    QTemporaryDir folder;
    const QString path = writeImage(folder, "small.jpg", {100, 50});
    ShownConsole shown({300, 500});
    shown.console->outInfo("before\n", kit::Color::black());
    shown.console->outImage(path);

    ASSERT_EQ(shown.text()->text(), "before\n" + QString(QChar(0xFFFC)) + "\n");
    // "before\n" is 7 units long, so the image's character is at 7. Its scale is 300 / 100 = 3,
    // which makes the height 150.
    const QSizeF size = shownImageSize(shown.text(), 7);
    EXPECT_NEAR(size.width(), 300, 0.5);
    EXPECT_NEAR(size.height(), 150, 0.5);
}

TEST(ConsoleImage, WhatIsNotAnImageAppendsNothing)
{
    QTemporaryDir folder;
    QFile notImage(folder.filePath("notes.png"));
    ASSERT_TRUE(notImage.open(QIODevice::WriteOnly));
    notImage.write("print('hello')\n");
    notImage.close();

    PyConsoleView console;
    console.loadViewIfNeeded();
    console.outInfo("X", kit::Color::black());
    // Three ways to fail: no such file, a .png whose content is text, and an empty path. None may
    // leave a placeholder or a line break behind.
    console.outImage(folder.filePath("missing.png"));
    console.outImage(notImage.fileName());
    console.outImage(QString());
    EXPECT_EQ(console.textView()->text(), "X");
}

TEST(ConsoleImage, ImageAfterASnapshotIsReplacedByTheNextRewrite)
{
    QTemporaryDir folder;
    const QString path = writeImage(folder, "figure.png", {20, 20});
    PyConsoleView console;
    console.loadViewIfNeeded();
    console.outInfo("X", kit::Color::black());
    // The carriage return marks the end of "X" as the point to rewrite from. The image lands after
    // that point, so the next "\r" removes it together with the "1".
    console.outInfo("\r1", kit::Color::black());
    console.outImage(path);
    console.outInfo("\r2", kit::Color::black());
    EXPECT_EQ(console.textView()->text(), "X2");
}

struct BoundsCase {
    QRectF own;
    std::optional<qreal> width;
    QRectF expected;
};

TEST(ImageAttachment, BoundsRule)
{
    // The height follows the factor width / own width: 300 / 500 turns 300 into 180, and 300 / 50
    // turns 25 into 150. An image of zero width has no such factor and stays empty.
    const BoundsCase cases[] = {
        {{0, 0, 500, 300}, 300.0, {0, 0, 300, 180}},    // larger than the text: shrinks
        {{0, -4, 50, 25}, 300.0, {0, -4, 300, 150}},    // smaller: grows, origin kept
        {{0, 0, 500, 300}, std::nullopt, {0, 0, 500, 300}}, // no text container: own bounds
        {{0, 0, 0, 0}, 300.0, {0, 0, 0, 0}},            // empty image
    };
    for (const BoundsCase& row : cases)
        EXPECT_EQ(ImageAttachment::attachmentBounds(row.own, row.width), row.expected)
            << row.own.width() << "x" << row.own.height();
}

TEST(ImageAttachment, ImagesFollowTheConsoleWidthWhenItChanges)
{
    QTemporaryDir folder;
    const QString path = writeImage(folder, "figure.png", {1000, 500});
    ShownConsole shown({300, 500});
    shown.console->outImage(path);
    shown.window.resize(500, 500);
    shown.console->layoutIfNeeded();
    // The resize reaches the viewport through the event loop. The image is not sent again; the one
    // already in the text must be measured anew, 500 by 250.
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown.text()->viewport()->width() == 500; }, 5000));
    const QSizeF size = shownImageSize(shown.text());
    EXPECT_NEAR(size.width(), 500, 0.5);
    EXPECT_NEAR(size.height(), 250, 0.5);
}

} // namespace
