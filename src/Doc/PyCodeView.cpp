/*
 * Joins one script's editor, console pane and input bar, and passes the user's requests to Python.
 * A run, stop or tool request raises m_isClientRun, which blocks further requests until
 * setScriptStatus reports back or the save before the request fails. Runs, tools and leaving the
 * screen go through a save first, and their next step runs as a callback once the file is settled.
 * The layout pass, the keyboard handlers and showConsole share the work of keeping the editor's
 * text and the bars clear of whatever covers the bottom.
 */
#include "Doc/PyCodeView.h"

#include "Doc/CodeScreenPopovers.h"
#include "Doc/CodeUtils.h"
#include "Doc/PyConsoleView.h"
#include "Doc/PyEditorView.h"
#include "Platform/Dispatch/Dispatch.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/InterfaceFile.h"
#include "Platform/UI/Keyboard.h"
#include "Platform/UI/NavigationItem.h"
#include "Platform/UI/PresentationController.h"
#include "Platform/UI/ShareSheet.h"
#include "Platform/UI/Toolbar.h"
#include "Python/PyInterface.h"
#include "Python/PyRequests.h"
#include "Set/PyNavThemeView.h"


namespace {

kit::BarButtonItem* imageItem(const QString& imageName, kit::BarButtonItem::Action action, QObject* owner)
{
    // A missing picture gives an item with an empty image, so the bar still gets its button and
    // action.
    const kit::Image image = kit::Image::named(imageName).value_or(kit::Image::fromImage(QImage()));
    return new kit::BarButtonItem(image, kit::BarButtonItem::Style::Plain, std::move(action), owner);
}

// The keyboard's frame carried by a notification, in the coordinates of `view`.
std::optional<QRect> keyboardFrame(const kit::Notification& notification, QWidget* view)
{
    const QVariant value = notification.userInfo.value(kit::Keyboard::frameEndUserInfoKey);
    // Without a frame there is nothing to measure, and both keyboard handlers then leave the
    // layout alone.
    if (!value.canConvert<QRect>())
        return std::nullopt;
    const QRect inWindow = value.toRect();
    // Only the corner needs mapping, as the size is the same in both systems: with the view 50
    // below the window's top, a keyboard at 600 is at 550 here.
    return QRect(view->mapFrom(view->window(), inWindow.topLeft()), inWindow.size());
}

} // namespace

PyCodeView::PyCodeView(QObject* parent)
    : kit::ViewController(parent), m_notify(kit::NotificationCenter::defaultCenter())
{
}

PyCodeView::~PyCodeView()
{
    // The observers capture this, so a screen destroyed while on display must not leave them in
    // the centre.
    m_notify.removeObserver(this);
}

// ---- building and layout

void PyCodeView::viewDidLoad()
{
    // The path and hash are set before the editor's view is first asked for, so they are in place
    // when that view is built.
    m_editorView = new PyEditorView;
    m_editorView->setDocpath(m_docpath);
    m_editorView->setCodeHash(hash());
    addChildViewController(m_editorView);
    m_editorView->view()->setParent(view());
    m_editorView->view()->show();

    m_consoleView = new PyConsoleView;
    m_navConsoleView = new PyNavThemeView(m_consoleView);
    addChildViewController(m_navConsoleView);
    m_navConsoleView->view()->setParent(view());

    m_editorView->setCodeView(this);
    m_consoleView->setCodeView(this);
    // The pane starts closed; a starting script or error output opens it through showConsole.
    m_navConsoleView->view()->hide();

    buildBarItems();
    buildInputBar();
}

