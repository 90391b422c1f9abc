#pragma once
#include <QString>
#include <QUrl>
#include <QVariant>
#include <optional>

namespace kit {

// The app bundle: the folder that holds the running executable and, beside it, its resources.
class Bundle {
public:
    // The bundle of the running program; test programs point it elsewhere first with setMainBundlePath.
    static Bundle& main();
    // Makes `path` the main bundle from now on (tests and the test runner use the built bundle);
    // call it before other threads use the bundle.
    static void setMainBundlePath(const QString& path);

    QString bundlePath() const;
    QString resourcePath() const;          // the same folder as bundlePath
    QString privateFrameworksPath() const; // <bundle>/Frameworks
    QString builtInPlugInsPath() const;    // <bundle>/PlugIns (see PlugIns.h)

    // "<bundle>/name.type" (or "<bundle>/name" without a type) when it exists.
    std::optional<QString> pathForResource(const QString& name, const QString& type = {}) const;
    std::optional<QUrl> urlForResource(const QString& name, const QString& extension = {}) const;

    // A value of the bundle's info dictionary (its "Info.json"): a text, number, Boolean, list or
    // map; invalid when the key, the file or a readable dictionary is missing.
    QVariant objectForInfoDictionaryKey(const QString& key) const;

private:
    explicit Bundle(QString path) : m_path(std::move(path)) {}
    QString m_path;
};

} // namespace kit
