/*
 * Reuses the code screen whose path matches, or makes one, and keeps the list in order of use.
 * When the list is full, the screen at its end is taken out and saves its edits before it is let
 * go. Closing a window and quitting both go through saveAll: the close event arrives through an
 * event filter on the application object and can be held back, whereas aboutToQuit can no longer
 * be stopped.
 */
#include "Doc/CodeUtils.h"

#include "Doc/PyCodeView.h"
#include "Doc/PyWebView.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Window.h"
#include "Util/DirInfo.h"
#include "Util/OpenFileFailAlert.h"

#include <QCoreApplication>
#include <QEvent>
#include <cstdio>
#include <utility>

CodeUtils::CodeUtils()
{
    // The hooks are set here once, so the application object must exist before the first call of
    // shard(); otherwise neither closing nor quitting would save.
    if (QCoreApplication* app = QCoreApplication::instance()) {
        connect(app, &QCoreApplication::aboutToQuit, this, [this] { saveAll(); });
        app->installEventFilter(this);
    }
}

bool CodeUtils::eventFilter(QObject* watched, QEvent* event)
{
    // A filter on the application object sees the events of its other objects too, so both the
    // type of event and the kind of receiver are tested.
    auto* window = qobject_cast<kit::Window*>(watched);
    if (event->type() != QEvent::Close || !window)
        return false;
    const std::optional<QString> refused = saveAll();
    // The text the disk refused would go with the window: the user learns why before it goes.
    const bool heldBefore = std::exchange(m_closeHeld, false);
    // The flag was cleared just above whatever the outcome. A first refusal sets it again below,
    // the next close finds it set and goes through, and a refusal after that is held anew.
    if (!refused || heldBefore)
        return false;
    kit::ViewController* top = window->rootViewController();
    if (!top)
        return false;
    // Goes to the controller that presents nothing itself, so that the alert appears on top of
    // whatever is open.
    while (top->presentedViewController())
        top = top->presentedViewController();
    m_closeHeld = true;
    top->present(makeSaveFailureAlert(*refused), true);
    // Returning true keeps the event from the window, and the ignored event tells Qt that the
    // window stays open.
    event->ignore();
    return true;
}

CodeUtils& CodeUtils::shard()
{
    // Kept for the life of the process: never destroyed, so no screen outlives the application object.
    static CodeUtils* registry = new CodeUtils;
    return *registry;
}

const QStringList& CodeUtils::previewExtensions()
{
    static const QStringList extensions{"png", "jpg", "gif", "htm", "html", "pdf", "doc", "docx", "xls", "xlsx"};
    return extensions;
}

PyCodeView* CodeUtils::getViewOrCreate(const QString& path, const QString& title)
{
    // The same file name can arrive composed or decomposed, "é" as one character or as "e" with a
    // combining accent. Comparing both in form C prevents two screens for one file.
    const QString wanted = path.normalized(QString::NormalizationForm_C);
    for (PyCodeView* screen : std::as_const(m_itemList)) {
        if (screen->docpath().normalized(QString::NormalizationForm_C) != wanted)
            continue;
        // The list is reordered inside the loop over it, which works because the method returns
        // before the loop takes another step.
        const qsizetype position = m_itemList.lastIndexOf(screen);
        if (position > 0)
            m_itemList.move(position, 0);
        std::fprintf(stdout, "file cache  %s\n", title.toUtf8().constData());
        std::fflush(stdout);
        return screen;
    }

    auto* screen = new PyCodeView(this);
    screen->setTitle(title + QStringLiteral(" \u25BE"));
    screen->setDocpath(path);
    // Room is made before the insertion, so the new screen cannot be the one dropped. With a limit
    // of 9 and nine screens open, one leaves and the count is nine again; a limit below 1 drops
    // nothing.
    if (m_itemList.size() >= m_maxCount && m_maxCount >= 1)
        drop(m_itemList.takeLast());
    m_itemList.insert(0, screen);
    return screen;
}

void CodeUtils::drop(PyCodeView* screen)
{
    // What the user typed is kept: the dropped screen saves before the registry lets go of it.
    if (screen->hasUnsavedEdits())
        screen->saveFile();
    // A screen still in a window must not vanish under the user, so ownership passes to its
    // container. Otherwise deletion waits for the event loop, which lets code still running in the
    // screen finish.
    if (kit::NavigationController* container = screen->navigationController(); container && screen->window()) {
        screen->setParent(container);
        return;
    }
    screen->deleteLater();
}

std::optional<QString> CodeUtils::saveAll()
{
    // Only screens with edits: a file the user deleted or renamed meanwhile is not written back.
    std::optional<QString> refused;
    // A refusal does not end the loop: the remaining screens still save, and the first reason is
    // the one reported.
    for (PyCodeView* screen : std::as_const(m_itemList)) {
        if (std::optional<QString> error = screen->saveBeforeQuit(); error && !refused)
            refused = error;
    }
    return refused;
}

bool CodeUtils::openWebView(kit::ViewController* controller, const DirInfo& dir)
{
    // Size alone is enough for the preview. A file of exactly previewSizeLimit bytes with another
    // extension still opens as text; one byte more sends it to the preview.
    if (!previewExtensions().contains(dir.pathEx) && dir.iSize <= previewSizeLimit)
        return false;
    auto* preview = new PyWebView;
    preview->setPath(dir.path);
    preview->setTitle(dir.name);
    controller->present(new kit::NavigationController(preview), true);
    return true;
}