void PyCodeView::buildBarItems()
{
    auto* back = imageItem("code_back", [this](kit::BarButtonItem*) { doBack(); }, this);
    m_runBarButtonItem = imageItem("code_run", [this](kit::BarButtonItem*) { doRun(); }, this);
    m_stopBarButtonItem = imageItem("code_stop", [this](kit::BarButtonItem*) { doStop(); }, this);
    m_toolBarButtonItem = imageItem("code_tool", [this](kit::BarButtonItem* sender) { doTool(sender); }, this);

    kit::NavigationItem* item = navigationItem();
    item->setLeftBarButtonItem(back);
    showRightItems(m_runBarButtonItem);
    item->setBackBarButtonItem(new kit::BarButtonItem(QString(), kit::BarButtonItem::Style::Done));

    m_titleButton = new kit::Button(kit::Button::Type::System);
    m_titleButton->setTitle(title());
    m_titleButton->sizeToFit();
    connect(m_titleButton, &kit::Button::clicked, this, [this] { doModelInfo(m_titleButton); });
    item->setTitleView(m_titleButton);
}

void PyCodeView::buildInputBar()
{
    // The toolbar must be the first object in the interface file. It is taken off the list before
    // the rest is deleted; if the first object is something else, it is deleted too and the screen
    // has no input bar.
    QList<QWidget*> objects = kit::InterfaceFile::load("TextField");
    m_toolbarEx = objects.isEmpty() ? nullptr : qobject_cast<kit::Toolbar*>(objects.first());
    if (m_toolbarEx)
        objects.removeFirst();
    qDeleteAll(objects);
    if (!m_toolbarEx)
        return;
    // The text field is expected as the custom view of the toolbar's first item; without it,
    // input() does nothing.
    const QList<kit::BarButtonItem*> items = m_toolbarEx->items();
    m_textField = items.isEmpty() ? nullptr : qobject_cast<kit::TextField*>(items.first()->customView());
    if (m_textField)
        m_textField->setDelegate(this);
    m_toolbarEx->setParent(view());
    // The bar keeps this height: the layout and keyboard code read it back from the geometry.
    const int height = m_toolbarEx->sizeHint().height();
    m_toolbarEx->setGeometry(0, view()->height() - height, view()->width(), height);
    m_toolbarEx->raise();
    m_toolbarEx->hide();
}

void PyCodeView::viewDidLayoutSubviews()
{
    const int width = view()->width();
    const int height = view()->height();
    // The editor's view fills the screen (a child's view follows its parent's size).
    m_editorView->view()->setGeometry(0, 0, width, height);
    // The fraction is cut off: a view 812 high gives a pane of 324, with its top at 488.
    const int consoleHeight = int(0.4 * height);
    m_navConsoleView->view()->setGeometry(0, height - consoleHeight, width, consoleHeight);
    // The input bar keeps the screen's width and, while no keyboard lifts it, sits at the bottom.
    if (m_toolbarEx) {
        const int barHeight = m_toolbarEx->geometry().height();
        // A visible bar keeps the place keyboardWillShow gave it while the keyboard is up; moving
        // it to the bottom here would put it behind the keyboard.
        const int top = kit::Keyboard::isShown() && m_toolbarEx->isVisible() ? m_toolbarEx->y() : height - barHeight;
        m_toolbarEx->setGeometry(0, top, width, barHeight);
    }
    // A resized window moves the keyboard: the completion bar stays on it.
    if (kit::Keyboard::isShown())
        placeCompletionBar(kit::Keyboard::frame().height());
}

void PyCodeView::placeCompletionBar(int keyboardHeight)
{
    // The result is the line where the keyboard's top lies, counted from the view's bottom: 812
    // high with a keyboard of 300 gives 512.
    if (m_editorView)
        m_editorView->placeCompletionBar(safeAreaLayoutFrame().left(), viewHeight() - keyboardHeight);
}

int PyCodeView::viewHeight() const
{
    // Measuring must not load the view, so a screen whose view is not loaded yet counts as 0 high.
    return viewIfLoaded() ? viewIfLoaded()->height() : 0;
}

// ---- console pane and editor insets

