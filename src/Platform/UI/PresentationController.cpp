/*
 * Works out the rectangle a popover points at, preferring a bar button item's view to the source
 * view.
 */
#include "PresentationController.h"
#include "BarButtonItem.h"

namespace kit {

PopoverPresentationController::PopoverPresentationController(ViewController* presented)
    : QObject(presented), m_presented(presented)
{
}

bool PopoverPresentationController::hasAnchor() const
{
    return (m_barButtonItem && m_barButtonItem->view()) || m_sourceView;
}

QRect PopoverPresentationController::anchorRect(QWidget* window) const
{
    QWidget* source = m_barButtonItem && m_barButtonItem->view() ? m_barButtonItem->view() : m_sourceView.data();
    // A hidden anchor counts as none.
    if (!source || !source->isVisible() || !window)
        return {};
    const QRect local = source == m_sourceView && !m_sourceRect.isNull() ? m_sourceRect : source->rect();
    // mapTo() requires `window` to be an ancestor of the source, or the source itself.
    return QRect(source->mapTo(window, local.topLeft()), local.size());
}

} // namespace kit
