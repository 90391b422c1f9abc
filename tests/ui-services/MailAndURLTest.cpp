/*
 * Covers opening addresses through registered scheme handlers and the mail composer built on top
 * of them. MailProgram registers a handler for mailto, so a presented composer hands its address
 * to the test, and the handler's answer decides between Sent and Failed. RecordingMailDelegate
 * receives that outcome and dismisses the composer. Handlers are global, so each one registered
 * here is removed again before its test ends.
 */
#include <QUrlQuery>
#include "Platform/UI/MailComposer.h"
#include "Platform/UI/OpenURL.h"
#include "ServiceFixture.h"
#include "TestWait.h"

using namespace kit;

namespace {

// Keeps every result in order, so a composer that reported twice would fail the comparison with a
// one-element list. It dismisses the composer itself, which is what lets the presenting screen
// become free again.
struct RecordingMailDelegate : MailComposeDelegate {
    QList<MailComposeResult> results;
    std::optional<QString> error;
    void mailComposeDidFinish(MailComposeViewController* composer, MailComposeResult result,
                              const std::optional<QString>& e) override
    {
        results.append(result);
        error = e;
        composer->dismiss(true);
    }
};

// Takes mailto: addresses in place of the desktop's mail program while it lives.
struct MailProgram {
    QList<QUrl> opened;
    // Read at each call, so a test can change the answer after the handler is registered.
    bool accepts = true;
    MailProgram()
    {
        // The handler captures this, so the object has to stay where it is until the destructor
        // removes the handler.
        setURLHandler("mailto", [this](const QUrl& url) {
            opened.append(url);
            return accepts;
        });
    }
    ~MailProgram() { setURLHandler("mailto", {}); }
};

} // namespace

TEST(OpenURL, TheAppsOwnHandlerTakesItsScheme)
{
    QList<QUrl> seen;
    setURLHandler("tidewell-test", [&](const QUrl& url) {
        seen.append(url);
        return true;
    });
    EXPECT_TRUE(canOpenURLScheme("tidewell-test"));
    // Schemes are matched without regard to case.
    EXPECT_TRUE(canOpenURLScheme("TIDEWELL-TEST"));
    EXPECT_TRUE(openURL(QUrl("tidewell-test://page?x=1")));
    EXPECT_EQ(seen, QList<QUrl>{QUrl("tidewell-test://page?x=1")});

    // Neither address has a scheme, so there is nothing to look a handler up by.
    EXPECT_FALSE(openURL(QUrl()));
    EXPECT_FALSE(openURL(QUrl("no scheme at all")));
    setURLHandler("tidewell-test", {});
    EXPECT_FALSE(canOpenURLScheme("tidewell-test")) << "no desktop application knows this scheme";
}

TEST(MailComposer, TheMessageBecomesAnEncodedMailtoAddress)
{
    MailComposeViewController composer;
    composer.setToRecipients({"support@example.org"});
    // The &, + and = signs, the line break and the question mark all have a meaning in an address
    // or a form, so they would split or change the query if they were not encoded.
    composer.setSubject("Quillbox feedback & more+");
    composer.setMessageBody("line one\nline two = ?");
    const QUrl url = composer.mailtoURL();
    EXPECT_TRUE(url.isValid());
    EXPECT_EQ(url.scheme(), "mailto");
    EXPECT_EQ(url.path(), "support@example.org");
    const QUrlQuery query(url);
    EXPECT_EQ(query.queryItemValue("subject", QUrl::FullyDecoded), "Quillbox feedback & more+");
    EXPECT_EQ(query.queryItemValue("body", QUrl::FullyDecoded), "line one\nline two = ?");
    EXPECT_FALSE(url.toEncoded().contains('+')) << "a plus sign is encoded so no program reads it as a space";
    EXPECT_FALSE(url.toEncoded().contains(' '));
}

TEST(MailComposer, PresentedItHandsTheMessageToTheMailProgramAndReports)
{
    // Declared before the screen and so destroyed after it: the handler is in place for as long as
    // the composer can be on display.
    MailProgram program;
    EXPECT_TRUE(MailComposeViewController::canSendMail());
    PresentingScreen f;
    RecordingMailDelegate delegate;
    auto* composer = new MailComposeViewController;
    composer->setSubject("Quillbox feedback");
    composer->setToRecipients({"support@example.org"});
    composer->setMailComposeDelegate(&delegate);
    f.present(composer);
    // The result may come after present has returned, so the test waits for it instead of
    // comparing at once.
    ASSERT_EVENTUALLY_EQ(delegate.results, QList<MailComposeResult>{MailComposeResult::Sent});
    EXPECT_EQ(delegate.error, std::nullopt);
    ASSERT_EQ(program.opened.size(), 1);
    EXPECT_EQ(QUrlQuery(program.opened[0]).queryItemValue("subject", QUrl::FullyDecoded), "Quillbox feedback");
    ASSERT_EVENTUALLY_EQ(f.screen->presentedViewController(), nullptr);
}

TEST(MailComposer, AMailProgramThatRefusesGivesAFailureWithADescription)
{
    MailProgram program;
    // Set before presenting, because the composer hands its message over without a further click.
    program.accepts = false;
    PresentingScreen f;
    RecordingMailDelegate delegate;
    auto* composer = new MailComposeViewController;
    composer->setMailComposeDelegate(&delegate);
    f.present(composer);
    ASSERT_EVENTUALLY_EQ(delegate.results, QList<MailComposeResult>{MailComposeResult::Failed});
    ASSERT_TRUE(delegate.error.has_value());
    EXPECT_FALSE(delegate.error->isEmpty());
}
