/*
 * Puts a controller in a new navigation container and presents that as a popover, with the
 * container as the popover's delegate.
 */
#include "Tool/PyNavView.h"

PyNavView::PyNavView(kit::ViewController* root, QObject* parent) : kit::NavigationController(root, parent)
{
}

kit::ModalPresentationStyle PyNavView::adaptivePresentationStyle(kit::PopoverPresentationController*)
{
    return kit::ModalPresentationStyle::None;
}

void PyNavView::presentPopover(kit::ViewController* presenter, kit::ViewController* root, QWidget* anchor)
{
    auto* container = new PyNavView(root);
    container->setModalPresentationStyle(kit::ModalPresentationStyle::Popover);
    kit::PopoverPresentationController* popover = container->popoverPresentationController();
    popover->setDelegate(container);
    popover->setSourceView(anchor);
    // The rectangle is in the anchor's own coordinates, so a 40 by 20 button gives (0, 0, 40, 20)
    // wherever it sits in the window.
    if (anchor)
        popover->setSourceRect(anchor->rect());
    presenter->present(container, true);
}
