/*
 * Shows one local file or one remote address in a web view that fills the safe area. The choice is
 * made when the view loads, and a path wins over an address. A local file that cannot be shown is
 * replaced by a NoPreviewPage laid out in the same place, while a remote page supplies the
 * screen's title.
 */
#include "Doc/PyWebView.h"

#include "Doc/NoPreviewPage.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/NavigationItem.h"
#include "Platform/Web/WebView.h"

#include <QFileInfo>
#include <QPalette>
#include <QUrl>
#include <chrono>

PyWebView::PyWebView(QObject* parent) : kit::ViewController(parent) {}

PyWebView::~PyWebView() = default;

void PyWebView::doBack()
{
    dismiss(true);
}

void PyWebView::viewDidLoad()
{
    QWidget* root = view();
    QPalette palette = root->palette();
    palette.setColor(QPalette::Window, Qt::white);
    root->setPalette(palette);
    root->setAutoFillBackground(true);

    // If the image is not found, no back button is set.
    if (std::optional<kit::Image> back = kit::Image::named(QStringLiteral("code_back"))) {
        navigationItem()->setLeftBarButtonItem(
            new kit::BarButtonItem(*back, kit::BarButtonItem::Style::Plain, [this](kit::BarButtonItem*) { doBack(); }));
    }

    m_webView = new kit::WebView(root);
    m_webView->setGeometry(root->rect());
    m_webView->show();

    if (m_path)
        loadLocalFile(*m_path);
    else if (m_urlString)
        loadRemoteAddress(*m_urlString);
}

void PyWebView::viewDidLayoutSubviews()
{
    if (m_webView)
        m_webView->setGeometry(safeAreaLayoutFrame());
    if (m_noPreviewPage)
        m_noPreviewPage->setGeometry(safeAreaLayoutFrame());
}

void PyWebView::loadLocalFile(const QString& path)
{
    // The page may read what lies beside it (its images, scripts and styles), nothing further up.
    const QString folder = QFileInfo(path).absolutePath();
    // Connected before the load starts, so that an early failure is not missed.
    connect(m_webView, &kit::WebView::fileCannotBeShown, this, &PyWebView::showNoPreviewPage);
    m_webView->loadFileURL(QUrl::fromLocalFile(path), QUrl::fromLocalFile(folder));
}

void PyWebView::loadRemoteAddress(const QString& address)
{
    // Strict mode rejects a malformed address instead of repairing it. Text such as "example"
    // still parses as a valid relative URL, which is why the scheme is tested too.
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty())
        return; // not an address: the screen stays blank with its back button
    connect(m_webView, &kit::WebView::titleChanged, this, [this](const QString& title) { setTitle(title); });
    m_webView->load(url, std::chrono::seconds(remoteTimeoutSeconds));
}

NoPreviewPage* PyWebView::noPreviewPage() const
{
    return m_noPreviewPage;
}

void PyWebView::showNoPreviewPage(const QString& path)
{
    // A repeated report keeps the page that is already up.
    if (m_noPreviewPage)
        return;
    // The root view is the page's parent and deletes it; the web view is hidden, not destroyed, so
    // layout can go on using it.
    m_noPreviewPage = new NoPreviewPage(path, view());
    m_noPreviewPage->setGeometry(safeAreaLayoutFrame());
    m_webView->hide();
    m_noPreviewPage->show();
}
