/*
 * Tests the settings screen itself: the texts of its rows, how they follow the stored values, and
 * what a tap on each kind of row leads to. Choosers are opened and closed through SettingsTab,
 * while mail and web addresses are caught by SchemeHandler before they reach the desktop. The
 * bundle path, the environment variables and the user defaults are shared by the whole process, so
 * tests set them before the step that reads them and put back the path and the variables
 * afterwards.
 */
#include <QUrlQuery>
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/MailComposer.h"
#include "Platform/UI/OpenURL.h"
#include "Set/PyFontsView.h"
#include "Set/PyIndentationView.h"
#include "Set/PyThemeView.h"
#include "SettingsHarness.h"

using namespace settingstest;
using kit::IndexPath;

namespace {

// Each pair is section, then row.
const IndexPath themeRow{0, 0}, indentRow{1, 0}, fontRow{1, 1}, mailRow{2, 0}, rateRow{2, 1}, aboutRow{3, 0};

// Takes addresses of a scheme in place of the desktop's program while it lives.
struct SchemeHandler {
    QString scheme;
    QList<QUrl> opened;
    bool accepts = true;
    explicit SchemeHandler(QString s) : scheme(std::move(s))
    {
        // The handler keeps a pointer to this object, so the object must stay where it is while
        // registered; a copy would record nothing. The destructor registers an empty handler in
        // its place, which ends the capture.
        kit::setURLHandler(scheme, [this](const QUrl& url) {
            opened.append(url);
            // False tells the caller that the address was refused, which is how a test brings
            // about the failure path.
            return accepts;
        });
    }
    ~SchemeHandler() { kit::setURLHandler(scheme, {}); }
};

} // namespace

TEST(SettingScreen, RowsShowTheirIconsTextsAndTheStoredSettings)
{
    forgetSettings();
    SettingsTab tab;
    struct Row {
        IndexPath row;
        const char* key;
        QString detail;
    };
    const Row rows[] = {
        {themeRow, "set_charge_theme", "Xcode"},
        {indentRow, "set_charge_indent", "2"},
        {fontRow, "set_charge_font", "Menlo  12"},
        {mailRow, "set_charge_email", kit::localizedString("set_charge_feedback")},
        {rateRow, "set_charge_rate", kit::localizedString("set_charge_give_me")},
        {aboutRow, "set_charge_about", "v1.0"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.key);
        kit::TableViewCell* cell = tab.table()->cellForRow(r.row);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->textLabel()->text(), kit::localizedString(r.key));
        // A lookup that finds no entry gives back the key, so a text equal to the key means a
        // missing translation.
        EXPECT_NE(cell->textLabel()->text(), r.key) << "the table has the key";
        EXPECT_EQ(cell->detailTextLabel()->text(), r.detail);
        EXPECT_TRUE(cell->imageView()->image().has_value()) << "the row has its icon";
    }
    // The two detail texts above are compared with a lookup of the same key, which would also
    // match if the entry were missing. Here both languages are asked directly.
    for (const char* key : {"set_charge_feedback", "set_charge_give_me"})
        for (const char* language : {"en", "zh-Hans"})
            EXPECT_NE(kit::Localization(TIDEWELL_BUNDLE_DIR, QLocale(language)).string(key), key) << language;
    // A locale that names only the language, without a script, must still reach the Chinese table.
    EXPECT_EQ(kit::Localization(TIDEWELL_BUNDLE_DIR, QLocale("zh")).string("set_charge_theme"), "配色");
}

