#pragma once
#include "Platform/UI/Application.h"

#include <QString>

// The application delegate. It makes the app's screen classes known to the main storyboard, and when
// launching has finished it tints the window, empties the app's temporary folder (hidden entries
// kept), installs the editor's "comment" text-menu item and prepares the documents folder: the
// user's "site-packages", the sample scripts and hello_word.py on first launch, and the iCloud
// documents folder.
//
// main() calls AppDelegate::registerClass() and then kit::Application::main(argc, argv, "AppDelegate").
class AppDelegate : public kit::ApplicationDelegate {
    Q_OBJECT
public:
    AppDelegate();

    // Registers this class under the name "AppDelegate" with kit::Application.
    static void registerClass();

    bool didFinishLaunching(kit::Application& application) override;

    // Everything of the launch but the window's tint, which needs a window: the temporary folder, the
    // text menu and the documents folder.
    void prepareLaunch();

    static constexpr double tintRed = 120.0 / 255.0;
    static constexpr double tintGreen = 194.0 / 255.0;
    static constexpr double tintBlue = 199.0 / 255.0;

private:
    void emptyTemporaryFolder();
    void installTextMenu();
    void prepareDocuments();
};
