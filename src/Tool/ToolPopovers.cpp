/*
 * Shows the tools menu and the list of recent screens over a code screen. Each request builds its
 * views afresh and hands them the code screen they serve before presenting from that screen. The
 * menu is wrapped and anchored to a bar button here, while the list leaves both steps to
 * PyNavView::presentPopover.
 */
#include "Tool/ToolPopovers.h"

#include "Doc/CodeScreenPopovers.h"
#include "Doc/PyCodeView.h"
#include "Platform/UI/PresentationController.h"
#include "Tool/PyHistoryView.h"
#include "Tool/PyNavView.h"
#include "Tool/PyToolView.h"

namespace {

class ToolPopovers final : public CodeScreenPopovers {
public:
    void presentTools(PyCodeView* screen, kit::BarButtonItem* sender) override
    {
        auto* menu = new PyToolView(kit::TableView::Style::Plain);
        menu->setCodeView(screen);
        auto* container = new PyNavView(menu);
        container->setModalPresentationStyle(kit::ModalPresentationStyle::Popover);
        kit::PopoverPresentationController* popover = container->popoverPresentationController();
        popover->setDelegate(container);
        popover->setBarButtonItem(sender);
        screen->present(container, true);
    }

    void presentRecentScreens(PyCodeView* screen, QWidget* anchor) override
    {
        auto* list = new PyHistoryView(kit::TableView::Style::Plain);
        list->setCodeView(screen);
        PyNavView::presentPopover(screen, list, anchor);
    }
};

} // namespace

void installToolPopovers()
{
    // install() is given a bare pointer, so the object is static and outlives this call.
    static ToolPopovers popovers;
    CodeScreenPopovers::install(&popovers);
}
