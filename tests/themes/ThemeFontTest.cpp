// The editor font and the two font sizes from the user defaults, and the themes following them.
#include "Platform/Foundation/UserDefaults.h"
#include "Themes/BuiltInThemes.h"
#include "Themes/ThemeFont.h"
#include <QFontDatabase>
#include <gtest/gtest.h>

namespace {

// Clears the three font settings before each test, because the standard defaults are one store
// shared by the process and an earlier test may have left values there.
class ThemeFontTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* key : {"fontName", "fontSize", "fontSize2"})
            defaults().removeObject(QString::fromLatin1(key));
    }
    static kit::UserDefaults& defaults() { return kit::UserDefaults::standard(); }
};

// An installed family other than Menlo's stand-in, to show that the stored name is used.
QString otherInstalledFamily()
{
    // The comparison ignores case, so another spelling of the same family is not taken for a
    // different one. The result is empty when no other family is installed, and the caller has to
    // check for that.
    for (const QString& family : QFontDatabase::families()) {
        if (family.compare(QStringLiteral("DejaVu Sans Mono"), Qt::CaseInsensitive) != 0)
            return family;
    }
    return {};
}

} // namespace

TEST_F(ThemeFontTest, ValuesOfTheWrongTypeAreIgnored)
{
    // An empty QVariant means no value. The wrong types are ones QVariant could convert, such as
    // the text "20" to 20 or true to 1, so the expected 12 shows that the stored type decides, not
    // whether a conversion works.
    const struct {
        const char* what;
        QVariant fontName, fontSize, fontSize2;
        QString family;
        qint64 size, size2;
    } cases[] = {
        {"nothing stored", {}, {}, {}, "Menlo", 12, 12},
        {"name as a number, size as text", qint64(14), QStringLiteral("20"), QStringLiteral("9"), "Menlo", 12, 12},
        {"Booleans", true, true, false, "Menlo", 12, 12},
        {"editor size only", {}, qint64(20), {}, "Menlo", 20, 12},
        {"all three", QStringLiteral("Courier"), qint64(9), qint64(31), "Courier", 9, 31},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // All three keys are written on every pass, because SetUp runs once for the whole test and
        // a value from the previous row would otherwise remain.
        defaults().setValue(c.fontName, QStringLiteral("fontName"));
        defaults().setValue(c.fontSize, QStringLiteral("fontSize"));
        defaults().setValue(c.fontSize2, QStringLiteral("fontSize2"));
        EXPECT_EQ(ThemeFontFamily(), c.family);
        EXPECT_EQ(ThemeFontSize(), c.size);
        EXPECT_EQ(ThemeFontSize2(), c.size2);
        // The drawn font follows the first size only: in the last row it is 9 although the second
        // size is 31.
        EXPECT_EQ(ThemeFont().pointSize(), double(c.size));
    }
}

TEST_F(ThemeFontTest, AnInstalledFamilyIsUsedAsStored)
{
    const QString family = otherInstalledFamily();
    if (family.isEmpty())
        GTEST_SKIP() << "only one font family installed";
    defaults().setString(family, QStringLiteral("fontName"));
    defaults().setInteger(16, QStringLiteral("fontSize"));
    EXPECT_EQ(ThemeFont().name(), family);
    EXPECT_EQ(ThemeFont().pointSize(), 16);
}

TEST_F(ThemeFontTest, AFamilyThatIsNotInstalledFallsBackToMenloAtTheEditorSize)
{
    for (const char* name : {"Ubuntu Mono", "No Such Font Family 9f3c"}) {
        // An installed family would be used as it is and show no fallback, so that name is left
        // out on such a machine.
        if (QFontDatabase::families().contains(QString::fromLatin1(name), Qt::CaseInsensitive))
            continue;
        SCOPED_TRACE(name);
        defaults().setString(QString::fromLatin1(name), QStringLiteral("fontName"));
        defaults().setInteger(20, QStringLiteral("fontSize"));
        const kit::Font font = ThemeFont();
        EXPECT_EQ(ThemeFontFamily(), QString::fromLatin1(name)); // the stored entry is kept
        EXPECT_EQ(font.pointSize(), 20);
        // The expected font is worked out the same way on every machine: Menlo at 20 if it can be
        // had, else the system's monospaced font at the same size.
        const auto menlo = kit::Font::named(QStringLiteral("Menlo"), 20);
        EXPECT_EQ(font, menlo ? *menlo : kit::Font::monospacedSystemFont(20));
    }
}

TEST_F(ThemeFontTest, ARecordMadeEarlierFollowsAChangedFontSetting)
{
    const SolarizedDarkSourceCodeTheme theme;
    // The XcodeTheme is a temporary that is gone after this line, so the source theme has to
    // follow the setting without it.
    const auto wrapped = XcodeTheme().sourceCodeTheme();
    defaults().setInteger(24, QStringLiteral("fontSize"));
    EXPECT_EQ(theme.font().pointSize(), 24);
    EXPECT_EQ(std::get<kit::Font>(theme.globalAttributes().at(0).second).pointSize(), 24);
    EXPECT_EQ(wrapped->font().pointSize(), 24);

    // A second change, from 24 to 9, shows that the first reading was not kept either.
    defaults().setInteger(9, QStringLiteral("fontSize"));
    EXPECT_EQ(theme.font().pointSize(), 9);
    EXPECT_EQ(std::get<kit::Font>(theme.globalAttributes().at(0).second).pointSize(), 9);
}

TEST_F(ThemeFontTest, SizesOutsideEightToThirtyTwoAreDrawnClampedAndStoredAsTheyAre)
{
    // The limits 8 and 32 themselves pass unchanged, while 7 becomes 8 and 33 becomes 32. A stored
    // 0 counts as a size and is drawn at 8; it does not mean "not set", which would give 12.
    const struct {
        qint64 stored;
        double drawn;
    } cases[] = {{100000, 32}, {300, 32}, {33, 32}, {32, 32}, {8, 8}, {7, 8}, {0, 8}, {-5, 8}, {15, 15}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        defaults().setInteger(c.stored, QStringLiteral("fontSize"));
        EXPECT_EQ(ThemeFont().pointSize(), c.drawn);
        // Only drawing clamps: the size function reports the stored number, so 300 is still 300
        // here. The raw entry is read after the font was made, which shows that making it does not
        // write the clamped size back.
        EXPECT_EQ(ThemeFontSize(), c.stored);
        EXPECT_EQ(defaults().value(QStringLiteral("fontSize")).toLongLong(), c.stored);
    }
}
