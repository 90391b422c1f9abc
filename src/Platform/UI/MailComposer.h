#pragma once
#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>
#include "ViewController.h"

namespace kit {

class MailComposeViewController;

enum class MailComposeResult { Cancelled, Saved, Sent, Failed };

// Told once the composer has handed the message on; the delegate dismisses the composer.
class MailComposeDelegate {
public:
    virtual ~MailComposeDelegate() = default;
    // `error` is a readable description; there is one exactly when the result is Failed.
    virtual void mailComposeDidFinish(MailComposeViewController* composer, MailComposeResult result,
                                      const std::optional<QString>& error) = 0;
};

// A mail to write: on the desktop the message goes to the user's mail program as a mailto: address
// with its recipients, subject and body, which the program opens as a draft. Presented, the composer
// shows a short note, hands the message over and tells its delegate: Sent when the mail program took
// it, Failed when none did.
class MailComposeViewController : public ViewController {
    Q_OBJECT
public:
    explicit MailComposeViewController(QObject* parent = nullptr);

    // Whether the desktop (or the app) has a handler for mailto: addresses.
    static bool canSendMail();

    void setSubject(const QString& subject) { m_subject = subject; }
    void setToRecipients(const QStringList& recipients) { m_recipients = recipients; }
    void setMessageBody(const QString& body) { m_body = body; }
    // Not owned.
    void setMailComposeDelegate(MailComposeDelegate* delegate) { m_delegate = delegate; }

    // The mailto: address of the message, every part percent-encoded.
    QUrl mailtoURL() const;

protected:
    void loadView() override;
    void viewDidAppear(bool animated) override;

private:
    void handOver();

    QString m_subject;
    QStringList m_recipients;
    QString m_body;
    MailComposeDelegate* m_delegate = nullptr;
    bool m_handedOver = false;
};

} // namespace kit
