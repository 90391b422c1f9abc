/*
 * Checks how settings of the wrong type or out of range are read, shown and used. The test stores
 * the bad values first, snapshots the defaults file, then visits the settings screens without
 * choosing anything and compares the file with the snapshot. Only after that does it press a
 * stepper, which must store a valid size. The order matters: an earlier access to the defaults
 * would miss the prepared file, and an earlier press would change the bytes compared.
 */
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QToolButton>
#include "Doc/PyCodeView.h"
#include "Doc/PyEditorView.h"
#include "Platform/Foundation/FileManager.h"
#include "Set/PyFontsView.h"
#include "Set/PyIndentationView.h"
#include "Set/PyThemeView.h"
#include "SettingsHarness.h"
#include "Themes/ThemeFont.h"
#include <utility>

using namespace settingstest;

TEST(BadStoredValues, ShowTheFallbacksAndAreNotRewritten)
{
    const QJsonObject bad{{"theme", 42}, {"indentation", "abc"}, {"fontSize", 500}, {"fontSize2", "big"},
                          {"fontName", 7}, {"shouldShowLine", "yes"}};
    // Written before anything of the app has read the defaults. The store reads its file once per
    // process, so a repeat of this test puts the same values back through the store.
    static bool fileRead = false;
    // exchange returns the old flag and sets it in one step: the first run gets false and writes
    // the file, later runs get true and use setValue.
    if (!std::exchange(fileRead, true)) {
        const QString path = kit::FileManager::appHomePath() + "/UserDefaults.json";
        QDir().mkpath(kit::FileManager::appHomePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(bad).toJson());
        file.close();
        // This is the first use of the store here, made once the file is closed, and it confirms
        // that the store reads the file just written.
        ASSERT_EQ(kit::UserDefaults::standard().filePath(), path);
    } else {
        for (auto value = bad.begin(); value != bad.end(); ++value)
            kit::UserDefaults::standard().setValue(value->toVariant(), value.key());
    }
    // Taken after either branch, so the writes of a repeated run are part of the snapshot.
    const QByteArray before = defaultsFileBytes();

    SettingsTab tab;
    EXPECT_EQ(tab.detail({0, 0}), "Xcode");
    EXPECT_EQ(tab.detail({1, 0}), "2") << "\"abc\" reads as two spaces";
    // The two font values are judged separately: the name 7 falls back to Menlo, while 500 is a
    // number and is shown though it is out of range.
    EXPECT_EQ(tab.detail({1, 1}), "Menlo  500");

    auto* themes = tab.open<PyThemeView>({0, 0});
    ASSERT_NE(themes, nullptr);
    // Leaving without a choice is part of the check: opening and closing a screen must not store
    // its fallback.
    themes->navigationController()->popViewController(false);
    ASSERT_TRUE(tab.backOnSettings());

    auto* indentation = tab.open<PyIndentationView>({1, 0});
    ASSERT_NE(indentation, nullptr);
    EXPECT_FALSE(indentation->showLineSwitch()->isOn());
    // The index matches the two spaces that the unreadable "abc" falls back to.
    EXPECT_EQ(indentation->mIndex(), 2);
    indentation->navigationController()->popViewController(false);
    ASSERT_TRUE(tab.backOnSettings());

    auto* fonts = tab.open<PyFontsView>({1, 1});
    ASSERT_NE(fonts, nullptr);
    kit::TableViewCell* editor = fonts->tableView()->cellForRow({0, 0});
    EXPECT_EQ(editor->detailTextLabel()->text(), "500\t") << "shown as stored";
    EXPECT_EQ(qobject_cast<kit::Stepper*>(editor->accessoryView())->value(), 32) << "the stepper keeps its range";
    // "big" is no number, so the second size shows its default of 12, unlike the 500 above.
    EXPECT_EQ(fonts->tableView()->cellForRow({1, 0})->detailTextLabel()->text(), "12\t");
    EXPECT_EQ(ThemeFont().pointSize(), 32) << "drawn at the nearest size of the range";

    EXPECT_EQ(PyEditorView::indentation(), "  ") << "what the editor's Tab key inserts";

    EXPECT_EQ(defaultsFileBytes(), before) << "nothing is rewritten until the user chooses";

    // A press then stores a size in range.
    QTest::mouseClick(qobject_cast<kit::Stepper*>(editor->accessoryView())->decrementButton(), Qt::LeftButton);
    // The step starts from the stepper's limited value, not the stored one: 32 - 1 = 31, where 500
    // - 1 would give 499.
    EXPECT_EQ(defaultsFile().value("fontSize").toInt(), 31);
}
