/*
 * Shortens known folder paths wherever they occur in a text. The replacements run one after
 * another, each on the result of the one before, so their order is part of the outcome.
 */
#include "Util/PathUtils.h"

#include "Extensions/StringExtensions.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/FileManager.h"
#include "Util/ICloudDriveContainer.h"

#include <QFileInfo>

QString PathUtils::filterPath(const QString& text)
{
    const QString bundlePath = kit::Bundle::main().bundlePath();
    QString result = replacingOccurrences(text, kit::FileManager::documentsPath(), QStringLiteral("Documents"));
    result = replacingOccurrences(result, QStringLiteral("/private文档"), QStringLiteral("文档"));
    result = replacingOccurrences(result, bundlePath, QStringLiteral("APP"));
    result = replacingOccurrences(result, QStringLiteral("/private") + QFileInfo(bundlePath).fileName(),
                                  QStringLiteral("APP"));
    // Without a container there is no path to look for, and the step is skipped.
    if (const auto& iCloud = ICloudDriveContainer::location())
        result = replacingOccurrences(result, iCloud->toLocalFile(), QStringLiteral("iCloud"));
    return result;
}
