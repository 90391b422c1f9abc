/*
 * Shows a script's output in one text view, made in the constructor so that output can arrive
 * before the controller's own view is loaded. Text with a lone carriage return overwrites what
 * follows a remembered length; other text and images are appended. Closing a pane and maximising
 * it are handed to the code screen, while a maximised console dismisses itself. setIsMax() has to
 * come before the view loads, because viewDidLoad() decides then whether there is a maximise
 * button.
 */
#include "Doc/PyConsoleView.h"
#include "Doc/PyCodeView.h"
#include "Extensions/ConsoleTextView.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/NavigationItem.h"
#include "Themes/ThemeFont.h"
#include "Util/ThemeUtil.h"
#include <QImageReader>
#include <QScrollBar>

namespace {

// A lone carriage return is one that no line feed follows; a CR LF pair is a line break.
bool holdsLoneCarriageReturn(const QString& text)
{
    // A carriage return that ends the text counts as lone, and testing for the end first keeps
    // at() in range: "a\r\nb" gives false, "50%\r" gives true.
    for (qsizetype i = text.indexOf(u'\r'); i >= 0; i = text.indexOf(u'\r', i + 1))
        if (i + 1 >= text.size() || text.at(i + 1) != u'\n')
            return true;
    return false;
}

void setBackground(QWidget* view, const kit::Color& color)
{
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, color.toQColor());
    view->setPalette(palette);
    // A child widget doesn't paint its palette's window colour unless this is on.
    view->setAutoFillBackground(true);
}

kit::BarButtonItem* imageButton(const QString& name, kit::BarButtonItem::Action action)
{
    if (std::optional<kit::Image> image = kit::Image::named(name))
        return new kit::BarButtonItem(*image, kit::BarButtonItem::Style::Plain, std::move(action));
    // Without the bundle's image the button still works, named by its image.
    return new kit::BarButtonItem(name, kit::BarButtonItem::Style::Plain, std::move(action));
}

} // namespace

PyConsoleView::PyConsoleView(QObject* parent) : kit::ViewController(parent), m_textView(new ConsoleTextView) {}

PyConsoleView::~PyConsoleView()
{
    // Once the view is loaded it owns the text view.
    if (m_textView && !m_textView->parent())
        delete m_textView.data();
}

void PyConsoleView::viewDidLoad()
{
    setBackground(view(), kit::Color::white());

    connect(m_textView->verticalScrollBar(), &QScrollBar::valueChanged, this, &PyConsoleView::scrollViewDidScroll);
    // Ownership passes to the view here, which the destructor relies on. Qt hides a widget when
    // its parent changes, hence the show() that follows.
    m_textView->setParent(view());
    m_textView->show();

    if (!m_isMax) {
        m_upBarButtonItem = imageButton(QStringLiteral("code_up"), [this](kit::BarButtonItem*) { doUp(); });
        navigationItem()->setLeftBarButtonItem(m_upBarButtonItem);
    }
    navigationItem()->setRightBarButtonItem(
        imageButton(QStringLiteral("code_close"), [this](kit::BarButtonItem*) { doClose(); }));
    setTitle(kit::localizedString(QStringLiteral("code_console"), QStringLiteral("控制台")));
}

void PyConsoleView::viewWillAppear(bool)
{
    // Set again at each appearance, so a theme changed in the meantime is picked up.
    setBackground(view(), ThemeUtil::Theme()->sourceCodeTheme()->backgroundColor());
}

void PyConsoleView::viewWillLayoutSubviews()
{
    // No layout manages the text view, so it is placed by hand at each layout pass.
    m_textView->setGeometry(safeAreaLayoutFrame());
}

void PyConsoleView::doClose()
{
    if (m_isMax)
        dismiss(true);
    else if (m_codeView)
        m_codeView->showConsole(true);
}

void PyConsoleView::doUp()
{
    if (m_codeView)
        m_codeView->showMaxConsole();
}

void PyConsoleView::scrollViewDidScroll()
{
    m_textView->viewport()->update();
}

void PyConsoleView::outInfo(const QString& text, const kit::Color& color)
{
    const double size = drawnFontSize(ThemeFontSize2());
    if (!m_outputFont || m_outputFont->first != size)
        m_outputFont.emplace(size, kit::Font::named(QStringLiteral("Menlo"), size)
                                       .value_or(kit::Font::monospacedSystemFont(size)));
    const kit::Attributes attributes{{kit::AttributeKey::Font, m_outputFont->second},
                                     {kit::AttributeKey::ForegroundColor, color}};

    if (!holdsLoneCarriageReturn(text)) {
        m_textView->appendOutput(text, attributes);
        return;
    }
    // Everything after the snapshot, plain outputs included, gives way to this text.
    QString rewritten = text;
    // The carriage returns of CR LF pairs go too: "\r50%\r\n" becomes "50%\n".
    rewritten.remove(u'\r');
    // Taken before the first rewriting text goes in, then kept until clear(). With 10 characters
    // shown, "\r10%" fixes it at 10 and makes the length 13; "\r20%" replaces from 10 again, and
    // the length stays 13.
    if (!m_snapshotLength)
        m_snapshotLength = m_textView->length();
    m_textView->replaceOutput(*m_snapshotLength, rewritten, attributes);
}

void PyConsoleView::outImage(const QString& path)
{
    QImageReader reader(path);
    QImage image = reader.read();
    if (image.isNull())
        return;
    // Two pixels to the point, as a figure is drawn for a sharp screen.
    image.setDevicePixelRatio(2.0);
    m_textView->appendImage(image);
    m_textView->appendOutput(QStringLiteral("\n"), {});
}

void PyConsoleView::clear()
{
    m_textView->setText(QString());
    // A length left from the previous run would make the next rewriting text start at the wrong
    // place.
    m_snapshotLength.reset();
}

void PyConsoleView::scrollToBottom()
{
    m_textView->scrollToBottom();
}

void PyConsoleView::copyOutputOf(const PyConsoleView& other)
{
    m_textView->setAttributedText(other.m_textView->attributedText());
}
