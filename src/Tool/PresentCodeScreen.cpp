/*
 * Gives the registry's screen its opener and text before presenting it, so it is already filled
 * when its new container appears.
 */
#include "Tool/PresentCodeScreen.h"

#include "Doc/CodeUtils.h"
#include "Doc/PyCodeView.h"
#include "Set/PyNavThemeView.h"

void presentCodeScreen(kit::ViewController* presenter, const QString& path, const QString& title, const QString& text)
{
    PyCodeView* screen = CodeUtils::shard().getViewOrCreate(path, title);
    screen->setDocView(presenter);
    screen->setDoctext(text);
    presenter->present(new PyNavThemeView(screen), true);
}
