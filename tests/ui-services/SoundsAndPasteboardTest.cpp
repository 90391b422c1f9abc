/*
 * Checks the record of played system sounds and the exchange of text with the clipboard. The sound
 * record is shared by the whole process, so the test empties it before counting.
 */
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <thread>
#include <vector>
#include <gtest/gtest.h>
#include "Platform/UI/Pasteboard.h"
#include "Platform/UI/SystemSound.h"

using namespace kit;

TEST(SystemSounds, EveryCallIsRecordedFromAnyThread)
{
    clearPlayedSystemSounds();
    playSystemSound(1123);
    playSystemSound(1155);
    EXPECT_EQ(playedSystemSounds(), (QList<SystemSoundID>{1123, 1155}));

    clearPlayedSystemSounds();
    std::vector<std::thread> threads;
    // Four threads play 50 sounds each, 200 in all; that is below the 256 kept, so a shorter list
    // would mean a lost call.
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([] {
            for (int i = 0; i < 50; ++i)
                playSystemSound(1123);
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(playedSystemSounds().size(), 200);

    // Only the latest are kept.
    for (int i = 0; i < 300; ++i)
        playSystemSound(1000 + i);
    // With the 200 from the threads, 500 sounds were played; the last of them is 1000 + 299 =
    // 1299.
    const QList<SystemSoundID> kept = playedSystemSounds();
    EXPECT_EQ(kept.size(), 256);
    EXPECT_EQ(kept.last(), 1299u);
    clearPlayedSystemSounds();
    EXPECT_TRUE(playedSystemSounds().isEmpty());
}

TEST(Pasteboard, TextGoesToAndComesFromTheClipboard)
{
    Pasteboard::general().setString("print('hi')\n");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "print('hi')\n");
    QGuiApplication::clipboard()->setText("from outside");
    EXPECT_TRUE(Pasteboard::general().hasStrings());
    EXPECT_EQ(Pasteboard::general().string(), "from outside");

    // An image leaves the clipboard without text, which is reported as no value rather than as an
    // empty string.
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QGuiApplication::clipboard()->setImage(image);
    EXPECT_FALSE(Pasteboard::general().hasStrings());
    EXPECT_EQ(Pasteboard::general().string(), std::nullopt);
}
