/*
 * Routes link clicks in a web page through an optional callback. Other navigations, and clicks
 * made while no callback is set, go to Qt's default handling.
 */
#include "Platform/WebEngine/WebPage.h"

namespace kit {

WebPage::WebPage(QWebEngineProfile* profile, QObject* parent) : QWebEnginePage(profile, parent) {}

bool WebPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame)
{
    if (type == NavigationTypeLinkClicked && m_linkPolicy)
        return m_linkPolicy(url);
    return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
}

} // namespace kit