void PyCodeView::showConsole(bool isHidden)
{
    if (m_navConsoleView)
        m_navConsoleView->view()->setVisible(!isHidden);
    if (!m_editorView)
        return;
    if (isHidden) {
        m_editorView->setBottomInset(closedConsoleInset, true);
        return;
    }
    // The inset reaches from the view's bottom to 10 above the pane: with a height of 812 and the
    // pane at 488 it is 334. It relies on the pane's position from the last layout pass.
    const int inset = viewHeight() - m_navConsoleView->view()->y() + 10;
    m_editorView->setBottomInset(inset, false);
}

bool PyCodeView::isConsoleHidden() const
{
    // isHidden tells whether the pane itself was hidden, so an open pane still counts as open
    // while the whole screen is off display.
    return !m_navConsoleView || m_navConsoleView->view()->isHidden();
}

void PyCodeView::errorPrinted()
{
    // During a run the pane is left as it is, since setScriptStatus already opened it at the
    // start.
    if (!m_isScriptRun && m_navConsoleView && m_navConsoleView->view()->isHidden())
        showConsole(false);
}

void PyCodeView::printInConsole(const QString& text, const kit::Color& color, bool isError)
{
    if (!m_consoleView)
        return;
    m_consoleView->outInfo(text, color);
    if (isError)
        errorPrinted();
}

void PyCodeView::printInMaxConsole(const QString& text, const kit::Color& color)
{
    // The pointer clears itself when the maximised console is destroyed, so output arriving
    // afterwards is dropped here.
    if (m_maxConsoleView)
        m_maxConsoleView->outInfo(text, color);
}

void PyCodeView::printImageInConsole(const QString& path)
{
    if (m_consoleView)
        m_consoleView->outImage(path);
}

void PyCodeView::printImageInMaxConsole(const QString& path)
{
    if (m_maxConsoleView)
        m_maxConsoleView->outImage(path);
}

void PyCodeView::showError(qint64 line)
{
    if (m_editorView)
        m_editorView->showError(line);
}

void PyCodeView::setCompletCode(const QStringList& suggestions, const QStringList& completions,
                                const QStringList& typenames)
{
    if (m_editorView)
        m_editorView->setCompletCode(suggestions, completions, typenames);
}

// ---- keyboard

void PyCodeView::viewWillAppear(bool)
{
    m_notify.removeObserver(this); // never twice
    m_notify.addObserver(this, kit::Keyboard::willShowNotification,
                         [this](const kit::Notification& n) { keyboardWillShow(n); });
    m_notify.addObserver(this, kit::Keyboard::willHideNotification,
                         [this](const kit::Notification& n) { keyboardWillHide(n); });
}

void PyCodeView::viewWillDisappear(bool)
{
    // A closed screen lives on in the registry; still observing, it would move its bars for
    // keyboards raised on other screens.
    m_notify.removeObserver(this, kit::Keyboard::willShowNotification);
    m_notify.removeObserver(this, kit::Keyboard::willHideNotification);
}

void PyCodeView::keyboardWillShow(const kit::Notification& notification)
{
    const std::optional<QRect> keyboard = keyboardFrame(notification, view());
    if (!keyboard)
        return;
    const int height = viewHeight();
    // The bar rests on the keyboard: a height of 812, a keyboard of 300 and a bar of 44 put it at
    // 468. A hidden bar is not moved, so input() has to show it before taking the focus.
    if (m_toolbarEx && m_toolbarEx->isVisible())
        m_toolbarEx->move(0, height - keyboard->height() - m_toolbarEx->geometry().height());
    if (!m_editorView)
        return;
    placeCompletionBar(keyboard->height());
    // The editor must clear the keyboard, its key bar and a margin of 10: with the keyboard's top
    // at 512 of 812 and a key bar of 40, the inset is 350.
    m_editorView->setBottomInset((height - keyboard->top()) + m_editorView->keyBarHeight() + 10, false);
}

