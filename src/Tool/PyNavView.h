#pragma once
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/PresentationController.h"

// The navigation container in which popovers are shown. Made the delegate of its own popover, it
// keeps the popover a popover in a compact window instead of letting it cover the whole window.
class PyNavView : public kit::NavigationController, public kit::PopoverPresentationControllerDelegate {
    Q_OBJECT
public:
    explicit PyNavView(kit::ViewController* root = nullptr, QObject* parent = nullptr);

    // Never adapts: the answer is "none" for any popover.
    kit::ModalPresentationStyle adaptivePresentationStyle(kit::PopoverPresentationController* controller) override;

    // Presents root from presenter in a new container, as a popover pointing at anchor (when given) that
    // stays a popover in a compact window.
    static void presentPopover(kit::ViewController* presenter, kit::ViewController* root, QWidget* anchor);
};
