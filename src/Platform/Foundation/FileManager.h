#pragma once
#include <QString>
#include <optional>

namespace kit {

// The app's own folders on this machine. The app home stands for the sandbox of a mobile app:
// $TIDEWELL_HOME, else $XDG_DATA_HOME/Tidewell, else ~/.local/share/Tidewell.
class FileManager {
public:
    static QString appHomePath();
    // <home>/Documents, created on first use.
    static QString documentsPath();
    // <home>/tmp/ with a trailing slash, created on first use; never the system's temporary folder.
    static QString temporaryPath();
    // $TIDEWELL_ICLOUD_CONTAINER when set and not empty; otherwise the container is not available.
    static std::optional<QString> ubiquityContainerPath();
};

} // namespace kit
