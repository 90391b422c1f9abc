/*
 * Turns a JSON description of screens into a tree of controllers. named() finds and reads the
 * bundle file and passes its bytes to fromJson(), which checks just the outline: valid JSON, an
 * object at the top, and an object of scenes. make() then builds one scene and calls itself for
 * the scenes that its tabs or navigation root refer to. Mistakes inside a scene therefore do not
 * stop the storyboard from loading and show up only when that scene is built.
 */
#include "Storyboard.h"
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include "Image.h"
#include "NavigationController.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/Localization.h"
#include "TabBarController.h"
#include "TabBarItem.h"
#include "ViewControllerFactory.h"

namespace kit {

std::optional<Storyboard> Storyboard::named(const QString& name)
{
    std::optional<QString> path = Bundle::main().pathForResource(name, "storyboard.json");
    if (!path)
        return std::nullopt;
    QFile file(*path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return fromJson(file.readAll());
}

std::optional<Storyboard> Storyboard::fromJson(const QByteArray& json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()
        || !document.object().value("scenes").isObject())
        return std::nullopt;
    return Storyboard(document.object());
}

ViewController* Storyboard::instantiateInitialViewController() const
{
    return instantiateViewController(m_root.value("initialScene").toString());
}

ViewController* Storyboard::instantiateViewController(const QString& identifier) const
{
    return make(identifier, 0);
}

ViewController* Storyboard::make(const QString& identifier, int depth) const
{
    const QJsonValue value = m_root.value("scenes").toObject().value(identifier);
    // The first scene has depth 0, so at most 17 levels are built. A navigation scene that names
    // itself as root gives 17 nested containers, the innermost with a null root.
    if (!value.isObject() || depth > 16) // a scene that contains itself would never end
        return nullptr;
    const QJsonObject scene = value.toObject();
    const QString className = scene.value("class").toString();

    ViewController* controller = nullptr;
    if (className == "TabBarController") {
        auto* tabs = new TabBarController;
        QList<ViewController*> children;
        // A tab whose scene cannot be made is left out, so later tabs move up and a tab's index
        // may differ from its place in the file.
        for (const QJsonValue& tab : scene.value("tabs").toArray()) {
            if (ViewController* child = make(tab.toString(), depth + 1))
                children.append(child);
        }
        tabs->setViewControllers(children);
        controller = tabs;
    } else if (className == "NavigationController") {
        // A missing root scene gives null, which is also the constructor's default.
        controller = new NavigationController(make(scene.value("root").toString(), depth + 1));
    } else {
        controller = ViewControllerFactory::create(className);
        if (!controller)
            controller = new ViewController;
    }
    // The JSON text serves as a localization key, with an empty default text.
    if (scene.contains("title"))
        controller->setTitle(localizedString(scene.value("title").toString(), {}));
    if (scene.contains("tabTitle") || scene.contains("tabImage")) {
        TabBarItem* item = controller->tabBarItem();
        item->setTitle(localizedString(scene.value("tabTitle").toString(), {}));
        // An image that cannot be found leaves the item's image untouched.
        if (std::optional<Image> image = Image::named(scene.value("tabImage").toString()))
            item->setImage(*image);
    }
    return controller;
}

} // namespace kit
