/*
 * Builds the notices for file errors, all through makeFileErrorAlert, so they share title and
 * button. The two make functions return an alert that the caller still has to present;
 * showOpenFileFailAlert presents its own.
 */
#include "Util/OpenFileFailAlert.h"

#include "Platform/Foundation/Localization.h"
#include "Platform/UI/AlertController.h"

kit::AlertController* makeFileErrorAlert(const QString& message)
{
    auto* alert = new kit::AlertController(kit::localizedString(QStringLiteral("code_tip"), QStringLiteral("提示")),
                                           message, kit::AlertController::Style::Alert);
    alert->addAction(kit::AlertAction(kit::localizedString(QStringLiteral("code_ok"), QStringLiteral("确定")),
                                      kit::AlertAction::Style::Default));
    return alert;
}

kit::AlertController* makeSaveFailureAlert(const QString& reason)
{
    // The reason is appended untranslated after one space.
    return makeFileErrorAlert(kit::localizedString(QStringLiteral("code_save_fail"), QStringLiteral("文件保存失败："))
                              + QLatin1Char(' ') + reason);
}

void showOpenFileFailAlert(kit::ViewController* presenter, const QString& message)
{
    presenter->present(makeFileErrorAlert(message), true);
}
