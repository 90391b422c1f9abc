// The key bar's long-press popup, which belongs to the editor: its buttons of alternatives, the
// highlight that the finger moves, and the text typed when the finger lifts.
#include "Doc/PyCodeView.h"
#include "Doc/PyEditorView.h"

#include "Doc/EditorSounds.h"
#include "Doc/PyKeyView.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/RoundedView.h"
#include "Util/ThemeUtil.h"

namespace {

std::optional<kit::Image> popupImage(const QString& name)
{
    const std::optional<kit::Image> image = kit::Image::named(name);
    return image ? std::optional(image->stretchable(14, 0)) : std::nullopt;
}

// Gives null when nothing is highlighted, as after moveLongNone().
kit::Button* firstHighlighted(const QList<kit::Button*>& buttons)
{
    for (kit::Button* button : buttons)
        if (button->isHighlighted())
            return button;
    return nullptr;
}

} // namespace

void PyEditorView::showLongView(const QString& title, QPoint point, QSize size)
{
    auto* popup = static_cast<kit::RoundedView*>(m_longView.data());
    if (!popup)
        return;
    // Only direct children are listed, because deleting a button also deletes whatever is inside
    // it. The list of raw pointers must be emptied along with them.
    qDeleteAll(popup->findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
    m_longItems.clear();

    const QStringList texts = PyKeyView::alternatives(title);
    const int w = size.width();
    const int h = size.height();
    const int width = int(texts.size()) * w;
    const int safeWidth = safeAreaLayoutFrame().width();
    // Shifts the popup left when it would pass the right edge: four alternatives 40 wide at x =
    // 300 would end at 460, so with a safe width of 400 the popup starts at 240.
    const int x = point.x() + width > safeWidth ? safeWidth - width : point.x();
    // The extra 8 leaves 4 above and below the buttons, and the popup ends 4 above the point: with
    // h = 40 and y = 500 it spans 448 to 496.
    popup->setGeometry(x, point.y() - (h + 8) - 4, width, h + 8);
    const bool dark = ThemeUtil::Theme()->keyboardAppearance() == kit::TextView::KeyboardAppearance::Dark;
    popup->setBackgroundColor(dark ? ThemeUtil::keyColor2() : ThemeUtil::keyColor1());
    popup->show();
    popup->raise();

    for (int i = 0; i < texts.size(); ++i) {
        auto* button = new kit::Button(kit::Button::Type::Custom, popup);
        button->setBackgroundImage(popupImage(dark ? "code_keyd2small" : "code_key1small"));
        button->setBackgroundImage(popupImage("code_key2small"), kit::Button::State::Highlighted);
        button->setTitle(texts[i]);
        button->setTitleColor(dark ? QColor(Qt::white) : QColor(Qt::black));
        button->setGeometry(i * w, 4, w, h);
        button->setAttribute(Qt::WA_TransparentForMouseEvents); // the finger stays on the key
        button->show();
        // The key's own text starts highlighted, if it is among the alternatives, so lifting the
        // finger without moving types it.
        button->setHighlighted(texts[i] == title);
        m_longItems.append(button);
    }
}

void PyEditorView::moveLongView(bool isLeft)
{
    // One past the end stands for no highlight, so a move in either direction then lands on the
    // last button: with three buttons, left gives 2, and right gives 4, clamped to 2.
    qsizetype index = m_longItems.size();
    if (kit::Button* highlighted = firstHighlighted(m_longItems)) {
        highlighted->setHighlighted(false);
        index = m_longItems.indexOf(highlighted);
    }
    // std::clamp needs a lower bound no greater than the upper one, which would be -1 for an empty
    // list.
    if (m_longItems.isEmpty())
        return;
    const qsizetype target = std::clamp<qsizetype>(isLeft ? index - 1 : index + 1, 0, m_longItems.size() - 1);
    m_longItems[target]->setHighlighted(true);
    kit::playSystemSound(EditorSounds::move);
}

// The popup stays open, but doneLongView() then finds nothing to type and just hides it.
void PyEditorView::moveLongNone()
{
    for (kit::Button* button : std::as_const(m_longItems))
        button->setHighlighted(false);
}

void PyEditorView::doneLongView()
{
    if (kit::Button* highlighted = firstHighlighted(m_longItems))
        insertChar(highlighted->title());
    if (m_longView)
        m_longView->hide();
}

// Ends a press without typing, in place of doneLongView() and not before it: the buttons and their
// highlight stay until the next showLongView().
void PyEditorView::cancelLongView()
{
    if (m_longView)
        m_longView->hide();
}
