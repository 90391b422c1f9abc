// The current theme through the user default "theme", and the fixed greys.
#include "Platform/Foundation/UserDefaults.h"
#include "Themes/BuiltInThemes.h"
#include "Themes/Themes.h"
#include "Util/ThemeUtil.h"
#include <gtest/gtest.h>
#include <thread>
#include <typeindex>

namespace {

// The tests write this entry of the standard defaults directly, so they rely on ThemeUtil reading
// and storing its index under the same key.
const QString themeKey = QStringLiteral("theme");

// typeid on a reference to a polymorphic class gives the dynamic type, so themes are compared by
// class and not by colours or address.
std::type_index typeOf(const Theme& theme) { return typeid(theme); }

// A theme that is none of the eleven, though it looks like Xcode Dark.
class LookAlikeTheme final : public Theme {
public:
    // The copy takes m_theme along by value, so a clone stays a LookAlikeTheme with the same
    // colours.
    std::unique_ptr<Theme> clone() const override { return std::make_unique<LookAlikeTheme>(*this); }
    kit::TextView::KeyboardAppearance keyboardAppearance() const override { return m_theme.keyboardAppearance(); }
    kit::BarStyle barStyle() const override { return m_theme.barStyle(); }
    std::unique_ptr<kit::SourceCodeTheme> sourceCodeTheme() const override { return m_theme.sourceCodeTheme(); }

private:
    // The overrides forward to this member, which leaves the class as the difference from the real
    // dark theme.
    XcodeDarkTheme m_theme;
};

class ThemeUtilTest : public ::testing::Test {
protected:
    // The standard store is shared between the tests, so the key is cleared first and a test
    // starts without a stored theme, whatever the previous one left.
    void SetUp() override { defaults().removeObject(themeKey); }
    static kit::UserDefaults& defaults() { return kit::UserDefaults::standard(); }
};

} // namespace

TEST_F(ThemeUtilTest, EachStoredIndexGivesThatThemeAndAnythingElseGivesXcode)
{
    for (qint64 index = 0; index < 11; ++index) {
        defaults().setInteger(index, themeKey);
        EXPECT_EQ(typeOf(*ThemeUtil::Theme()), typeOf(*Themes()[size_t(index)].value)) << index;
    }
    // The text "3" and the Boolean true would become 3 and 1 if converted, both inside 0 to 10, so
    // these rows show that the stored type counts too. The extremes guard against narrowing: the
    // smallest qint64 cut to 32 bits is 0, a valid index.
    const struct {
        const char* what;
        QVariant stored;
    } others[] = {
        {"absent", QVariant()},
        {"11", QVariant(qint64(11))},
        {"-1", QVariant(qint64(-1))},
        {"very large", QVariant(std::numeric_limits<qint64>::max())},
        {"very small", QVariant(std::numeric_limits<qint64>::min())},
        {"a text", QVariant(QStringLiteral("3"))},
        {"a Boolean", QVariant(true)},
    };
    for (const auto& other : others) {
        defaults().setValue(other.stored, themeKey);
        EXPECT_EQ(typeOf(*ThemeUtil::Theme()), std::type_index(typeid(XcodeTheme))) << other.what;
    }
    // An out-of-range index is read as Xcode, not rewritten.
    defaults().setInteger(42, themeKey);
    // The result is dropped on purpose: the call is made for what it might do to the stored 42.
    ThemeUtil::Theme();
    EXPECT_EQ(defaults().value(themeKey), QVariant(qint64(42)));
}

TEST_F(ThemeUtilTest, SettingStoresTheIndexOfTheTypeAndWritesItOut)
{
    for (size_t index = 0; index < Themes().size(); ++index) {
        // A clone has another address than the table's entry, so setTheme() can find the index by
        // type but not by comparing pointers.
        ThemeUtil::setTheme(*Themes()[index].value->clone());
        EXPECT_EQ(defaults().value(themeKey), QVariant(qint64(index)));
        // The very next read sees it, and so does a store reading the file afresh.
        EXPECT_EQ(typeOf(*ThemeUtil::Theme()), typeOf(*Themes()[index].value));
        // A second store on the same path knows just what has reached the file, so this fails if
        // setTheme() leaves the value in memory.
        EXPECT_EQ(kit::UserDefaults(defaults().filePath()).integerForKey(themeKey), qint64(index));
    }
    // The loop above would still pass if the table were reordered. This fixed number would not,
    // and a stored index keeps its meaning only while the order stays.
    ThemeUtil::setTheme(WWDC16Theme());
    EXPECT_EQ(defaults().integerForKey(themeKey), 7);

    // A type outside the table is stored as 0, even though its colours match a listed theme.
    ThemeUtil::setTheme(LookAlikeTheme());
    EXPECT_EQ(defaults().value(themeKey), QVariant(qint64(0)));
}

TEST_F(ThemeUtilTest, EveryReadMakesANewValue)
{
    defaults().setInteger(5, themeKey);
    // Both values are kept alive until the comparison; if the first were freed, the second could
    // be given the same address.
    const auto first = ThemeUtil::Theme();
    const auto second = ThemeUtil::Theme();
    EXPECT_NE(first.get(), second.get());
    EXPECT_EQ(first->sourceCodeTheme()->backgroundColor(), kit::Color::black());
}

TEST_F(ThemeUtilTest, PlainColourCanBeReadFromSeveralThreadsAtOnce)
{
    // The index is stored before the threads start, so they do nothing but read.
    defaults().setInteger(10, themeKey);
    std::vector<std::thread> threads;
    std::atomic<int> matches{0};
    for (int t = 0; t < 8; ++t) {
        // The workers just count matches and leave the one check to the main thread. Each round
        // fetches the theme anew, so 8 threads times 200 rounds must give 1600 matches.
        threads.emplace_back([&matches] {
            for (int i = 0; i < 200; ++i) {
                if (ThemeUtil::Theme()->sourceCodeTheme()->color(kit::TokenKind::Plain)
                    == kit::Color::srgbHex(0x93A1A1))
                    ++matches;
            }
        });
    }
    // matches is captured by reference, so the threads must end before it is read and before it
    // goes out of scope.
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(matches.load(), 8 * 200);
}

TEST(ThemeUtilGreys, AreSrgbGreysAndOnlyTheDarkCompletionGreyIsTranslucent)
{
    const struct {
        const char* name;
        const kit::Color& color;
        double level;
        double alpha;
    } greys[] = {
        {"keyColor1", ThemeUtil::keyColor1(), 210, 1.0},
        {"keyColor2", ThemeUtil::keyColor2(), 26, 1.0},
        {"compColor1", ThemeUtil::compColor1(), 250, 1.0},
        {"compColor2", ThemeUtil::compColor2(), 5, 0.4},
    };
    for (const auto& grey : greys) {
        SCOPED_TRACE(grey.name);
        // Levels are given on the 0 to 255 scale and divided down: 210 becomes about 0.824, and 5
        // becomes about 0.02 with alpha 0.4.
        EXPECT_EQ(grey.color, kit::Color::srgb(grey.level / 255.0, grey.level / 255.0, grey.level / 255.0, grey.alpha));
        EXPECT_EQ(grey.color.space(), kit::Color::Space::SRGB);
    }
    // Made once: the same object at every access.
    EXPECT_EQ(&ThemeUtil::compColor2(), &ThemeUtil::compColor2());
}
