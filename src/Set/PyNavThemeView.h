#pragma once
#include "Platform/UI/NavigationController.h"

// The full-screen navigation container in which code screens and consoles are shown in the colours
// of the current theme: each time it appears, and each time it is about to show a screen, it gives
// the screens the theme's background and its bars the theme's bar style and tint.
class PyNavThemeView : public kit::NavigationController, public kit::NavigationControllerDelegate {
    Q_OBJECT
public:
    explicit PyNavThemeView(kit::ViewController* root = nullptr, QObject* parent = nullptr);

    void navigationControllerWillShow(kit::NavigationController* navigation, kit::ViewController* shown,
                                      bool animated) override;

protected:
    void viewWillAppear(bool animated) override;
};
