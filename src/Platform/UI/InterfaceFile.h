#pragma once
#include <QList>
#include <QString>
#include <QWidget>

namespace kit {

// Views described by a bundle data file "<name>.view.json": {"objects": [view, ...]}, each view an
// object with a "class" of "Toolbar" (with "items"), and items of class "TextField" (with an
// optional "placeholder"), "FlexibleSpace" or "BarButtonItem" (with a "title"). Loading gives new
// top-level views, owned by the caller.
class InterfaceFile {
public:
    // The top-level views of the file, in order; empty when the file is missing or unreadable.
    static QList<QWidget*> load(const QString& name);
    static QList<QWidget*> fromJson(const QByteArray& json);
};

} // namespace kit