TEST(SettingScreen, DetailsFollowWhatIsStored)
{
    struct Case {
        const char* key;
        QVariant value;
        IndexPath row;
        QString detail;
    };
    // Themes are stored by index from 0 to 10. Index 10 is the last one, while 42 and -1 lie
    // outside the list and show the first theme, Xcode.
    const Case cases[] = {
        {"indentation", "\t", indentRow, "Tab"},
        {"indentation", "        ", indentRow, "8"},
        {"theme", 10, themeRow, "Solarized Dark"},
        {"theme", 42, themeRow, "Xcode"},
        {"theme", -1, themeRow, "Xcode"},
        {"fontSize", 20, fontRow, "Menlo  20"},
        {"fontName", "Ubuntu Mono", fontRow, "Ubuntu Mono  12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Only the key under test may be set: a font name left over from another case would change
        // the "Menlo" expected beside the size 20.
        forgetSettings();
        kit::UserDefaults::standard().setValue(c.value, c.key);
        SettingsTab tab;
        EXPECT_EQ(tab.detail(c.row), c.detail);
    }
}

// One tab lives through all three choices, so the details must be refreshed each time the screen
// comes back, not just when it is built.
TEST(SettingScreen, ReturningFromAChooserShowsTheNewValue)
{
    forgetSettings();
    SettingsTab tab;
    auto* themes = tab.open<PyThemeView>(themeRow);
    ASSERT_NE(themes, nullptr);
    tab.tap(themes, {0, 3}); // Dusk
    ASSERT_TRUE(tab.backOnSettings());
    EXPECT_EQ(tab.detail(themeRow), "Dusk");

    auto* indentation = tab.open<PyIndentationView>(indentRow);
    ASSERT_NE(indentation, nullptr);
    tab.tap(indentation, {1, 4});
    ASSERT_TRUE(tab.backOnSettings());
    EXPECT_EQ(tab.detail(indentRow), "4");

    auto* fonts = tab.open<PyFontsView>(fontRow);
    ASSERT_NE(fonts, nullptr);
    tab.tap(fonts, {2, 5}); // Fira Mono Medium
    ASSERT_TRUE(tab.backOnSettings());
    EXPECT_EQ(tab.detail(fontRow), "FiraMono-Medium  12");
}

TEST(SettingScreen, PushedScreensShowTheBackArrowAlone)
{
    forgetSettings();
    SettingsTab tab;
    ASSERT_NE(tab.open<PyFontsView>(fontRow), nullptr);
    // The back button of a pushed screen is described by the screen below it, so the item is read
    // from the settings screen.
    kit::BarButtonItem* back = tab.settings->navigationItem()->backBarButtonItem();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->title(), "");
}

TEST(SettingScreen, AboutOnlyDeselectsAndAVersionComesFromTheInfoDictionary)
{
    forgetSettings();
    SettingsTab tab;
    const QByteArray before = defaultsFileBytes();
    tab.tap(tab.settings, aboutRow);
    // A push or an alert set off by the tap may need a turn of the event loop to appear, so
    // pending events are handled before checking that there is none.
    QCoreApplication::processEvents();
    EXPECT_EQ(tab.navigation->viewControllers().size(), 1);
    EXPECT_EQ(tab.settings->presentedViewController(), nullptr);
    EXPECT_FALSE(tab.table()->indexPathForSelectedRow().has_value());
    EXPECT_EQ(defaultsFileBytes(), before);

    // The built bundle's version is the project's; a bundle with another version, with a version
    // that is not a text, or with none, shows it or 1.0.
    QFile built(TIDEWELL_BUNDLE_DIR "/Info.json");
    ASSERT_TRUE(built.open(QIODevice::ReadOnly));
    EXPECT_EQ(QJsonDocument::fromJson(built.readAll()).object().value("CFBundleShortVersionString").toString(), "1.0");
    const struct {
        QByteArray info;
        QString shown;
    } bundles[] = {
        {R"({"CFBundleShortVersionString": "2.3"})", "v2.3"},
        {R"({"CFBundleShortVersionString": 2.3})", "v1.0"},
        {"{}", "v1.0"},
        {"not json", "v1.0"},
    };
    for (const auto& b : bundles) {
        QTemporaryDir bundle;
        QFile info(bundle.filePath("Info.json"));
        ASSERT_TRUE(info.open(QIODevice::WriteOnly));
        info.write(b.info);
        // Closing flushes the text to disk, so the screen built below finds the whole file.
        info.close();
        // The path has to change before the screen is built, because the version is looked up in
        // the main bundle. SettingsTab is not used here, as its constructor would set the path
        // back.
        kit::Bundle::setMainBundlePath(bundle.path());
        auto* screen = new PySettingView;
        kit::Window window;
        window.setRootViewController(screen);
        window.show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return screen->tableView()->cellForRow(aboutRow) != nullptr; }));
        EXPECT_EQ(screen->tableView()->cellForRow(aboutRow)->detailTextLabel()->text(), b.shown) << b.info.constData();
    }
    // The path holds for the whole process, and the temporary bundles are gone by now.
    kit::Bundle::setMainBundlePath(TIDEWELL_BUNDLE_DIR);
}

