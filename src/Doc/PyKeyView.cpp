/*
 * Builds a row of keys and turns taps, drags and long presses on them into calls on the editor. A
 * tap sends the key's title through insertChar, a drag moves the caret, and a long press opens,
 * steers and closes the editor's popup. Drag and long press both measure finger travel with
 * followByStep and share m_mPoint as its reference, which each sets anew when it begins. Without
 * an editor the gestures do nothing.
 */
#include "Doc/PyKeyView.h"

#include "Doc/PyCodeView.h"
#include "Doc/PyEditorView.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/GestureRecognizer.h"
#include "Platform/UI/Image.h"
#include "Util/ThemeUtil.h"

#include <QPalette>

namespace {

std::optional<kit::Image> keyImage(const QString& name)
{
    const std::optional<kit::Image> image = kit::Image::named(name);
    return image ? std::optional(image->stretchable(14, 0)) : std::nullopt;
}

bool isDarkKeyboard()
{
    return ThemeUtil::Theme()->keyboardAppearance() == kit::TextView::KeyboardAppearance::Dark;
}

// One step each way at most: the reference point follows the finger by whole steps, and each step
// reports its direction (true: left).
template <typename Move>
void followByStep(int& reference, int position, int step, Move move)
{
    // With reference 0 and step 25, position 25 does nothing, while 26 moves the reference to 25
    // and reports one step right. Going back then takes a position below 0, so a trembling finger
    // does not flip between two steps. A jump to 80 also gives a single step; later calls catch
    // up.
    if (reference + step < position) {
        reference += step;
        move(false);
    }
    if (position < reference - step) {
        reference -= step;
        move(true);
    }
}

} // namespace

PyKeyView::PyKeyView(QObject* parent) : kit::ViewController(parent) {}

const QStringList& PyKeyView::titles()
{
    static const QStringList keys = {"⇥", "_", "(", ")", "'", ",", ".", "+", "=", ":"};
    return keys;
}

QStringList PyKeyView::alternatives(const QString& title)
{
    static const QHash<QString, QStringList> table = {
        {"⇥", {"⇥", "⇤"}},
        {"_", {"_", "#", "\\"}},
        {"(", {"(", "[", "{"}},
        {")", {")", "]", "}"}},
        {"'", {"'", "\"", "^"}},
        {",", {",", ";"}},
        {".", {".", "?", "~"}},
        {"+", {"*", "/", "+", "-", "%"}},
        {"=", {"<", ">", "=", "!="}},
        {":", {"↩", "↪", "⌘", ":"}},
    };
    // A title that is not in the table gives an empty list.
    return table.value(title);
}

void PyKeyView::viewDidLoad()
{
    for (const QString& title : titles()) {
        auto* key = new kit::Button(kit::Button::Type::Custom, view());
        // The light look is a starting value; viewWillAppear sets image and title colour again to
        // suit the theme's keyboard.
        key->setBackgroundImage(keyImage("code_keysmall"));
        key->setTitle(title);
        key->setTitleColor(Qt::black);
        m_items.append(key);
        connect(key, &kit::Button::clicked, this, [this, key] { UpInside(key); });
        new kit::LongPressGestureRecognizer(key, [this](kit::GestureRecognizer* r) { delLongPress(r); });
        new kit::PanGestureRecognizer(key, [this](kit::GestureRecognizer* r) { funDrag(r); });
    }
}

void PyKeyView::viewWillLayoutSubviews()
{
    const QRect area = safeAreaLayoutFrame();
    // Multiplying before dividing keeps the rounding from adding up: at width 375 the last key
    // starts at 337, not at 9 * 37 = 333. The 10 must match the number of titles.
    for (int i = 0; i < m_items.size(); ++i)
        m_items[i]->setGeometry(area.x() + i * area.width() / 10, 2, area.width() / 10, 31);
}

void PyKeyView::viewWillAppear(bool)
{
    const bool dark = isDarkKeyboard();
    QPalette palette = view()->palette();
    palette.setColor(QPalette::Window, (dark ? ThemeUtil::keyColor2() : ThemeUtil::keyColor1()).toQColor());
    view()->setPalette(palette);
    view()->setAutoFillBackground(true);
    for (kit::Button* key : std::as_const(m_items)) {
        key->setBackgroundImage(keyImage(dark ? "code_keyd1small" : "code_keysmall"));
        key->setTitleColor(dark ? QColor(Qt::white) : QColor(Qt::black));
    }
}

void PyKeyView::UpInside(kit::Button* key)
{
    if (m_editorView && !key->title().isEmpty())
        m_editorView->insertChar(key->title());
}

void PyKeyView::funDrag(kit::GestureRecognizer* recognizer)
{
    if (!m_editorView)
        return;
    const int tx = int(static_cast<kit::PanGestureRecognizer*>(recognizer)->translationInView(view()).x());
    if (recognizer->state() == kit::GestureRecognizer::State::Began) {
        // Travel made before the drag was recognized becomes the zero point and moves no caret.
        m_mPoint = tx;
    } else if (recognizer->state() == kit::GestureRecognizer::State::Changed) {
        followByStep(m_mPoint, tx, dragStep, [this](bool isLeft) { m_editorView->moveLRTab(isLeft); });
    }
}

void PyKeyView::delLongPress(kit::GestureRecognizer* recognizer)
{
    auto* key = qobject_cast<kit::Button*>(recognizer->view());
    if (!m_editorView || !key)
        return;
    const QPointF location = recognizer->locationInView(view());
    const QSize size = key->size();
    switch (recognizer->state()) {
    case kit::GestureRecognizer::State::Began: {
        // Kept in the bar's coordinates, like the later positions it is compared with, so one step
        // of the highlight takes a slide of more than one key width.
        m_mPoint = int(location.x());
        QWidget* editor = m_editorView->view();
        const QPoint anchor = editor->mapFromGlobal(key->mapToGlobal(editor->pos()));
        m_editorView->showLongView(key->title(), anchor, size);
        break;
    }
    case kit::GestureRecognizer::State::Changed: {
        const int h = size.height();
        // For a key 31 high the finger may be between -31 and 62 in the bar's coordinates. Beyond
        // that the highlight is cleared and the reference stays where it was, so stepping resumes
        // from there when the finger returns.
        if (-h < location.y() && location.y() < 2 * h) {
            followByStep(m_mPoint, int(location.x()), size.width(),
                         [this](bool isLeft) { m_editorView->moveLongView(isLeft); });
        } else {
            m_editorView->moveLongNone();
        }
        break;
    }
    case kit::GestureRecognizer::State::Ended:
        m_editorView->doneLongView();
        break;
    case kit::GestureRecognizer::State::Cancelled:
        // The press was taken away (the bar went): the popup goes without typing anything.
        m_editorView->cancelLongView();
        break;
    default:
        break;
    }
}
