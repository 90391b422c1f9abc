#pragma once
#include "Platform/UI/ViewController.h"

// The launch scene of the "LaunchScreen" storyboard: the app's name on the window's tint colour,
// shown while the first launch waits for the tutorial service.
class LaunchScene : public kit::ViewController {
    Q_OBJECT
public:
    explicit LaunchScene(QObject* parent = nullptr);

    // Makes "LaunchScene" known to the storyboards.
    static void registerClass();

protected:
    void viewDidLoad() override;
};
