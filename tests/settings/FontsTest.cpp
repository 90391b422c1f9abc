/*
 * Checks the fonts screen from both ends: the names it offers must resolve to the expected
 * installed faces, and clicks on its steppers and rows must reach the user defaults file. The
 * faces table runs in step with PyFontsView::fontsFamily and with section 2 of the screen, so one
 * index serves as list position, table row and expected face. The user defaults outlive a single
 * test, so each test here clears the settings at its start or at its end. SettingsTab sets up the
 * bundle and its fonts; the first test builds no tab and does this itself.
 */
#include <QToolButton>
#include "Set/PyFontsView.h"
#include "SettingsHarness.h"
#include "Themes/ThemeFont.h"

using namespace settingstest;
using kit::IndexPath;

namespace {

// Section 1, row 1 of the settings screen: the row whose tap pushes the fonts screen.
const IndexPath fontRow{1, 1};

kit::Stepper* stepperOf(kit::TableViewCell* cell)
{
    // Null when the cell has no accessory view or one of another class; the cell itself must not
    // be null.
    return qobject_cast<kit::Stepper*>(cell->accessoryView());
}

// The family drawn, without the foundry that the font list adds where two make it.
QString familyOf(const QFontInfo& drawn)
{
    // Keeps what stands before the first " [", so "Courier [Adobe]" gives "Courier"; a name
    // without a bracket comes back whole.
    return drawn.family().section(" [", 0, 0);
}

// Each name of the fonts screen, and the installed face that must draw it.
struct Face {
    const char* stored;
    const char* family;
    const char* style;
};
// The order must follow PyFontsView::fontsFamily, because both are read with the same index.
// Menlo, at index 7, expects the same face as DejaVuSansMono, so eleven names give ten distinct
// faces.
const Face faces[] = {
    {"AnonymousPro", "Anonymous Pro", "Regular"},
    {"Courier", "Nimbus Mono PS", "Regular"},
    {"Cousine", "Cousine", "Regular"},
    {"DejaVuSansMono", "DejaVu Sans Mono", "Book"},
    {"FiraMono-Regular", "Fira Mono", "Regular"},
    {"FiraMono-Medium", "Fira Mono Medium", "Regular"},
    {"Inconsolata", "Inconsolata", "Medium"},
    {"Menlo", "DejaVu Sans Mono", "Book"},
    {"SourceCodePro-Regular", "Source Code Pro", "Regular"},
    {"SourceCodePro-Medium", "Source Code Pro", "Medium"},
    {"Ubuntu Mono", "Ubuntu Mono", "Regular"},
};

} // namespace

TEST(Fonts, EveryNameOfTheScreenIsDrawnInItsOwnFace)
{
    kit::Bundle::setMainBundlePath(TIDEWELL_BUNDLE_DIR);
    kit::Font::registerBundleFonts();
    // Fatal, because the loop below reads the list at indexes 0 to 10.
    ASSERT_EQ(PyFontsView::fontsFamily.size(), 11);
    QSet<QString> seen;
    for (int i = 0; i < 11; ++i) {
        const Face& face = faces[i];
        SCOPED_TRACE(face.stored);
        EXPECT_EQ(PyFontsView::fontsFamily[i], face.stored);
        const std::optional<kit::Font> font = kit::Font::named(face.stored, 17);
        ASSERT_TRUE(font.has_value());
        // QFontInfo reports the font that was matched, not the one asked for, so a silent
        // substitution by Qt fails the two checks below.
        const QFontInfo drawn(font->toQFont());
        EXPECT_EQ(familyOf(drawn), face.family);
        EXPECT_EQ(drawn.styleName(), face.style);
        // Family and style are joined so that two weights of one family count as two: "Source Code
        // Pro/Regular" and "Source Code Pro/Medium".
        seen.insert(familyOf(drawn) + "/" + drawn.styleName());
    }
    EXPECT_EQ(seen.size(), 10) << "only Menlo is another name's face (DejaVu Sans Mono's)";

    // The editor font: a stored name without a font falls back to Menlo.
    for (const char* missing : {"NoSuchFont", "FiraMono-Heavy", ""}) {
        kit::UserDefaults::standard().setString(missing, "fontName");
        EXPECT_EQ(QFontInfo(ThemeFont().toQFont()).family(), "DejaVu Sans Mono") << missing;
    }
    // The counterpart to the fallback cases: the fallback face has the style "Book", so "Medium"
    // can only come from the stored name.
    kit::UserDefaults::standard().setString("SourceCodePro-Medium", "fontName");
    EXPECT_EQ(QFontInfo(ThemeFont().toQFont()).styleName(), "Medium");
    forgetSettings();
}

