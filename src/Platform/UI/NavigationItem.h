#pragma once
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>
#include "BarButtonItem.h"

namespace kit {

// What a navigation bar shows for one screen: a title (the screen's title unless set), or a title
// view in its place; items on the left (in place of the back button) and on the right (the first
// item rightmost); and the back item that screens pushed over this one show. The item adopts bar
// button items that have no parent and owns its title view; bars only borrow them while they show
// the item.
class NavigationItem : public QObject {
    Q_OBJECT
public:
    explicit NavigationItem(QObject* parent = nullptr) : QObject(parent) {}
    ~NavigationItem() override;

    QString title() const { return m_title; }
    void setTitle(const QString& title);
    QWidget* titleView() const { return m_titleView; }
    // Takes `view` (none for the title text) and deletes the view it replaces.
    void setTitleView(QWidget* view);

    QList<BarButtonItem*> leftBarButtonItems() const { return m_left; }
    BarButtonItem* leftBarButtonItem() const { return m_left.value(0); }
    void setLeftBarButtonItem(BarButtonItem* item);
    void setLeftBarButtonItems(const QList<BarButtonItem*>& items);
    QList<BarButtonItem*> rightBarButtonItems() const { return m_right; }
    BarButtonItem* rightBarButtonItem() const { return m_right.value(0); }
    void setRightBarButtonItem(BarButtonItem* item);
    void setRightBarButtonItems(const QList<BarButtonItem*>& items);
    BarButtonItem* backBarButtonItem() const { return m_back; }
    void setBackBarButtonItem(BarButtonItem* item);

signals:
    void changed();

private:
    void adopt(QObject* object);
    QString m_title;
    QPointer<QWidget> m_titleView;
    QList<BarButtonItem*> m_left;
    QList<BarButtonItem*> m_right;
    BarButtonItem* m_back = nullptr;
    QSet<QObject*> m_watched;
};

} // namespace kit
