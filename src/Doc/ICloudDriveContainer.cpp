#include "Doc/ICloudDriveContainer.h"

#include "Platform/Foundation/FileManager.h"

const std::optional<QUrl>& ICloudDriveContainer::location()
{
    // A function-local static is initialised exactly once, also under concurrent first use.
    static const std::optional<QUrl> value = []() -> std::optional<QUrl> {
        const auto container = kit::FileManager::ubiquityContainerPath();
        if (!container)
            return std::nullopt;
        return QUrl::fromLocalFile(*container + QStringLiteral("/Documents"));
    }();
    return value;
}
