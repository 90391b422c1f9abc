#include "Tool/PyNavView.h"

PyNavView::PyNavView(kit::ViewController* root, QObject* parent) : kit::NavigationController(root, parent)
{
}

kit::ModalPresentationStyle PyNavView::adaptivePresentationStyle(kit::PopoverPresentationController*)
{
    return kit::ModalPresentationStyle::None;
}
