/*
 * Colours a navigation stack in two steps. viewWillAppear paints the screens already on the stack
 * and both bars, then makes the container its own delegate; from then on
 * navigationControllerWillShow paints the screen about to be shown. The theme is read anew each
 * time, so a changed theme takes effect at the next appearance or navigation, but the bars follow
 * only at an appearance.
 */
#include "Set/PyNavThemeView.h"

#include "Util/ThemeUtil.h"

#include <QPalette>

namespace {

QColor themeBackground()
{
    return ThemeUtil::Theme()->sourceCodeTheme()->backgroundColor().toQColor();
}

void paintBackground(QWidget* view, const QColor& color)
{
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, color);
    view->setPalette(palette);
    // Without this Qt does not fill a plain child widget with its palette's Window colour, and the
    // colour set above would not show.
    view->setAutoFillBackground(true);
}

} // namespace

PyNavThemeView::PyNavThemeView(kit::ViewController* root, QObject* parent) : kit::NavigationController(root, parent)
{
    // Full screen from the start, so that the style holds before the view is ever loaded. (The desktop
    // has no colour inversion to opt out of.)
    setModalPresentationStyle(kit::ModalPresentationStyle::FullScreen);
}

void PyNavThemeView::viewWillAppear(bool animated)
{
    kit::NavigationController::viewWillAppear(animated);
    const auto theme = ThemeUtil::Theme();
    const kit::Color background = theme->sourceCodeTheme()->backgroundColor();
    for (kit::ViewController* controller : viewControllers())
        paintBackground(controller->view(), background.toQColor());
    navigationBar()->setBarStyle(theme->barStyle());
    navigationBar()->setBarTintColor(background);
    toolbar()->setBarStyle(theme->barStyle());
    toolbar()->setBarTintColor(background);
    setDelegate(this);
}

void PyNavThemeView::navigationControllerWillShow(kit::NavigationController*, kit::ViewController* shown, bool)
{
    if (shown)
        paintBackground(shown->view(), themeBackground());
}
