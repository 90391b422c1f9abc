#pragma once
#include <QAbstractButton>
#include <QPointer>
#include "BarButtonItem.h"

namespace kit {

// The widget that a navigation bar or toolbar shows for an image or title item: the image drawn in
// the bar's tint, or the title (bold for the Done style). A tap triggers the item.
class BarItemButton : public QAbstractButton {
    Q_OBJECT
public:
    BarItemButton(BarButtonItem* item, QWidget* parent);
    BarButtonItem* item() const { return m_item; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPointer<BarButtonItem> m_item;
};

// The widget that shows `item` in `bar`: its custom view, a button, or an empty spacer for a
// flexible space. The item learns which widget shows it.
QWidget* makeBarItemWidget(BarButtonItem* item, QWidget* bar);

// Takes away the widgets that showed `items`: custom views are hidden (their items keep them), the
// rest are deleted once control returns to the event loop.
void discardItemWidgets(const QList<BarButtonItem*>& items, QList<QPointer<QWidget>>& widgets);

// Hands the widgets that `bar` borrowed from items (custom views, title views) back, hidden and
// without a parent, so that they live on with their items when the bar goes.
void giveBack(const QList<QPointer<QWidget>>& borrowed, QWidget* bar);

// Places item widgets in a row from `left` to `right` (exclusive), centred in `height`; flexible
// spaces and custom views that ask to expand share what is left. Returns the x after the last one.
int layOutBarItems(const QList<QWidget*>& widgets, int left, int right, int height);

} // namespace kit
