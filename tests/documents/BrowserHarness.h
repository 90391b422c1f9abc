#pragma once
// A document browser on screen over a folder of the test's own, with the taps, swipes and typing a
// user does, and readers for what the screen and the disk show.
#include "DocumentRowTap.h"
#include "Doc/DocumentTableView.h"
#include "Doc/FirstLaunchWait.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/PresentationController.h"
#include "Platform/UI/TableViewCell.h"
#include "Platform/UI/TableViewRowActionsView.h"
#include "Platform/UI/TextField.h"
#include "Platform/UI/Window.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace documentstest {

inline QString text(const char* key)
{
    return kit::localizedString(QString::fromLatin1(key));
}

using testfiles::readFile;
using testfiles::writeFile;

// The entry names of a folder, sorted, hidden ones included.
inline QStringList namesIn(const QString& folder)
{
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    names.sort();
    return names;
}

inline QPushButton* buttonTitled(QWidget* root, const QString& title)
{
    for (QPushButton* button : root->findChildren<QPushButton*>()) {
        if (button->text() == title && button->isVisible())
            return button;
    }
    return nullptr;
}

using testtaps::tapRowNamed;

struct Browser {
    QTemporaryDir scratch;
    QString folder;
    kit::Window window;
    DocumentTableView* browser = nullptr;
    kit::NavigationController* navigation = nullptr;

    // A browser over a fresh folder (or over `path` when given), in an 800-point wide window.
    explicit Browser(const QString& path = {})
    {
        kit::Bundle::setMainBundlePath(QStringLiteral(TIDEWELL_BUNDLE_DIR));
        // Not the first launch: the browser lists its folder at once.
        kit::UserDefaults::standard().setString(FirstLaunchWait::launchedKey, FirstLaunchWait::launchedKey);
        folder = path.isEmpty() ? scratch.path() + QStringLiteral("/folder") : path;
        QDir().mkpath(folder);
        browser = new DocumentTableView;
        browser->setDocPath(folder);
        browser->setTitle(QStringLiteral("Test"));
        navigation = new kit::NavigationController(browser);
        window.setRootViewController(navigation);
        window.resize(800, 700);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    kit::TableView* table() { return browser->tableView(); }

    // Lists the folder again, as the browser's next appearance does.
    void relist() { browser->ReloadTableData(); }

    QStringList rowNames()
    {
        QStringList names;
        for (const DirInfo& entry : browser->dataset())
            names << entry.name;
        return names;
    }

    kit::IndexPath rowNamed(const QString& name)
    {
        const QStringList names = rowNames();
        EXPECT_TRUE(names.contains(name)) << name.toStdString() << " not in " << names.join(", ").toStdString();
        return kit::IndexPath{0, int(names.indexOf(name))};
    }

    kit::TableViewCell* cellNamed(const QString& name)
    {
        const kit::IndexPath row = rowNamed(name);
        table()->scrollToRow(row, kit::TableView::ScrollPosition::Middle, false);
        QCoreApplication::processEvents();
        return table()->cellForRow(row);
    }

    QPoint centreOf(const kit::IndexPath& row)
    {
        return table()->rectForRow(row).translated(0, -table()->contentOffset()).center();
    }

    // A click on the row, where a user's finger lands.
    void tapRow(const QString& name) { EXPECT_TRUE(tapRowNamed(browser, name)) << name.toStdString(); }

    // A leftward swipe over the row; returns the action buttons it shows.
    QList<QPushButton*> swipeRow(const QString& name)
    {
        const kit::IndexPath row = rowNamed(name);
        const QPoint start = centreOf(row) + QPoint(table()->viewport()->width() / 4, 0);
        QWidget* target = table()->viewport()->childAt(start);
        if (!target)
            target = table()->viewport();
        const QPoint point = target->mapFrom(table()->viewport(), start);
        QTest::mousePress(target, Qt::LeftButton, {}, point);
        for (int step = 1; step <= 4; ++step)
            QTest::mouseMove(target, point + QPoint(-40 * step, 0));
        QTest::mouseRelease(target, Qt::LeftButton, {}, point + QPoint(-160, 0));
        auto* strip = table()->findChild<kit::TableViewRowActionsView*>();
        EXPECT_NE(strip, nullptr);
        if (!strip)
            return {};
        EXPECT_TRUE(QTest::qWaitFor([&] { return strip->isVisible(); }, 5000));
        return strip->buttons();
    }

    // What the browser presents now (its top-most presented screen), waited for.
    kit::ViewController* waitForPresented()
    {
        kit::ViewController* shown = nullptr;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                shown = browser->presentedViewController();
                while (shown && shown->presentedViewController())
                    shown = shown->presentedViewController();
                return shown && shown->viewIfLoaded() && shown->viewIfLoaded()->isVisible();
            },
            10000));
        return shown;
    }

    kit::AlertController* waitForAlert()
    {
        return qobject_cast<kit::AlertController*>(waitForPresented());
    }

    bool waitUntilNothingPresented()
    {
        return QTest::qWaitFor([&] { return browser->presentedViewController() == nullptr; }, 10000);
    }

    // Taps the alert's button with that title and waits for the alert to go.
    void tapAlertButton(kit::AlertController* alert, const QString& title)
    {
        ASSERT_NE(alert, nullptr);
        QPushButton* button = buttonTitled(alert->view(), title);
        ASSERT_NE(button, nullptr) << title.toStdString();
        QPointer<kit::AlertController> watched(alert);
        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return watched.isNull() || !watched->viewIfLoaded() ||
                                               !watched->viewIfLoaded()->isVisible(); },
                                    10000));
        QCoreApplication::processEvents();
    }

    // Types into the alert's first text field as a keyboard does, after clearing it when asked.
    static void typeInto(kit::AlertController* alert, const QString& typed, bool clearFirst = false)
    {
        ASSERT_FALSE(alert->textFields().isEmpty());
        kit::TextField* field = alert->textFields().first();
        if (clearFirst)
            field->clear();
        for (QChar ch : typed)
            QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }

    // Taps the add button and then the add menu's entry with that title.
    void chooseFromAddMenu(const QString& title)
    {
        kit::BarButtonItem* add = browser->navigationItem()->rightBarButtonItem();
        ASSERT_NE(add, nullptr);
        ASSERT_NE(add->view(), nullptr);
        QTest::mouseClick(add->view(), Qt::LeftButton);
        kit::AlertController* sheet = waitForAlert();
        ASSERT_NE(sheet, nullptr);
        tapAlertButton(sheet, title);
    }
};

} // namespace documentstest
