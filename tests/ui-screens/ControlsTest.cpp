/*
 * Checks the basic controls one by one: value limits and change signals, titles by state, images
 * loaded and stretched, and label colour. Signals are counted with QSignalSpy, so a change made
 * from code can be told from one made by a click. Drawing is checked by painting into an image and
 * reading single pixels back.
 */
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include "Platform/Foundation/Bundle.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Stepper.h"
#include "Platform/UI/Switch.h"

using namespace kit;

TEST(Controls, StepperStaysInItsRangeAndReportsOnlyPresses)
{
    Stepper stepper;
    stepper.setMinimumValue(8);
    stepper.setMaximumValue(32);
    // One below the maximum, so a single press reaches the limit and disables the button. The
    // second press must then change nothing and leave the count at 1.
    stepper.setValue(31);
    stepper.show();
    QSignalSpy changed(&stepper, &Stepper::valueChanged);
    QTest::mouseClick(stepper.incrementButton(), Qt::LeftButton);
    EXPECT_EQ(stepper.value(), 32);
    EXPECT_FALSE(stepper.incrementButton()->isEnabled());
    QTest::mouseClick(stepper.incrementButton(), Qt::LeftButton);
    EXPECT_EQ(stepper.value(), 32);
    EXPECT_EQ(changed.count(), 1);
    stepper.setValue(3); // from code: clamped, not reported
    EXPECT_EQ(stepper.value(), 8);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_FALSE(stepper.decrementButton()->isEnabled());
}

TEST(Controls, SwitchReportsTheUsersToggle)
{
    Switch toggle;
    toggle.show();
    QSignalSpy changed(&toggle, &Switch::valueChanged);
    // Set from code, so no signal is expected; the click then turns the switch off and gives the
    // only one.
    toggle.setOn(true);
    EXPECT_EQ(changed.count(), 0);
    QTest::mouseClick(&toggle, Qt::LeftButton);
    EXPECT_FALSE(toggle.isOn());
    EXPECT_EQ(changed.count(), 1);
}

TEST(Controls, ButtonTitlesFollowTheState)
{
    Button button(Button::Type::Custom);
    button.setTitle("+");
    button.setTitle("*", Button::State::Highlighted);
    EXPECT_EQ(button.currentTitle(), "+");
    button.setHighlighted(true);
    EXPECT_EQ(button.currentTitle(), "*");
    button.setHighlighted(false);
    // Asking for a state's title works whatever state the button is in.
    EXPECT_EQ(button.title(Button::State::Highlighted), "*");
    Button plain;
    plain.setTitle("only");
    plain.setHighlighted(true);
    EXPECT_EQ(plain.currentTitle(), "only"); // falls back to the normal title
}

// Each name must resolve to an image with a real size, and an unknown name must give no value
// instead of an empty image.
TEST(Controls, ImagesByNameFromTheBundle)
{
    Bundle::setMainBundlePath(TIDEWELL_BUNDLE_DIR);
    for (const char* name : {"code_back", "code_run", "code_stop", "code_tool", "code_up", "code_close",
                             "code_keysmall", "code_keyd1small", "code_key1small", "code_key2small",
                             "code_keyd2small", "tool_minirun", "tool_ministop", "doc_add", "doc_cloud",
                             "doc_py", "doc_folder1", "doc_unkown", "book_dirs", "book_down", "book_icon",
                             "set_icon3", "tab_documents", "tab_book", "tab_settings"}) {
        std::optional<Image> image = Image::named(name);
        ASSERT_TRUE(image.has_value()) << name;
        EXPECT_FALSE(image->size().isEmpty()) << name;
    }
    EXPECT_FALSE(Image::named("no_such_image").has_value());
}

// Stretching may widen only the column between the caps. The three colours show where each part of
// the source ends up.
TEST(Controls, StretchableImageKeepsItsCaps)
{
    // A 29-point image: 14 red on the left, one green column, 14 blue on the right.
    QImage source(29, 10, QImage::Format_ARGB32);
    for (int x = 0; x < 29; ++x) {
        const QColor c = x < 14 ? Qt::red : x == 14 ? Qt::green : Qt::blue;
        for (int y = 0; y < 10; ++y)
            source.setPixelColor(x, y, c);
    }
    // A left cap of 14 leaves one column to stretch and 29 - 14 - 1 = 14 for the right cap. Drawn
    // 100 wide, red covers x = 0 to 13, green 14 to 85 and blue 86 to 99.
    const Image key = Image::fromImage(source).stretchable(14, 0);
    QImage out(100, 20, QImage::Format_ARGB32);
    out.fill(Qt::white);
    {
        QPainter p(&out);
        key.draw(p, QRectF(0, 0, 100, 20));
    }
    EXPECT_EQ(out.pixelColor(5, 10), QColor(Qt::red));
    // The last column of the left cap; the check at 86 is its counterpart, the first column of the
    // right cap.
    EXPECT_EQ(out.pixelColor(13, 10), QColor(Qt::red));
    EXPECT_EQ(out.pixelColor(50, 10), QColor(Qt::green));
    EXPECT_EQ(out.pixelColor(86, 10), QColor(Qt::blue));
    EXPECT_EQ(out.pixelColor(98, 19), QColor(Qt::blue)); // no cap on top: scaled to the height
}

TEST(Controls, LabelDrawsInItsColourOnEveryBackground)
{
    // A label takes the foreground role that suits its parent's background: a window, a scroll
    // area's viewport (a table) or a button.
    for (const QPalette::ColorRole background : {QPalette::Window, QPalette::Base, QPalette::Button}) {
        QWidget parent;
        parent.setBackgroundRole(background);
        parent.resize(200, 60);
        // Full block characters fill their cells, so some pixels carry the pure text colour
        // instead of a blend with the background at a glyph's edge.
        Label label(QString::fromUtf8("\u2588\u2588\u2588\u2588"), &parent);
        label.setTextColor(Color::srgb(1, 149 / 255.0, 0));
        label.sizeToFit();
        const QImage image = label.grab().toImage();
        // Finds the darkest pixel of the label. Against a light background that is the text
        // itself, so a label drawn in the palette's default dark colour would give a darker result
        // than the expected orange.
        QColor darkest = Qt::white;
        for (int x = 0; x < image.width(); ++x)
            for (int y = 0; y < image.height(); ++y)
                if (image.pixelColor(x, y).lightness() < darkest.lightness())
                    darkest = image.pixelColor(x, y);
        EXPECT_EQ(darkest, QColor(255, 149, 0)) << "background role " << int(background);
    }
}
