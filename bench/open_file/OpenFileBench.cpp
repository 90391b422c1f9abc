// Times opening a 10,000-line script from the Documents tab of the launched app: from the click on its
// row in the document browser until the code screen's editor is on screen, holds the whole text, has
// coloured every line and has painted its start coloured. Each round opens a file of its own, so the screen registry
// makes a new screen; then the same file is opened again after Back, with its screen already made.
// Aim: under 300 ms. With a display (DISPLAY=:1 QT_QPA_PLATFORM=xcb, under Xvfb say) it also opens a
// 10,000-line file and 100,000 short lines in the real window (first coloured paint, longest stall) and
// types into them through the X server, beside IDLE on the same files.
// Run by hand: build/bench/open_file_bench [ROUNDS]
#include "BenchScripts.h"
#include "DocumentRowTap.h"
#include "IdlePeer.h"
#include "KeyToPixels.h"
#include "Doc/DocumentTableView.h"
#include "Doc/FirstLaunchWait.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Doc/PyCodeView.h"
#include "Doc/PyEditorView.h"
#include "Doc/ScreenRouting.h"
#include "Main/AppDelegate.h"
#include "Main/Startup.h"
#include "Platform/CodeView/CodeView.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TextView.h"
#include "Platform/UI/Window.h"
#include "Set/PyNavThemeView.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

namespace {

constexpr int lineCount = 10000;
constexpr double aimMs = 300;

PyCodeView* presentedScreen(DocumentTableView* browser)
{
    auto* container = qobject_cast<PyNavThemeView*>(browser->presentedViewController());
    return container ? qobject_cast<PyCodeView*>(container->topViewController()) : nullptr;
}

kit::TextView* editorText(PyCodeView* screen)
{
    if (!screen || !screen->editorView() || !screen->editorView()->textView())
        return nullptr;
    return screen->editorView()->textView()->textView();
}

// The whole text is in the editor, on screen, and its first and last lines carry colouring.
bool showsColoured(kit::TextView* text, qsizetype length)
{
    // Counted in the document, so that asking does not take in the rest of a text still coming in.
    if (!text || !text->isVisible() || text->document()->characterCount() - 1 != length)
        return false;
    const QTextDocument* document = text->document();
    QTextBlock last = document->lastBlock();
    while (last.isValid() && last.length() <= 1)
        last = last.previous();
    const QTextBlock first = document->firstBlock();
    return last.isValid() && !first.layout()->formats().isEmpty() && !last.layout()->formats().isEmpty();
}

// Notes the first paint of the presented editor's text that shows it coloured (the lines that come in
// later, below the screen, need none).
class PaintWatch : public QObject {
public:
    explicit PaintWatch(DocumentTableView* browser) : m_browser(browser) {}
    void reset() { m_painted = false; }
    bool painted() const { return m_painted; }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint || m_painted)
            return false;
        kit::TextView* text = editorText(presentedScreen(m_browser));
        if (text && watched == text->viewport() && text->isVisible()
            && !text->document()->firstBlock().layout()->formats().isEmpty())
            m_painted = true;
        return false;
    }

private:
    DocumentTableView* m_browser;
    bool m_painted = false;
};

