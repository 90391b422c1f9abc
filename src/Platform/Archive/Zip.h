#pragma once
#include <QString>
#include <functional>
#include <optional>

namespace kit {

// Why an archive could not be unpacked, in words a person can read.
class ZipError {
public:
    explicit ZipError(QString description) : m_description(std::move(description)) {}
    const QString& localizedDescription() const { return m_description; }

private:
    QString m_description;
};

// The zip extractor.
class Zip {
public:
    // Unpacks the zip archive at `archivePath` into the folder `destination` (created when missing).
    // With `overwrite` off an existing file stays unchanged; with it on it is replaced. `password` opens
    // encrypted entries (empty: none). Nothing is ever written outside `destination`: an archive with an
    // entry that climbs out ("../x") is refused before anything is written, an absolute entry name
    // ("/etc/x") is unpacked inside the folder, and a symbolic link entry is made only when its target,
    // resolved against the folder as unpacked so far (earlier links included), lies inside the folder.
    // An archive whose files, by the sizes it declares, would not fit the free space of the destination's
    // file system is refused before anything is written. `progress`, when given, is called on the
    // unpacking thread with the share of the work done (0 to 1), at most once per whole percent.
    // Returns nothing on success, else the error.
    using Progress = std::function<void(double fraction)>;
    static std::optional<ZipError> unzipFile(const QString& archivePath, const QString& destination,
                                             bool overwrite, const QString& password = {},
                                             const Progress& progress = {});
};

} // namespace kit
