#pragma once
#include <QString>

namespace kit {
class AlertController;
class ViewController;
}

// The notice of a file error: titled "code_tip", the message and one "code_ok" button that only closes it.
kit::AlertController* makeFileErrorAlert(const QString& message);

// The notice that the disk refused a file's text: the file-error notice with "code_save_fail" and the reason.
kit::AlertController* makeSaveFailureAlert(const QString& reason);

// Presents, animated from `presenter`, the notice that a file could not be opened as text: titled
// "code_tip", the message ("open file fail!" unless given) and one "code_ok" button that only closes it.
void showOpenFileFailAlert(kit::ViewController* presenter, const QString& message = QStringLiteral("open file fail!"));
