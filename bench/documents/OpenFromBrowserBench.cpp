// Times the tap on a 10,000-line script's row in the document browser until its code screen shows
// the text coloured: the browser reads the file, the registry makes the screen, the themed container
// presents it and the editor colours it and paints. Aim: under 300 ms. Run by hand:
// build/bench/documents_open_bench
#include "Doc/DocumentTableView.h"
#include "Doc/PyCodeView.h"
#include "Doc/PyEditorView.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Window.h"
#include "Set/PyNavThemeView.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Builds the script by cycling through a nine-line block. The text is pure ASCII, so its byte
// count equals its character count; main relies on that when it compares the editor's length with
// source.size().
QByteArray pythonFile(int lines)
{
    // The first entry has to begin with a keyword, because main reads the displayed colour at
    // offset 0.
    const QList<QByteArray> block = {
        "class Model%1(object):",
        "    \"\"\"A model with a docstring",
        "    that spans lines.\"\"\"",
        "",
        "    def step(self, x, rate=0.5):  # one update",
        "        if x is None or rate < 0:",
        "            raise ValueError('bad input %1')",
        "        return [v * rate for v in range(10)] + [0x1F, 3.5e-2]",
        "",
    };
    QByteArray text;
    // The line number picks the template line and also fills %1: i = 6 gives the raise line with
    // 'bad input 6', and i = 9999 gives 9999 % 9 = 0, so 10,000 lines end with "class
    // Model9999(object):". Replacing in a copy keeps the placeholder for the next cycle.
    for (int i = 0; i < lines; ++i)
        text += QByteArray(block[i % block.size()]).replace("%1", QByteArray::number(i)) + '\n';
    return text;
}

// Counts paints of a widget.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        // Returning false lets the event go on to the widget, so counting a paint doesn't suppress
        // it.
        return false;
    }
};

// Clicks the row whose entry has this name and returns false if there is none. The entry's index
// in the dataset serves as its row in section 0.
bool tapRow(DocumentTableView* browser, const QString& name)
{
    const QList<DirInfo> entries = browser->dataset();
    for (int i = 0; i < entries.size(); ++i) {
        if (entries[i].name != name)
            continue;
        kit::TableView* table = browser->tableView();
        // The row must be inside the viewport before the click, since childAt finds only what lies
        // there. The scroll isn't animated, so the offset read below is not one from halfway
        // through.
        table->scrollToRow({0, i}, kit::TableView::ScrollPosition::Middle, false);
        QCoreApplication::processEvents();
        // rectForRow counts from the top of the content, so the scroll offset is taken off to get
        // viewport coordinates: a row centred at 900 with an offset of 600 is clicked at 300.
        const QPoint point = table->rectForRow({0, i}).translated(0, -table->contentOffset()).center();
        QWidget* target = table->viewport()->childAt(point);
        if (!target)
            target = table->viewport();
        // mouseClick wants a position local to the widget it hits, hence the mapping from the
        // viewport to the child found there.
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(table->viewport(), point));
        return true;
    }
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    // Has to be set before QApplication is constructed, which reads it; a platform already chosen
    // in the environment wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Declared before the application and the window, so the folder is removed only after both are
    // destroyed.
    QTemporaryDir home;
    qputenv("TIDEWELL_HOME", home.path().toUtf8());
    QApplication app(argc, argv);
    kit::Bundle::setMainBundlePath(QStringLiteral(TIDEWELL_BUNDLE_DIR));

    const int runs = 7;
    const QByteArray source = pythonFile(10000);
    const QString folder = home.path() + QStringLiteral("/scripts");
    QDir().mkpath(folder);
    // One file per run, so each timed tap opens a script that no earlier run has opened. They are
    // written before the browser is given the folder.
    for (int i = 0; i < runs; ++i) {
        QFile file(folder + QStringLiteral("/big%1.py").arg(i));
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        file.write(source);
    }

    kit::Window window;
    auto* browser = new DocumentTableView;
    browser->setDocPath(folder);
    window.setRootViewController(new kit::NavigationController(browser));
    window.resize(1024, 768);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;

    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const QString name = QStringLiteral("big%1.py").arg(i);
        QElapsedTimer timer;
        // The clock starts before tapRow, so the scroll to the row and its event processing count
        // towards the time.
        timer.start();
        if (!tapRow(browser, name))
            return 1;
        PyCodeView* screen = nullptr;
        // Lives until the end of the run, beyond the waits below; Qt drops the event filter when
        // the counter is destroyed.
        PaintCounter counter;
        bool watching = false;
        // Shown: the screen's editor holds the whole text, coloured, and has painted it.
        const bool shown = QTest::qWaitFor(
            [&] {
                auto* container = qobject_cast<PyNavThemeView*>(browser->presentedViewController());
                screen = container ? qobject_cast<PyCodeView*>(container->topViewController()) : nullptr;
                // The screen comes together while events run, so each link is checked before use
                // and the wait simply polls again.
                if (!screen || !screen->editorView() || !screen->editorView()->textView())
                    return false;
                kit::TextView* text = screen->editorView()->textView()->textView();
                // The filter can go in only once the text view exists, and by then its first paint
                // may be over. The update requests another, so the count can't stay at zero for
                // that reason. The flag keeps later polls from installing it again.
                if (!watching) {
                    text->viewport()->installEventFilter(&counter);
                    text->viewport()->update();
                    watching = true;
                }
                return text->length() == source.size() && counter.paints > 0;
            },
            20000);
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
        if (!shown) {
            std::fprintf(stderr, "the code screen of %s did not show\n", qPrintable(name));
            return 1;
        }
        const QTextCharFormat keyword = screen->editorView()->textView()->textView()->displayedFormatAt(0);
        if (i == 0)
            std::printf("first keyword coloured: %s\n", qPrintable(keyword.foreground().color().name()));
        screen->doBack();
        // Waits until nothing is presented; otherwise the next run's poll could pick up this run's
        // screen.
        QTest::qWaitFor([&] { return browser->presentedViewController() == nullptr; }, 10000);
    }
    std::sort(times.begin(), times.end());
    // With seven sorted times, index 7 / 2 = 3 is the true middle one.
    std::printf("tap on a 10,000-line script's row to its coloured editor: median %.1f ms, best %.1f ms, worst "
                "%.1f ms over %d runs (aim < 300 ms)\n",
                times[times.size() / 2], times.front(), times.back(), runs);
    return 0;
}
