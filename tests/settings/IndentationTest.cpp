/*
 * Drives the indentation screen, where section 1 offers a tab or one to eight spaces and section 0
 * holds the line number switch. A choice is stored and closes the screen, while the switch stores
 * its state and leaves the screen open. Each case starts from cleared settings and a new
 * SettingsTab, and results are read from the defaults file, so a value held only in memory would
 * not pass. In section 1 the row number equals the number of spaces, with row 0 for the tab.
 */
#include "Doc/PyCodeView.h"
#include "Doc/PyEditorView.h"
#include "Platform/UI/Switch.h"
#include "Set/PyIndentationView.h"
#include "SettingsHarness.h"

using namespace settingstest;
using kit::IndexPath;

namespace {

const IndexPath indentRow{1, 0};

QList<int> checkedChoices(PyIndentationView* screen)
{
    // Gathers every checked row rather than stopping at the first, so a second checkmark fails the
    // comparison too.
    QList<int> checked;
    for (int row = 0; row < 9; ++row) {
        screen->tableView()->scrollToRow({1, row}, kit::TableView::ScrollPosition::None, false);
        if (screen->tableView()->cellForRow({1, row})->accessoryType() == kit::TableViewCell::AccessoryType::Checkmark)
            checked.append(row);
    }
    return checked;
}

} // namespace

TEST(Indentation, RowsShowTheChoicesAndTheStoredOneIsChecked)
{
    struct Case {
        QVariant stored;
        QList<int> checked;
    };
    // The stored text is matched as a whole: four spaces check row 4, but two tabs or twelve
    // spaces match no row and fall back to row 2.
    const Case cases[] = {
        {QVariant(), {2}},          // nothing stored: two spaces
        {"\t", {0}},
        {"    ", {4}},
        {"        ", {8}},
        {"abc", {2}},               // from outside, not a choice: two spaces
        {"\t\t", {2}},
        {QString(12, u' '), {2}},
        {"", {2}},
        {7, {2}},                   // not a text: as if absent
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.toString().toStdString());
        forgetSettings();
        kit::UserDefaults::standard().setValue(c.stored, "indentation");
        // Taken before the tab exists, so that the comparison at the end covers building the
        // settings screen as well as opening the chooser. A fallback is for display only and must
        // leave the stored value as it is.
        const QByteArray before = defaultsFileBytes();
        SettingsTab tab;
        auto* screen = tab.open<PyIndentationView>(indentRow);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->title(), kit::localizedString("set_charge_indent"));
        kit::TableView* table = screen->tableView();
        ASSERT_EQ(table->numberOfSections(), 2);
        EXPECT_EQ(table->numberOfRows(1), 9);
        EXPECT_EQ(table->cellForRow({1, 0})->textLabel()->text(), "Tab");
        table->scrollToRow({1, 8}, kit::TableView::ScrollPosition::None, false);
        EXPECT_EQ(table->cellForRow({1, 8})->textLabel()->text(), "8");
        EXPECT_EQ(checkedChoices(screen), c.checked);
        EXPECT_EQ(defaultsFileBytes(), before) << "nothing rewritten";
    }
}

TEST(Indentation, TappingAChoiceStoresItAndGoesBack)
{
    const struct {
        int row;
        QString stored;
        QString shown;
    } cases[] = {{4, "    ", "4"}, {0, "\t", "Tab"}, {1, " ", "1"}, {8, "        ", "8"}};
    for (const auto& c : cases) {
        forgetSettings();
        SettingsTab tab;
        auto* screen = tab.open<PyIndentationView>(indentRow);
        ASSERT_NE(screen, nullptr);
        tab.tap(screen, {1, c.row});
        ASSERT_TRUE(tab.backOnSettings());
        EXPECT_EQ(defaultsFile().value("indentation").toString(), c.stored);
        EXPECT_EQ(tab.detail(indentRow), c.shown);
        // Goes through the editor's own reader, so the screen and the editor must agree on the key
        // and on the form of the value.
        EXPECT_EQ(PyEditorView::indentation(), c.stored) << "what the editor's Tab key inserts next";
    }
}

TEST(Indentation, TheSwitchStoresLineNumbersAtOnceAndTheScreenStays)
{
    forgetSettings();
    SettingsTab tab;
    auto* screen = tab.open<PyIndentationView>(indentRow);
    ASSERT_NE(screen, nullptr);
    kit::TableViewCell* lineRow = screen->tableView()->cellForRow({0, 0});
    EXPECT_EQ(lineRow->textLabel()->text(), kit::localizedString("set_charge_line"));
    auto* toggle = qobject_cast<kit::Switch*>(lineRow->accessoryView());
    ASSERT_NE(toggle, nullptr);
    EXPECT_FALSE(toggle->isOn());

    QTest::mouseClick(toggle, Qt::LeftButton);
    EXPECT_TRUE(toggle->isOn());
    // The comparison is with a JSON boolean, so a stored 1 or "true" would fail.
    EXPECT_EQ(defaultsFile().value("shouldShowLine"), QJsonValue(true));
    EXPECT_EQ(tab.navigation->topViewController(), screen);

    QTest::mouseClick(toggle, Qt::LeftButton);
    // Switching off writes false rather than removing the key; a missing key would read as
    // undefined, which is not equal to false.
    EXPECT_EQ(defaultsFile().value("shouldShowLine"), QJsonValue(false));

    // The row itself, beside the switch, changes nothing.
    const QByteArray before = defaultsFileBytes();
    // 40 pixels from the left edge is well clear of the switch at the other end of the row.
    tapAt(screen->tableView(), QPoint(40, centreOfRow(screen->tableView(), {0, 0}).y()));
    QTest::qWait(20);
    EXPECT_EQ(defaultsFileBytes(), before);
    EXPECT_EQ(tab.navigation->topViewController(), screen);
    EXPECT_FALSE(toggle->isOn());
}
