/*
 * Checks the theme chooser, where each row is a card with a sample program drawn in that row's
 * theme. The tests compare text, colours and geometry with the entry of Themes() at the same
 * index, and the last one looks at the pixels of the window. Rows are scrolled into view before
 * their cells are used, which moves the table, so scroll positions have to be checked before a
 * helper walks through the rows. The stored theme is an index into the same list, and an index
 * outside it leaves every row unchecked.
 */
#include "Platform/CodeView/CodeView.h"
#include "Set/PyThemeView.h"
#include "SettingsHarness.h"
#include "Themes/ThemeFont.h"
#include "Themes/Themes.h"
#include "Util/ThemeUtil.h"

using namespace settingstest;
using kit::IndexPath;
using kit::TokenKind;

namespace {

const IndexPath themeRow{0, 0};

kit::CodeView* sampleOf(kit::TableViewCell* cell)
{
    // Null both for a missing cell and for a cell without a sample, so callers check the result
    // before using it.
    return cell ? cell->contentView()->findChild<kit::CodeView*>() : nullptr;
}

// The row's cell, scrolled to the middle of the table and drawn.
kit::TableViewCell* cellInTheMiddle(kit::TableView* table, int row)
{
    table->scrollToRow({0, row}, kit::TableView::ScrollPosition::Middle, false);
    // Lets the table lay out and fill the row at its new position before the cell is asked for.
    QCoreApplication::processEvents();
    return table->cellForRow({0, row});
}

// The rows with a checkmark, among those that can be shown.
QList<int> checkedRows(PyThemeView* themes)
{
    QList<int> checked;
    kit::TableView* table = themes->tableView();
    // All eleven rows are visited, so the result also shows a missing or a second checkmark.
    for (int row = 0; row < 11; ++row) {
        table->scrollToRow({0, row}, kit::TableView::ScrollPosition::None, false);
        if (table->cellForRow({0, row})->accessoryType() == kit::TableViewCell::AccessoryType::Checkmark)
            checked.append(row);
    }
    return checked;
}

} // namespace

TEST(ThemeChooser, EveryRowShowsTheSampleInItsOwnTheme)
{
    forgetSettings();
    // Turned on deliberately: with the setting off, the check below that samples have no line
    // numbers would prove nothing.
    kit::UserDefaults::standard().setBool(true, "shouldShowLine");
    SettingsTab tab;
    auto* themes = tab.open<PyThemeView>(themeRow);
    ASSERT_NE(themes, nullptr);
    EXPECT_EQ(themes->title(), kit::localizedString("set_charge_theme"));
    EXPECT_EQ(PyThemeView::sampleProgram.size(), 124);
    kit::TableView* table = themes->tableView();
    ASSERT_EQ(table->numberOfRows(0), 11);
    EXPECT_EQ(table->rectForRow({0, 1}).height(), 200);
    EXPECT_EQ(table->separatorStyle(), kit::TableView::SeparatorStyle::None);

    const QString sample = PyThemeView::sampleProgram;
    for (int row = 0; row < 11; ++row) {
        const NamedTheme& entry = Themes()[size_t(row)];
        SCOPED_TRACE(entry.name.toStdString());
        kit::TableViewCell* cell = cellInTheMiddle(table, row);
        kit::CodeView* code = sampleOf(cell);
        ASSERT_NE(code, nullptr);
        const QString text = code->text();
        // The sample starts in the middle of its first line, with the closing quotes. The screen
        // puts the opening quotes and the theme's name before it, which makes the title line
        // checked next.
        EXPECT_EQ(text, "''' " + entry.name + sample);
        EXPECT_EQ(text.section('\n', 0, 0), "''' " + entry.name + " '''");
        EXPECT_FALSE(code->textView()->isEditable());
        EXPECT_FALSE(code->showsLineNumbers()) << "whatever shouldShowLine holds";
        EXPECT_EQ(code->gutterWidth(), 0);
        EXPECT_EQ(code->geometry(), cell->contentView()->rect()) << "the sample fills the card";
        EXPECT_EQ(code->contentInset(), QMarginsF(10, 10, 10, 10));

        const auto theme = entry.value->sourceCodeTheme();
        EXPECT_EQ(cell->backgroundColor(), theme->backgroundColor());
        EXPECT_EQ(code->textView()->palette().color(QPalette::Base), theme->backgroundColor().toQColor());
        const struct {
            QString at;
            TokenKind kind;
        } tokens[] = {{"from", TokenKind::Keyword}, {"1)", TokenKind::Number}, {"# Comment", TokenKind::Comment},
                      {entry.name, TokenKind::String}, {"\"Bye!\"", TokenKind::String}};
        for (const auto& t : tokens) {
            // Searching from 3 skips the opening quotes. The index is that of the first character
            // found, so "1)" looks at the digit and not at the bracket. The theme's name stands
            // inside the quotes and must have the colour of a string.
            const int index = int(text.indexOf(t.at, 3));
            ASSERT_GE(index, 0);
            EXPECT_EQ(code->textView()->displayedFormatAt(index).foreground().color(), theme->color(t.kind).toQColor())
                << t.at.toStdString();
        }
        // Both sides are resolved to the font really drawn, so the check holds even where the
        // stored name leads to a fallback.
        EXPECT_EQ(QFontInfo(code->textView()->font()).family(), QFontInfo(ThemeFont().toQFont()).family());
    }
}

