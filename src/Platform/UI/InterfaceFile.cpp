/*
 * Turns a JSON description into widgets: load finds and reads the bundle resource, fromJson walks
 * its "objects" array, makeView builds each toolbar and makeItem the items in it. An entry of an
 * unknown class is skipped rather than reported, so the caller just gets a shorter list.
 */
#include "InterfaceFile.h"
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include "BarButtonItem.h"
#include "Platform/Foundation/Bundle.h"
#include "TextField.h"
#include "Toolbar.h"

namespace kit {

namespace {

BarButtonItem* makeItem(const QJsonObject& description, QObject* owner)
{
    const QString className = description.value("class").toString();
    if (className == "TextField") {
        auto* field = new TextField;
        field->setPlaceholder(description.value("placeholder").toString());
        return new BarButtonItem(field, owner);
    }
    if (className == "FlexibleSpace")
        return BarButtonItem::flexibleSpace(owner);
    if (className == "BarButtonItem")
        return new BarButtonItem(description.value("title").toString(), BarButtonItem::Style::Plain, {}, owner);
    return nullptr;
}

QWidget* makeView(const QJsonObject& description)
{
    if (description.value("class").toString() != "Toolbar")
        return nullptr;
    // The toolbar is made before its items because each of them takes it as owner.
    auto* toolbar = new Toolbar;
    QList<BarButtonItem*> items;
    for (const QJsonValue& item : description.value("items").toArray()) {
        // A null from makeItem marks an unknown class; the remaining items keep their order.
        if (BarButtonItem* made = makeItem(item.toObject(), toolbar))
            items.append(made);
    }
    toolbar->setItems(items);
    return toolbar;
}

} // namespace

QList<QWidget*> InterfaceFile::load(const QString& name)
{
    std::optional<QString> path = Bundle::main().pathForResource(name, "view.json");
    if (!path)
        return {};
    QFile file(*path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return fromJson(file.readAll());
}

QList<QWidget*> InterfaceFile::fromJson(const QByteArray& json)
{
    // Malformed JSON parses to a null document, whose object has no "objects" entry, so the loop
    // does not run and the result is empty.
    const QJsonDocument document = QJsonDocument::fromJson(json);
    QList<QWidget*> views;
    for (const QJsonValue& object : document.object().value("objects").toArray()) {
        if (QWidget* view = makeView(object.toObject()))
            views.append(view);
    }
    return views;
}

} // namespace kit
