#pragma once

class PyCodeView;
class QWidget;

namespace kit {
class BarButtonItem;
}

// The popovers that a code screen opens from its bars: the tools menu and the list of recent screens.
// They are screens of the tools, which build on the code screen; the app installs them at start-up.
// Until they are installed the two buttons open nothing.
class CodeScreenPopovers {
public:
    virtual ~CodeScreenPopovers() = default;

    // The tools menu for `screen`, pointing at its tools button.
    virtual void presentTools(PyCodeView* screen, kit::BarButtonItem* sender) = 0;
    // The list of recent screens for `screen`, pointing at `anchor` (its title button).
    virtual void presentRecentScreens(PyCodeView* screen, QWidget* anchor) = 0;

    // The popovers live for the rest of the process once installed. Main thread only.
    static void install(CodeScreenPopovers* popovers);
    static CodeScreenPopovers* installed();
};
