#pragma once
#include <QWebEnginePage>
#include <functional>

namespace kit {

// A page that asks its owner before it follows a link the user activated.
class WebPage : public QWebEnginePage {
    Q_OBJECT
public:
    using LinkPolicy = std::function<bool(const QUrl&)>;

    explicit WebPage(QWebEngineProfile* profile, QObject* parent = nullptr);

    // Called with the link's address for every link the user follows; the link is followed only
    // when it answers true. Without a policy every link is followed.
    void setLinkPolicy(LinkPolicy policy) { m_linkPolicy = std::move(policy); }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;

private:
    LinkPolicy m_linkPolicy;
};

} // namespace kit
