/*
 * Builds an alert with a localized title and button around the caller's message, which is shown as
 * passed in, and adds the button before presenting so that the alert appears complete.
 */
#include "Tool/OpenFileFailAlert.h"

#include "Platform/Foundation/Localization.h"
#include "Platform/UI/AlertController.h"

void showOpenFileFailAlert(kit::ViewController* presenter, const QString& message)
{
    auto* alert = new kit::AlertController(kit::localizedString(QStringLiteral("code_tip"), QStringLiteral("提示")),
                                           message, kit::AlertController::Style::Alert);
    alert->addAction(kit::AlertAction(kit::localizedString(QStringLiteral("code_ok"), QStringLiteral("确定")),
                                      kit::AlertAction::Style::Default));
    presenter->present(alert, true);
}
