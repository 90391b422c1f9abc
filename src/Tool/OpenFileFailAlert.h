#pragma once

namespace kit {
class ViewController;
}

// Presents, animated from `presenter`, the notice that a file could not be opened as text: titled
// "code_tip", the message "open file fail!" and one "code_ok" button that only closes it.
void showOpenFileFailAlert(kit::ViewController* presenter);
