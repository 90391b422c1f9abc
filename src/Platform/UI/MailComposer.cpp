/*
 * Builds a mailto: address from the recipients, subject and body and opens it once, after the
 * composer's first appearance. viewDidAppear queues handOver on the main queue, and handOver
 * reports the outcome to the delegate; Sent means that openURL accepted the address, not that a
 * mail was delivered.
 */
#include "MailComposer.h"
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>
#include "OpenURL.h"
#include "Platform/Dispatch/Dispatch.h"
#include "Platform/Foundation/Localization.h"

namespace kit {

MailComposeViewController::MailComposeViewController(QObject* parent) : ViewController(parent) {}

bool MailComposeViewController::canSendMail()
{
    return canOpenURLScheme("mailto");
}

QUrl MailComposeViewController::mailtoURL() const
{
    QByteArray address = "mailto:";
    QByteArrayList to;
    // A comma inside a recipient is encoded, so the plain commas added by join only separate
    // recipients.
    for (const QString& recipient : m_recipients)
        to << QUrl::toPercentEncoding(recipient, "@");
    address += to.join(',');
    QByteArrayList fields;
    // Encoding keeps the separators unambiguous: the body "a&b" becomes body=a%26b and cannot
    // start another field. Empty fields are left out.
    if (!m_subject.isEmpty())
        fields << "subject=" + QUrl::toPercentEncoding(m_subject);
    if (!m_body.isEmpty())
        fields << "body=" + QUrl::toPercentEncoding(m_body);
    if (!fields.isEmpty())
        address += '?' + fields.join('&');
    return QUrl::fromEncoded(address, QUrl::StrictMode);
}

void MailComposeViewController::loadView()
{
    auto* view = new QWidget;
    view->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(view);
    auto* note = new QLabel(localizedString("mail_opening", "正在用你的邮件程序打开这封邮件…"), view);
    note->setAlignment(Qt::AlignCenter);
    note->setWordWrap(true);
    layout->addWidget(note);
    setView(view);
}

void MailComposeViewController::viewDidAppear(bool animated)
{
    ViewController::viewDidAppear(animated);
    // The view can appear more than once; the flag keeps the message from being opened again.
    if (m_handedOver)
        return;
    m_handedOver = true;
    // After the appearance is over, so that the delegate may dismiss the composer at once.
    QPointer<MailComposeViewController> self(this);
    Dispatch::mainQueue().async([self] {
        if (self)
            self->handOver();
    });
}

void MailComposeViewController::handOver()
{
    const bool taken = openURL(mailtoURL());
    if (!m_delegate)
        return;
    if (taken)
        m_delegate->mailComposeDidFinish(this, MailComposeResult::Sent, std::nullopt);
    else
        m_delegate->mailComposeDidFinish(this, MailComposeResult::Failed,
                                         localizedString("mail_no_program", "没有邮件程序能接收这封邮件。"));
}

} // namespace kit