void PyCodeView::keyboardWillHide(const kit::Notification& notification)
{
    if (!keyboardFrame(notification, view()))
        return;
    if (m_toolbarEx)
        m_toolbarEx->move(0, viewHeight() - m_toolbarEx->geometry().height());
    if (m_editorView)
        m_editorView->hideCompletionBar();
    // An open pane again becomes what covers the editor, so showConsole works out the inset from
    // it; the closed inset would leave the last lines behind the pane.
    if (m_navConsoleView && m_navConsoleView->view()->isVisible()) {
        showConsole(false);
        return;
    }
    if (m_editorView)
        m_editorView->setBottomInset(closedConsoleInset, true);
}

// ---- input bar

void PyCodeView::input(const QString& prompt)
{
    if (!m_toolbarEx || !m_textField)
        return;
    // Shown before the field takes the focus, because keyboardWillShow lifts the bar only when it
    // is visible.
    m_toolbarEx->show();
    m_toolbarEx->raise();
    m_textField->setPlaceholder(prompt);
    m_textField->setText(QString());
    // Off display the field does not ask for the focus; the bar is still opened with its prompt
    // and an empty field.
    if (window())
        m_textField->becomeFirstResponder();
}

void PyCodeView::textFieldHiddle()
{
    // Closing sends no answer to Python. A bar that is already hidden is left alone, so the end of
    // every run can call this.
    if (!m_toolbarEx || m_toolbarEx->isHidden())
        return;
    if (m_textField)
        m_textField->resignFirstResponder();
    m_toolbarEx->hide();
}

bool PyCodeView::textFieldShouldReturn(kit::TextField* field)
{
    field->resignFirstResponder();
    // The text goes out as typed, and an empty field is sent as an empty answer.
    PyInterface::writeRequest(PyRequests::answer(field->text(), hash()));
    if (m_toolbarEx)
        m_toolbarEx->hide();
    return true;
}

// ---- requests and run state

void PyCodeView::closeKeyboardOfEditor()
{
    if (m_editorView)
        m_editorView->resignKeyboard();
}

void PyCodeView::doRun()
{
    if (m_isClientRun)
        return;
    // Raised before the save, which may wait for the user's answer about a changed file; a second
    // tap meanwhile is ignored.
    m_isClientRun = true;
    closeKeyboardOfEditor();
    if (m_consoleView)
        m_consoleView->clear();
    saveThenRequest(PyRequests::run(m_docpath, hash()));
}

void PyCodeView::doStop()
{
    // A stop needs a running script and no request still pending. It writes straight to Python, as
    // the file's text plays no part in it.
    if (!m_isScriptRun || m_isClientRun)
        return;
    m_isClientRun = true;
    PyInterface::writeRequest(PyRequests::stop(hash()));
}

void PyCodeView::doRunCommand(const QString& command)
{
    if (m_isClientRun)
        return;
    m_isClientRun = true;
    // Unlike a run, a tool leaves the console's earlier output in place.
    closeKeyboardOfEditor();
    saveThenRequest(PyRequests::toolCommand(command, m_docpath, hash()));
}

void PyCodeView::saveThenRequest(const QString& request)
{
    m_saveFailureShown = false; // the user asked: a refused save is shown again
    saveThen([this, request] {
        // On a file that did not take the edit a run would run the old text, not what the screen
        // shows, and a tool would rewrite the old text and the reload would drop the edit.
        if (hasUnsavedEdits()) {
            // The request was never written, so no report will come to clear the flag; left
            // raised, it would block every later run, stop and tool.
            m_isClientRun = false;
            return;
        }
        PyInterface::writeRequest(request);
    });
}

void PyCodeView::doRunCompletion(const QString& codeBeforeCaret)
{
    if (m_isClientRun)
        return;
    // The flag stays down here, so waiting for completions does not hold up a run or a tool.
    PyInterface::writeCompletionRequest(PyRequests::completion(codeBeforeCaret, m_docpath, hash()));
}

void PyCodeView::showRightItems(kit::BarButtonItem* runOrStop)
{
    if (!runOrStop) // the bar is built with the view
        return;
    navigationItem()->setRightBarButtonItems({runOrStop, m_toolBarButtonItem});
}

