#pragma once
#include <QObject>
#include <QString>
#include <optional>
#include "Image.h"

namespace kit {

// What the tab bar shows for one tab: a title and an icon.
class TabBarItem : public QObject {
    Q_OBJECT
public:
    explicit TabBarItem(QObject* parent = nullptr) : QObject(parent) {}

    QString title() const { return m_title; }
    void setTitle(const QString& title);
    std::optional<Image> image() const { return m_image; }
    void setImage(const Image& image);

signals:
    void changed();

private:
    QString m_title;
    std::optional<Image> m_image;
};

} // namespace kit