// Runs the event loop, without sleeping, until `done` holds; false after `timeoutMs`.
template <typename Predicate>
bool spinUntil(Predicate done, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

// Lets animations and deferred work of the last step finish.
void settle(int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// One open of `name`, in milliseconds from the click: until the themed container is presented,
// until its editor holds the whole text coloured, until that is painted and until the presentation
// has finished appearing.
struct OpenTimes {
    double presented = -1;
    double coloured = -1;
    double painted = -1;
    double appeared = -1;
};

std::optional<OpenTimes> timeOpen(DocumentTableView* browser, PaintWatch& watch, const QString& name, qsizetype length)
{
    watch.reset();
    OpenTimes times;
    QElapsedTimer clock;
    clock.start();
    const auto now = [&] { return clock.nsecsElapsed() / 1e6; };
    if (!testtaps::tapRowNamed(browser, name))
        return std::nullopt;
    const bool shown = spinUntil(
        [&] {
            PyCodeView* screen = presentedScreen(browser);
            if (screen && times.presented < 0)
                times.presented = now();
            if (screen && times.coloured < 0 && showsColoured(editorText(screen), length))
                times.coloured = now();
            return watch.painted() && times.coloured >= 0;
        },
        30000);
    if (!shown)
        return std::nullopt;
    times.painted = now();
    PyCodeView* screen = presentedScreen(browser);
    if (!spinUntil([&] { return screen->appearance() == kit::ViewController::Appearance::Appeared; }, 10000))
        return std::nullopt;
    times.appeared = now();
    return times;
}

void printRound(const char* what, const OpenTimes& t)
{
    std::printf("  %s: painted coloured %.1f ms (presented %.1f, text in and coloured %.1f, appeared %.1f)\n", what,
                t.painted, t.presented, t.coloured, t.appeared);
}

// The colours of the first line's "import" and of its plain " os" differ: the editor is coloured.
bool coloursDiffer(DocumentTableView* browser)
{
    kit::TextView* text = editorText(presentedScreen(browser));
    return text && text->displayedFormatAt(0).foreground().color() != text->displayedFormatAt(7).foreground().color();
}

bool goBack(DocumentTableView* browser)
{
    PyCodeView* screen = presentedScreen(browser);
    if (!screen)
        return false;
    screen->doBack();
    const bool gone = spinUntil([&] { return browser->presentedViewController() == nullptr; }, 10000);
    settle(300);
    return gone;
}

int runRounds(kit::Application& application, int rounds, qsizetype length)
{
    kit::ViewController* root = application.window() ? application.window()->rootViewController() : nullptr;
    DocumentTableView* browser = root ? root->findChild<DocumentTableView*>() : nullptr;
    if (!browser || !QTest::qWaitForWindowExposed(application.window()))
        return 1;
    const QString lastName = QStringLiteral("script%1.py").arg(rounds - 1);
    if (!spinUntil([&] {
            const QList<DirInfo> rows = browser->dataset();
            return std::any_of(rows.begin(), rows.end(), [&](const DirInfo& e) { return e.name == lastName; });
        }, 10000))
        return 1;
    settle(500);

    PaintWatch watch(browser);
    qApp->installEventFilter(&watch);
    std::vector<double> fresh, registered;
    for (int round = 0; round < rounds; ++round) {
        const QString name = QStringLiteral("script%1.py").arg(round);
        std::printf("round %d, %s\n", round + 1, qPrintable(name));
        const std::optional<OpenTimes> newScreen = timeOpen(browser, watch, name, length);
        if (!newScreen || !coloursDiffer(browser) || !goBack(browser)) {
            std::fprintf(stderr, "%s: the coloured editor never showed\n", qPrintable(name));
            return 1;
        }
        const std::optional<OpenTimes> sameScreen = timeOpen(browser, watch, name, length);
        if (!sameScreen || !coloursDiffer(browser) || !goBack(browser)) {
            std::fprintf(stderr, "%s, again: the coloured editor never showed\n", qPrintable(name));
            return 1;
        }
        printRound("new screen", *newScreen);
        printRound("registered screen, after Back", *sameScreen);
        fresh.push_back(newScreen->painted);
        registered.push_back(sameScreen->painted);
    }
    qApp->removeEventFilter(&watch);
    std::printf("%d lines, tap on the row to the coloured editor, new screen: first %.1f ms (aim < %.0f ms)\n",
                lineCount, fresh.front(), aimMs);
    std::printf("%d lines, tap on the row to the coloured editor, new screen: median %.1f ms of %d (aim < %.0f ms)\n",
                lineCount, median(fresh), rounds, aimMs);
    std::printf("%d lines, tap after Back, registered screen: first %.1f ms, median %.1f ms (aim < %.0f ms)\n",
                lineCount, registered.front(), median(registered), aimMs);
    return 0;
}

bool blockColoured(const QTextBlock& block) { return block.isValid() && !block.layout()->formats().isEmpty(); }

// Opens `name` in a real window and types into it, beside IDLE on the same file.
void realWindowFile(DocumentTableView* browser, const QString& path, const QString& lines)
{
    const QString name = QFileInfo(path).fileName();
    std::printf("%s lines (%s) in a real window:\n", qPrintable(lines), qPrintable(name));
    QElapsedTimer clock;
    double firstPaint = -1, coloured = -1;
    struct FirstPaint : QObject {
        DocumentTableView* browser;
        QElapsedTimer* clock;
        double* at;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            kit::TextView* text = editorText(presentedScreen(browser));
            if (*at < 0 && event->type() == QEvent::Paint && text && watched == text->viewport()
                && blockColoured(text->document()->firstBlock()))
                *at = double(clock->nsecsElapsed()) / 1e6;
            return false;
        }
    } watch;
    watch.browser = browser;
    watch.clock = &clock;
    watch.at = &firstPaint;
    qApp->installEventFilter(&watch);
    clock.start();
    const double stall = benchkeys::longestStall([&] {
        if (!testtaps::tapRowNamed(browser, name))
            return;
        spinUntil([&] {
            kit::TextView* text = editorText(presentedScreen(browser));
            if (text && !text->isLoading() && blockColoured(text->document()->lastBlock().previous()))
                coloured = double(clock.nsecsElapsed()) / 1e6;
            return coloured >= 0 && firstPaint >= 0;
        }, 60000);
    });
    qApp->removeEventFilter(&watch);
    std::printf("  open: first coloured paint %.1f ms, wholly coloured %.1f ms, longest stall %.1f ms\n", firstPaint,
                coloured, stall);

    kit::TextView* text = editorText(presentedScreen(browser));
    if (!text)
        return;
    settle(500);
    QWidget* window = text->window();
    benchkeys::Typist typist;
    typist.focus(window->winId());
    text->setFocus();
    const auto toLine = [&] {
        text->setSelectedRange({text->document()->findBlockByNumber(10).position(), 0});
        settle(100);
    };
    const QRect whole(QPoint(0, 0), window->size());
    benchkeys::printFigures("Tidewell", "", benchkeys::typeKeys(typist, window->winId(), whole, toLine));
    goBack(browser);

    benchkeys::printIdleFigures(typist, path, "");
}

void realWindow(kit::Application& application, const QString& documents)
{
    if (const auto why = benchkeys::unavailable()) {
        std::printf("real window: skipped: %s\n", qPrintable(*why));
        return;
    }
    DocumentTableView* browser = application.window()->rootViewController()->findChild<DocumentTableView*>();
    // A steady caret on both sides, so that only the keys change the pixels.
    QApplication::setCursorFlashTime(0);
    realWindowFile(browser, documents + QStringLiteral("/big10k.py"), QStringLiteral("10,000"));
    realWindowFile(browser, documents + QStringLiteral("/big100k.py"), QStringLiteral("100,000 short"));
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    QTemporaryDir iCloud;
    qputenv("TIDEWELL_HOME", home.path().toUtf8());
    qputenv("TIDEWELL_ICLOUD_CONTAINER", iCloud.path().toUtf8());
    qunsetenv("PYTHONUNBUFFERED");
    kit::Bundle::setMainBundlePath(QStringLiteral(TIDEWELL_BUNDLE_DIR));
    const int rounds = argc > 1 ? std::clamp(std::atoi(argv[1]), 1, 8) : 5;

    // Not the first launch (that waits for the tutorial service); the scripts wait in the documents
    // folder before the app lists it.
    kit::UserDefaults::standard().setString(FirstLaunchWait::launchedKey, FirstLaunchWait::launchedKey);
    const QString documents = kit::FileManager::appHomePath() + QStringLiteral("/Documents");
    QDir().mkpath(documents);
    const QByteArray source = benchscripts::pythonSource(lineCount);
    for (int round = 0; round < rounds; ++round) {
        QFile file(documents + QStringLiteral("/script%1.py").arg(round));
        if (!file.open(QIODevice::WriteOnly) || file.write(source) != source.size())
            return 1;
    }
    for (const auto& [file, text] : {std::pair{QStringLiteral("big10k.py"), source},
                                     std::pair{QStringLiteral("big100k.py"), benchscripts::shortLines(100000)}}) {
        QFile big(documents + u'/' + file);
        if (!big.open(QIODevice::WriteOnly) || big.write(text) != text.size())
            return 1;
    }
    benchkeys::steadyIdleCaret(home.path());

    // Start-up as the app's main() does it: the screens' routing, the interpreter, then the UI.
    installScreenRouting();
    static QByteArray executable = QFile::encodeName(QStringLiteral(TIDEWELL_BUNDLE_DIR "/Tidewell"));
    static char* interpreterArguments[] = {executable.data(), nullptr};
    tidewell::startInterpreter(1, interpreterArguments);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);

    int status = 1;
    AppDelegate::registerClass();
    QTimer::singleShot(0, [&] {
        status = runRounds(*kit::Application::shared(), rounds, QString::fromUtf8(source).size());
        if (status == 0)
            realWindow(*kit::Application::shared(), documents);
        QCoreApplication::quit();
    });
    static char name[] = "Tidewell";
    static char* appArguments[] = {name, nullptr};
    kit::Application::main(1, appArguments, QStringLiteral("AppDelegate"));
    std::fflush(stdout);
    // The interpreter is never finalised; leave without tearing the screens down under it.
    std::_Exit(status);
}