TEST(SettingScreen, FeedbackGoesToTheSupportAddressThroughTheMailProgram)
{
    qputenv("TIDEWELL_SUPPORT_ADDRESS", "help@example.org");
    forgetSettings();
    SettingsTab tab;
    {
        SchemeHandler mail("mailto");
        tab.tap(tab.settings, mailRow);
        ASSERT_TRUE(QTest::qWaitFor([&] { return mail.opened.size() == 1; }));
        const QUrl sent = mail.opened.first();
        EXPECT_EQ(sent.path(), "help@example.org");
        // The space in the subject is encoded in the address, so it has to be decoded before
        // comparing.
        EXPECT_EQ(QUrlQuery(sent).queryItemValue("subject", QUrl::FullyDecoded), "Quillbox feedback");
        // This wait can succeed before anything has been presented. The pause and second check
        // after it catch an alert that arrives late.
        ASSERT_TRUE(QTest::qWaitFor([&] { return tab.settings->presentedViewController() == nullptr; }));
        QTest::qWait(50);
        EXPECT_EQ(tab.settings->presentedViewController(), nullptr) << "a sent mail shows nothing";
        EXPECT_FALSE(tab.table()->indexPathForSelectedRow().has_value());

        // The mail program refuses it: the error alert.
        mail.accepts = false;
        tab.tap(tab.settings, mailRow);
        ASSERT_TRUE(QTest::qWaitFor([&] { return mail.opened.size() == 2; }));
        kit::AlertController* alert = nullptr;
        // The assignment inside the lambda keeps the alert for the checks below; the cast gives
        // null for any other kind of screen, so the wait goes on until an alert is there.
        ASSERT_TRUE(QTest::qWaitFor([&] { return bool(alert = qobject_cast<kit::AlertController*>(tab.settings->presentedViewController())); }));
        EXPECT_EQ(alert->title(), "Error sending email");
        EXPECT_FALSE(alert->message().isEmpty());
        ASSERT_EQ(alert->actions().size(), 1);
        EXPECT_EQ(alert->actions()[0].title(), "ok");
        EXPECT_EQ(alert->actions()[0].style(), kit::AlertAction::Style::Cancel);
        alert->dismiss(false);
        ASSERT_TRUE(QTest::qWaitFor([&] { return tab.settings->presentedViewController() == nullptr; }));
    }
    qunsetenv("TIDEWELL_SUPPORT_ADDRESS");
}

TEST(SettingScreen, WithoutAMailProgramTheMailRowDoesNothing)
{
    if (kit::MailComposeViewController::canSendMail())
        GTEST_SKIP() << "this desktop has a mail program";
    forgetSettings();
    SettingsTab tab;
    tab.tap(tab.settings, mailRow);
    // There is no event to wait for when nothing should happen, so a fixed pause gives a wrong
    // screen time to appear.
    QTest::qWait(50);
    EXPECT_EQ(tab.settings->presentedViewController(), nullptr);
}

TEST(SettingScreen, TheRateRowOpensTheReviewPage)
{
    forgetSettings();
    SettingsTab tab;
    // In place before the first tap, so that no real browser is started.
    SchemeHandler web("https");
    qputenv("TIDEWELL_REVIEW_PAGE", "https://example.org/app/review?action=write-review");
    tab.tap(tab.settings, rateRow);
    // No wait is needed: the address is handed over before the tap returns.
    ASSERT_EQ(web.opened.size(), 1);
    EXPECT_EQ(web.opened.first(), QUrl("https://example.org/app/review?action=write-review"));

    // The same screen is tapped again after the variable has changed, so the address is read at
    // each tap and not kept from the first. The count stays at 1 because the host name contains a
    // space.
    qputenv("TIDEWELL_REVIEW_PAGE", "https://exa mple.org/%%");
    tab.tap(tab.settings, rateRow);
    EXPECT_EQ(web.opened.size(), 1) << "an address that does not parse opens nothing";
    qunsetenv("TIDEWELL_REVIEW_PAGE");
    EXPECT_EQ(tab.navigation->viewControllers().size(), 1);
}
