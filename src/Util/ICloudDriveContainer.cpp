#include "Util/ICloudDriveContainer.h"

#include "Platform/Foundation/FileManager.h"

const std::optional<QUrl>& ICloudDriveContainer::location()
{
    // A function-local static is initialised exactly once, also under concurrent first use. It is
    // never destroyed, since Python threads may read it while the process exits.
    static const auto* value = new std::optional<QUrl>([]() -> std::optional<QUrl> {
        const auto container = kit::FileManager::ubiquityContainerPath();
        if (!container)
            return std::nullopt;
        return QUrl::fromLocalFile(*container + QStringLiteral("/Documents"));
    }());
    return *value;
}