TEST(Fonts, RowsShowTheSizesAndEachFontInItself)
{
    forgetSettings();
    SettingsTab tab;
    auto* fonts = tab.open<PyFontsView>(fontRow);
    ASSERT_NE(fonts, nullptr);
    EXPECT_EQ(fonts->title(), kit::localizedString("set_charge_font"));
    kit::TableView* table = fonts->tableView();
    kit::TableViewCell* editor = table->cellForRow({0, 0});
    kit::TableViewCell* console = table->cellForRow({1, 0});
    EXPECT_EQ(editor->textLabel()->text(), kit::localizedString("set_charge_textcode"));
    EXPECT_EQ(console->textLabel()->text(), kit::localizedString("set_charge_console"));
    // The tab after the number is part of the label's text. 12 is the size shown for both fonts
    // while nothing is stored.
    EXPECT_EQ(editor->detailTextLabel()->text(), "12\t");
    EXPECT_EQ(console->detailTextLabel()->text(), "12\t");
    ASSERT_NE(stepperOf(editor), nullptr);
    EXPECT_EQ(stepperOf(editor)->value(), 12);
    EXPECT_EQ(stepperOf(console)->value(), 12);

    for (int row = 0; row < 11; ++row) {
        SCOPED_TRACE(faces[row].stored);
        table->scrollToRow({2, row}, kit::TableView::ScrollPosition::None, false);
        kit::TableViewCell* cell = table->cellForRow({2, row});
        EXPECT_EQ(cell->textLabel()->text(), PyFontsView::fontsName[row]);
        const QFontInfo drawn(cell->textLabel()->font());
        EXPECT_EQ(familyOf(drawn), faces[row].family);
        EXPECT_EQ(drawn.styleName(), faces[row].style);
        // The names are drawn at 17 points, not at the stored size; half a point of slack leaves
        // room for rounding in the matched font.
        EXPECT_NEAR(drawn.pointSizeF(), 17, 0.5);
        // Comparing the two conditions checks both directions: row 7 must have the checkmark, and
        // the other ten must not.
        EXPECT_EQ(cell->accessoryType() == kit::TableViewCell::AccessoryType::Checkmark, row == 7) << "Menlo";
    }
}

TEST(Fonts, SteppersStoreTheSizesAtOnceWithinEightToThirtyTwo)
{
    forgetSettings();
    SettingsTab tab;
    auto* fonts = tab.open<PyFontsView>(fontRow);
    ASSERT_NE(fonts, nullptr);
    kit::TableViewCell* editor = fonts->tableView()->cellForRow({0, 0});
    kit::TableViewCell* console = fonts->tableView()->cellForRow({1, 0});
    kit::Stepper* editorStepper = stepperOf(editor);
    kit::Stepper* consoleStepper = stepperOf(console);

    // One click takes the default 12 to 13. The value is read back from the file, which shows that
    // it was written without leaving the screen.
    QTest::mouseClick(editorStepper->incrementButton(), Qt::LeftButton);
    EXPECT_EQ(defaultsFile().value("fontSize").toInt(), 13);
    EXPECT_FALSE(defaultsFile().contains("fontSize2"));
    EXPECT_EQ(editor->detailTextLabel()->text(), "13\t");
    EXPECT_EQ(tab.navigation->topViewController(), fonts);

    // From 13 the limit of 32 is reached after 19 clicks, and the other 11 must change nothing. On
    // the way down, 24 clicks lead from 32 to 8 and the last 6 have no effect.
    for (int i = 0; i < 30; ++i)
        QTest::mouseClick(editorStepper->incrementButton(), Qt::LeftButton);
    EXPECT_EQ(defaultsFile().value("fontSize").toInt(), 32);
    EXPECT_EQ(editor->detailTextLabel()->text(), "32\t");
    for (int i = 0; i < 30; ++i)
        QTest::mouseClick(editorStepper->decrementButton(), Qt::LeftButton);
    EXPECT_EQ(defaultsFile().value("fontSize").toInt(), 8);

    // The console size has its own key, so 12 becomes 11 in fontSize2 while fontSize keeps the 8
    // from above.
    QTest::mouseClick(consoleStepper->decrementButton(), Qt::LeftButton);
    EXPECT_EQ(defaultsFile().value("fontSize2").toInt(), 11);
    EXPECT_EQ(console->detailTextLabel()->text(), "11\t");
    EXPECT_EQ(defaultsFile().value("fontSize").toInt(), 8);

    // A size row itself does nothing.
    const QByteArray before = defaultsFileBytes();
    // 40 pixels from the left edge is on the row but away from the stepper. The short wait that
    // follows gives an unwanted push or write time to show.
    tapAt(fonts->tableView(), QPoint(40, centreOfRow(fonts->tableView(), {0, 0}).y()));
    QTest::qWait(20);
    EXPECT_EQ(defaultsFileBytes(), before);
    EXPECT_EQ(tab.navigation->topViewController(), fonts);
}

TEST(Fonts, PickingAFontStoresItsNameAndGoesBack)
{
    // A row from the middle, the last and the first. Clearing the settings each time keeps the
    // size at 12, so row 5 must read "FiraMono-Medium  12" on the settings screen.
    for (int row : {5, 10, 0}) {
        forgetSettings();
        SettingsTab tab;
        auto* fonts = tab.open<PyFontsView>(fontRow);
        ASSERT_NE(fonts, nullptr);
        tab.tap(fonts, {2, row});
        ASSERT_TRUE(tab.backOnSettings());
        EXPECT_EQ(defaultsFile().value("fontName").toString(), PyFontsView::fontsFamily[row]);
        EXPECT_EQ(tab.detail(fontRow), PyFontsView::fontsFamily[row] + "  12");
        EXPECT_EQ(familyOf(QFontInfo(ThemeFont().toQFont())), faces[row].family);
    }
}
