/*
 * Delivers each call that names a code screen by its hash to that screen's own method. Every such
 * call goes through screenFor, which searches the registered screens afresh, so no screen pointer
 * is kept between calls and a call without a match has no effect. Colours cross the bridge as
 * plain component numbers and become the interface's colour type here.
 */
#include "Doc/ScreenRouting.h"

#include "Doc/CodeUtils.h"
#include "Doc/PyCodeView.h"
#include "Doc/PyWebView.h"
#include "Platform/UI/NavigationController.h"
#include "Util/ThemeUtil.h"

namespace {

PyCodeView* screenFor(qint64 hash)
{
    for (PyCodeView* screen : CodeUtils::shard().itemList()) {
        if (screen->hash() == hash)
            return screen;
    }
    return nullptr;
}

kit::Color toColor(const kit::RuntimeColor& color)
{
    return kit::Color::srgb(color.red, color.green, color.blue, color.alpha);
}

} // namespace

kit::RuntimeColor ScreenRouting::plainTextColor()
{
    // Components already in sRGB are passed on as they are; a colour in another space is first
    // converted through QColor.
    const kit::Color plain = ThemeUtil::Theme()->sourceCodeTheme()->color(kit::TokenKind::Plain);
    if (plain.space() == kit::Color::Space::SRGB)
        return {plain.red(), plain.green(), plain.blue(), plain.alpha()};
    const QColor drawn = plain.toQColor();
    return {drawn.redF(), drawn.greenF(), drawn.blueF(), drawn.alphaF()};
}

void ScreenRouting::print(qint64 hash, const QString& text, const kit::RuntimeColor& color, OutputKind kind)
{
    const kit::Color shown = toColor(color);
    if (PyCodeView* screen = screenFor(hash))
        screen->printInConsole(text, shown, kind == OutputKind::Error);
    // Looked up again, so that nothing here relies on the screen still being registered after the
    // first call.
    if (PyCodeView* screen = screenFor(hash))
        screen->printInMaxConsole(text, shown);
}

void ScreenRouting::printImage(qint64 hash, const QString& path)
{
    if (PyCodeView* screen = screenFor(hash))
        screen->printImageInConsole(path);
    if (PyCodeView* screen = screenFor(hash))
        screen->printImageInMaxConsole(path);
}

void ScreenRouting::showError(qint64 hash, qint64 line)
{
    if (PyCodeView* screen = screenFor(hash))
        screen->showError(line);
}

void ScreenRouting::showAlert(qint64 hash, const QString& prompt)
{
    if (PyCodeView* screen = screenFor(hash))
        screen->input(prompt);
}

void ScreenRouting::suggestForCode(qint64 hash, const QStringList& suggestions, const QStringList& completions,
                                   const QStringList& typenames)
{
    if (PyCodeView* screen = screenFor(hash))
        screen->setCompletCode(suggestions, completions, typenames);
}

void ScreenRouting::setScriptStatus(qint64 hash, bool running)
{
    if (PyCodeView* screen = screenFor(hash))
        screen->setScriptStatus(running);
}

void ScreenRouting::reloadFile(qint64 hash)
{
    if (PyCodeView* screen = screenFor(hash))
        screen->reLoadFile();
}

void ScreenRouting::openUrl(qint64 hash, const QString& address)
{
    PyCodeView* screen = screenFor(hash);
    // Checked before the preview is made, since without a screen nothing could present it.
    if (!screen)
        return;
    auto* preview = new PyWebView;
    preview->setUrlString(address);
    screen->present(new kit::NavigationController(preview), true);
}

void installScreenRouting()
{
    // Built on the first call and kept at one address until the process exits, so the installed
    // pointer stays valid.
    static ScreenRouting routing;
    BridgeTarget::install(&routing);
}