void PyCodeView::setScriptStatus(bool running)
{
    if (running) {
        showRightItems(m_stopBarButtonItem);
        showConsole(false);
        // The report answers the pending request. Clearing this flag while the run flag goes up is
        // what lets doStop through.
        m_isClientRun = false;
        m_isScriptRun = true;
        return;
    }
    showRightItems(m_runBarButtonItem);
    QPointer<PyCodeView> self = this;
    // The flags below change at once, while closing the input bar and scrolling wait for a later
    // turn of the main queue. The guarded pointer covers a screen destroyed in between.
    kit::Dispatch::mainQueue().async([self] {
        if (!self)
            return;
        self->textFieldHiddle();
        if (self->m_consoleView)
            self->m_consoleView->scrollToBottom();
    });
    m_isClientRun = false;
    m_isScriptRun = false;
}

// ---- moving between screens

void PyCodeView::doBack()
{
    // The save's alerts, if any, show over the screen that comes back.
    leaveAfterSaving([this](const AlertShower& showAlerts) {
        // Copied out of the screen because the completion runs after the dismissal; it turns null
        // if the presenter is destroyed by then.
        QPointer<kit::ViewController> presenter = m_docView;
        dismiss(true, [presenter, showAlerts] { showAlerts(presenter); });
    });
}

void PyCodeView::doOpenFile(const QString& path, const QString& title, const QString& doctext)
{
    // A file opened before gets its existing screen back, with its console and run state. The
    // target inherits this screen's presenter, so it can later go back or switch files in the same
    // way.
    PyCodeView* target = CodeUtils::shard().getViewOrCreate(path, title);
    target->setDocView(m_docView);
    target->setDoctext(doctext);
    QPointer<kit::ViewController> presenter = m_docView;
    QPointer<PyCodeView> next = target;
    leaveAfterSaving([this, presenter, next](const AlertShower& showAlerts) {
        dismiss(true, [presenter, next, showAlerts] {
            // With either end gone nothing can be presented, but the save's alerts are still
            // handed on.
            if (!presenter || !next) {
                showAlerts(presenter);
                return;
            }
            // The alerts wait until the next screen is up, since that screen presents them.
            presenter->present(new PyNavThemeView(next), true, [next, showAlerts] { showAlerts(next); });
        });
    });
}

void PyCodeView::doShare()
{
    auto* sheet = new kit::ShareSheet({QUrl::fromLocalFile(m_docpath)});
    sheet->setModalPresentationStyle(kit::ModalPresentationStyle::Popover);
    if (kit::PopoverPresentationController* popover = sheet->popoverPresentationController())
        popover->setBarButtonItem(m_toolBarButtonItem);
    present(sheet, true);
}

void PyCodeView::showMaxConsole()
{
    // The screen owns its maximised console, so that it outlives its presentation.
    auto* console = new PyConsoleView(this);
    // The copy starts with the output so far; later text and images reach it through
    // printInMaxConsole and printImageInMaxConsole.
    if (m_consoleView)
        console->copyOutputOf(*m_consoleView);
    console->setIsMax(true);
    // One maximised console at a time receives output, so an earlier one is given up. Its deletion
    // waits for the event loop, which lets work still using it finish.
    if (m_maxConsoleView)
        m_maxConsoleView->deleteLater();
    m_maxConsoleView = console;
    present(new PyNavThemeView(console), true);
}

// ---- popovers

void PyCodeView::doTool(kit::BarButtonItem* sender)
{
    // With no popover presenter installed, the tap does nothing.
    if (CodeScreenPopovers* popovers = CodeScreenPopovers::installed())
        popovers->presentTools(this, sender);
}

void PyCodeView::doModelInfo(kit::Button* sender)
{
    if (CodeScreenPopovers* popovers = CodeScreenPopovers::installed())
        popovers->presentRecentScreens(this, sender);
}
