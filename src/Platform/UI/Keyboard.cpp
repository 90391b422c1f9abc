/*
 * Runs at most one editing session for the whole process: the input, its borrowed accessory and
 * their window live in a single KeyboardState that the static methods read and change. Beginning
 * ends any other session, moves the accessory into the input's window and posts the show
 * notification; ending undoes this and posts the hide notification with the frame the strip had.
 * Attached inputs reach the same two calls through the state's event filter, which also keeps the
 * strip in place when the window is resized.
 */
#include "Keyboard.h"
#include <QEvent>
#include <QFocusEvent>
#include <QHash>
#include "Platform/Foundation/NotificationCenter.h"

namespace kit {

const QString Keyboard::willShowNotification = QStringLiteral("KeyboardWillShowNotification");
const QString Keyboard::willHideNotification = QStringLiteral("KeyboardWillHideNotification");
const QString Keyboard::frameEndUserInfoKey = QStringLiteral("KeyboardFrameEndUserInfoKey");

namespace {

// The one keyboard: which input it serves, the borrowed accessory and the window it sits in.
class KeyboardState : public QObject {
public:
    static KeyboardState& shared()
    {
        // Allocated once and not deleted, so widgets destroyed late in the shutdown can still
        // reach it.
        static KeyboardState* state = new KeyboardState;
        return *state;
    }

    QPointer<QWidget> input;
    QPointer<QWidget> accessory;
    QPointer<QWidget> window;
    // The values clear themselves when an accessory is deleted; the raw keys do not, so attach
    // removes them when the input is destroyed.
    QHash<QWidget*, QPointer<QWidget>> attached; // inputs that report their own focus changes
    QMetaObject::Connection inputGone;

    QRect frame() const
    {
        if (!accessory || !window)
            return {};
        const int h = accessory->height() > 0 ? accessory->height() : accessory->sizeHint().height();
        // In an 800x600 window an accessory 40 high gives (0, 560, 800, 40). An accessory of
        // height 0 uses its size hint instead.
        return QRect(0, window->height() - h, window->width(), h);
    }

    void place()
    {
        if (accessory && window) {
            accessory->setGeometry(frame());
            accessory->raise();
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == window.data() && event->type() == QEvent::Resize) {
            place();
        } else if (auto* widget = qobject_cast<QWidget*>(watched); widget && attached.contains(widget)) {
            if (event->type() == QEvent::FocusIn) {
                Keyboard::inputDidBeginEditing(widget, attached.value(widget));
            } else if (event->type() == QEvent::FocusOut) {
                const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
                if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                    Keyboard::inputDidEndEditing(widget);
            } else if (event->type() == QEvent::Hide && input == widget) {
                Keyboard::inputDidEndEditing(widget);
            }
        }
        // Events are only observed here: the base returns false, so they still reach the widget.
        return QObject::eventFilter(watched, event);
    }
};

void post(const QString& name, const QRect& frame)
{
    NotificationCenter::defaultCenter().post(name, nullptr, {{Keyboard::frameEndUserInfoKey, frame}});
}

} // namespace

void Keyboard::inputDidBeginEditing(QWidget* input, QWidget* accessory)
{
    KeyboardState& k = KeyboardState::shared();
    if (!input || !accessory)
        return;
    if (k.input == input && k.accessory == accessory)
        return;
    // Ends the old session first, so its accessory is given back and its hide notification is
    // posted before the new show.
    if (k.input)
        inputDidEndEditing(k.input);
    QWidget* window = input->window();
    if (!window || window == accessory)
        return;
    k.input = input;
    k.accessory = accessory;
    k.window = window;
    // An input destroyed while editing ends its editing.
    k.inputGone = QObject::connect(input, &QObject::destroyed, &k, [] {
        // QPointers to the input are already null when destroyed is emitted, so inputDidEndEditing
        // would return early; the teardown is therefore done here.
        KeyboardState& state = KeyboardState::shared();
        const QRect frame = state.frame();
        if (state.window)
            state.window->removeEventFilter(&state);
        if (state.accessory) {
            state.accessory->hide();
            state.accessory->setParent(nullptr);
        }
        state.accessory = nullptr;
        state.window = nullptr;
        post(Keyboard::willHideNotification, frame);
    });
    window->installEventFilter(&k);
    accessory->setParent(window);
    // Placed before it is shown, so it does not appear at its old position. The explicit show is
    // needed because changing the parent hides a widget.
    k.place();
    accessory->show();
    post(willShowNotification, k.frame());
}

void Keyboard::inputDidEndEditing(QWidget* input)
{
    KeyboardState& k = KeyboardState::shared();
    if (!input || k.input != input)
        return;
    // Taken before the pointers are cleared, since frame() is empty without them.
    const QRect frame = k.frame();
    QObject::disconnect(k.inputGone);
    if (k.window)
        k.window->removeEventFilter(&k);
    if (k.accessory) {
        k.accessory->hide();
        // Without a parent, the accessory is not deleted along with the window.
        k.accessory->setParent(nullptr);
    }
    k.input = nullptr;
    k.accessory = nullptr;
    k.window = nullptr;
    post(willHideNotification, frame);
}

void Keyboard::attach(QWidget* input, QWidget* accessory)
{
    KeyboardState& k = KeyboardState::shared();
    if (!input)
        return;
    if (!accessory) {
        k.attached.remove(input);
        input->removeEventFilter(&k);
        if (k.input == input)
            inputDidEndEditing(input);
        return;
    }
    // The filter and the cleanup are set up on the first attach; attaching again only replaces the
    // accessory.
    if (!k.attached.contains(input)) {
        input->installEventFilter(&k);
        QObject::connect(input, &QObject::destroyed, &k, [input] {
            KeyboardState& state = KeyboardState::shared();
            state.attached.remove(input);
        });
    }
    k.attached.insert(input, accessory);
    // An input that already has the focus gets no new FocusIn, so its editing starts here.
    if (input->hasFocus())
        inputDidBeginEditing(input, accessory);
}

bool Keyboard::isShown()
{
    return !KeyboardState::shared().input.isNull();
}

QRect Keyboard::frame()
{
    return isShown() ? KeyboardState::shared().frame() : QRect();
}

QWidget* Keyboard::currentInput()
{
    return KeyboardState::shared().input.data();
}

} // namespace kit
