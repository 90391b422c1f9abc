/*
 * Paints a bar and lays out a row of widgets made from its items. Setting items discards the old
 * widgets, and rebuild makes and places new ones; a resize only places the existing ones again.
 * Custom views are remembered in m_borrowed across item changes, so that the destructor can hand
 * back those that belong elsewhere.
 */
#include "Toolbar.h"
#include <QPainter>
#include "BarItemButton.h"

namespace kit {

QColor barBackground(BarStyle style, const std::optional<Color>& tint)
{
    if (tint)
        return tint->toQColor();
    return style == BarStyle::Black ? QColor(28, 28, 30) : QColor(247, 247, 247);
}

Toolbar::Toolbar(QWidget* parent) : QWidget(parent)
{
    resize(320, height);
}

Toolbar::~Toolbar()
{
    // A view counts as owned only if a current item shows it and that item is a child of this
    // toolbar. This has to happen here, since QWidget's destructor deletes the children that
    // remain.
    QList<QPointer<QWidget>> foreign;
    for (const QPointer<QWidget>& w : std::as_const(m_borrowed)) {
        bool owned = false;
        for (BarButtonItem* item : std::as_const(m_items))
            owned = owned || (item->customView() == w.data() && item->parent() == this);
        if (!owned)
            foreign.append(w);
    }
    giveBack(foreign, this);
}

void Toolbar::setItems(const QList<BarButtonItem*>& items)
{
    for (BarButtonItem* item : items) {
        if (!item->parent())
            item->setParent(this);
    }
    // Comes before the assignment, as it needs the old items together with their widgets.
    discardItemWidgets(m_items, m_widgets);
    m_items = items;
    rebuild();
}

void Toolbar::rebuild()
{
    m_widgets.clear();
    for (BarButtonItem* item : std::as_const(m_items)) {
        m_widgets.append(makeBarItemWidget(item, this));
        if (item->customView() && !m_borrowed.contains(item->customView()))
            m_borrowed.append(item->customView());
    }
    QList<QWidget*> widgets;
    for (const QPointer<QWidget>& w : m_widgets)
        widgets.append(w.data());
    layOutBarItems(widgets, 8, width() - 8, height);
}

void Toolbar::setBarStyle(BarStyle style)
{
    m_barStyle = style;
    update();
}

void Toolbar::setBarTintColor(const std::optional<Color>& color)
{
    m_barTint = color;
    update();
}

void Toolbar::setTintColor(const std::optional<Color>& color)
{
    // An invalid QVariant removes the dynamic property instead of storing an empty colour.
    setProperty("kitTintColor", color ? QVariant(color->toQColor()) : QVariant());
    for (QWidget* child : findChildren<QWidget*>())
        child->update();
}

void Toolbar::resizeEvent(QResizeEvent*)
{
    QList<QWidget*> widgets;
    // A widget deleted elsewhere leaves a null pointer here and is skipped.
    for (const QPointer<QWidget>& w : m_widgets) {
        if (w)
            widgets.append(w.data());
    }
    // Qualified because the constant named height hides QWidget's method.
    layOutBarItems(widgets, 8, width() - 8, QWidget::height());
}

void Toolbar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), barBackground(m_barStyle, m_barTint));
    p.setPen(QColor(0, 0, 0, 50));
    p.drawLine(0, 0, width(), 0);
}

} // namespace kit
