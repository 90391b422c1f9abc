#pragma once
#include <QUrl>
#include <optional>

// Where the user's iCloud documents folder lies: the ubiquity container with "Documents" appended, or
// none when no container was available. Computed once, on first use from any thread, and kept for the
// process. The folder itself need not exist.
class ICloudDriveContainer {
public:
    static const std::optional<QUrl>& location();
};