TEST(ThemeChooser, TheStoredThemeIsCheckedAndInTheMiddle)
{
    forgetSettings();
    SettingsTab tab;
    auto* themes = tab.open<PyThemeView>(themeRow);
    ASSERT_NE(themes, nullptr);
    // Read before checkedRows, which scrolls through the table and would change the offset.
    EXPECT_EQ(themes->tableView()->contentOffset(), 0) << "Xcode, the first row, cannot be further up";
    EXPECT_EQ(checkedRows(themes), QList<int>{0});
    themes->navigationController()->popViewController(false);
    ASSERT_TRUE(tab.backOnSettings());

    // Stored while the chooser is closed; opening it again must pick up the new index.
    kit::UserDefaults::standard().setInteger(5, "theme");
    themes = tab.open<PyThemeView>(themeRow);
    ASSERT_NE(themes, nullptr);
    kit::TableView* table = themes->tableView();
    // The scroll to the stored row may come after the screen is shown, so the offset is waited
    // for.
    ASSERT_TRUE(QTest::qWaitFor([&] { return table->contentOffset() > 0; }));
    // The row's centre minus the offset is its place in the viewport, which must be half the
    // viewport's height to within a pixel. With a centre at 1100 and a viewport 600 high, the
    // offset has to be about 800.
    EXPECT_LE(std::abs(table->rectForRow({0, 5}).center().y() - table->contentOffset() - table->viewport()->height() / 2), 1);
    EXPECT_EQ(checkedRows(themes), QList<int>{5});
    themes->navigationController()->popViewController(false);
    ASSERT_TRUE(tab.backOnSettings());

    kit::UserDefaults::standard().setInteger(42, "theme");
    themes = tab.open<PyThemeView>(themeRow);
    ASSERT_NE(themes, nullptr);
    // No scroll is expected, so there is nothing to wait for; the pause gives a wrong one time to
    // happen.
    QTest::qWait(20);
    EXPECT_EQ(themes->tableView()->contentOffset(), 0) << "no row to scroll to";
    EXPECT_EQ(checkedRows(themes), QList<int>{});
    EXPECT_EQ(kit::UserDefaults::standard().integerForKey("theme"), 42) << "nothing rewritten";
}

TEST(ThemeChooser, ATapOnTheSampleStoresTheThemeAndGoesBack)
{
    forgetSettings();
    SettingsTab tab;
    auto* themes = tab.open<PyThemeView>(themeRow);
    ASSERT_NE(themes, nullptr);
    kit::TableView* table = themes->tableView();
    kit::CodeView* code = sampleOf(cellInTheMiddle(table, 8));
    // Where the finger lands is the sample's text view; the tap goes through it to the row.
    const QPoint point = centreOfRow(table, {0, 8});
    ASSERT_NE(code, nullptr);
    // The point is in the coordinates of the table's viewport, while the geometry is in those of
    // the sample's parent, so it is converted before the comparison.
    EXPECT_TRUE(code->geometry().contains(code->parentWidget()->mapFrom(table->viewport(), point)));
    tapAt(table, point);
    ASSERT_TRUE(tab.backOnSettings());
    EXPECT_EQ(defaultsFile().value("theme").toInt(), 8);
    // The theme in use must follow the stored index at once, without a restart.
    EXPECT_EQ(ThemeUtil::Theme()->barStyle(), Themes()[8].value->barStyle());
    EXPECT_EQ(tab.detail(themeRow), "Cool Glow");
}

// Every card, light or dark, is rounded: its corner shows the table between the cards, and the whole
// sample, down to the comment on its last line, is inside the card.
TEST(ThemeChooser, EveryCardIsRoundedAndShowsTheWholeSample)
{
    forgetSettings();
    SettingsTab tab;
    auto* themes = tab.open<PyThemeView>(themeRow);
    ASSERT_NE(themes, nullptr);
    kit::TableView* table = themes->tableView();
    for (int row = 0; row < 11; ++row) {
        SCOPED_TRACE(Themes()[size_t(row)].name.toStdString());
        kit::TableViewCell* cell = cellInTheMiddle(table, row);
        kit::CodeView* code = sampleOf(cell);
        ASSERT_NE(code, nullptr);

        const QImage shot = tab.window.grab().toImage();
        // The card's corner in window coordinates, used below as pixel positions in the picture of
        // the window. The two agree when the device pixel ratio is 1.
        const QPoint topLeft = cell->mapTo(&tab.window, QPoint(0, 0));
        // Three pixels above the middle of the top edge lies the gap before the card, and three
        // pixels below the edge lies the card. The middle is used because rounding does not reach
        // it.
        const QColor between = shot.pixelColor(topLeft + QPoint(cell->width() / 2, -3));
        const QColor inside = shot.pixelColor(topLeft + QPoint(cell->width() / 2, 3));
        // The corner checks rest on this one: if card and gap had the same colour, a square corner
        // would pass as well.
        EXPECT_NE(inside, between) << "the card is drawn on the table";
        // One pixel in from the top left and from the bottom right corner. A square card would
        // cover both points, while a rounded one leaves the table's colour there.
        for (const QPoint corner : {topLeft + QPoint(1, 1), topLeft + QPoint(cell->width() - 2, cell->height() - 2)})
            EXPECT_EQ(shot.pixelColor(corner), between) << "corner " << corner.x() << "," << corner.y();

        kit::TextView* text = code->textView();
        // The caret after the last character stands on the last line, so its rectangle gives that
        // line's position and height.
        const QRect lastLine = text->caretRect(code->text().size());
        ASSERT_FALSE(lastLine.isEmpty());
        // The card's rectangle is brought into the text viewport's coordinates and cut to the
        // viewport. A last line that either of the two cuts off, even in part, is then not
        // contained and fails.
        const QRect shown = text->viewport()->rect().intersected(
            QRect(text->viewport()->mapFrom(cell, QPoint(0, 0)), cell->size()));
        EXPECT_TRUE(shown.contains(lastLine)) << "last line at " << lastLine.y() << "+" << lastLine.height()
                                              << ", shown to " << shown.bottom();
    }
}
