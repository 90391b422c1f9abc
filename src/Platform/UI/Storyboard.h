#pragma once
#include <QJsonObject>
#include <QString>
#include <optional>

namespace kit {

class ViewController;

// Screens described by a bundle data file "<name>.storyboard.json":
//   {"initialScene": "id", "scenes": {"id": {...}, ...}}
// A scene has a "class": "TabBarController" (with "tabs", a list of scene ids),
// "NavigationController" (with "root", a scene id), or the name of a screen class registered with
// ViewControllerFactory; any scene may give a "title" and, as a tab, "tabTitle" and "tabImage" (an
// image name). A screen class that is not registered gives an empty screen with the scene's title.
class Storyboard {
public:
    // The storyboard of that name in the main bundle, or none when it is missing or unreadable.
    static std::optional<Storyboard> named(const QString& name);
    static std::optional<Storyboard> fromJson(const QByteArray& json);

    ViewController* instantiateInitialViewController() const;
    // A new screen made from the scene with that identifier, or none when there is no such scene.
    ViewController* instantiateViewController(const QString& identifier) const;

private:
    explicit Storyboard(QJsonObject root) : m_root(std::move(root)) {}
    ViewController* make(const QString& identifier, int depth) const;
    QJsonObject m_root;
};

} // namespace kit
