/*
 * Turns bar items into widgets and sets them out in a row. makeBarItemWidget() picks the widget,
 * layOutBarItems() places it, and discardItemWidgets() or giveBack() takes it away. Custom views
 * are borrowed from their items, so discardItemWidgets() needs the items the widgets were made
 * from, to tell those views from the buttons and spacers it deletes.
 */
#include "BarItemButton.h"
#include <QPainter>
#include "Window.h"

namespace kit {

namespace {
constexpr int barItemSpacing = 8;
constexpr int imageSide = 24;
} // namespace

BarItemButton::BarItemButton(BarButtonItem* item, QWidget* parent) : QAbstractButton(parent), m_item(item)
{
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setToolTip(item->title());
    setEnabled(item->isEnabled());
    connect(this, &QAbstractButton::clicked, item, &BarButtonItem::trigger);
    connect(item, &BarButtonItem::changed, this, [this] {
        if (m_item)
            setEnabled(m_item->isEnabled());
        updateGeometry();
        update();
    });
}

QSize BarItemButton::sizeHint() const
{
    // The item may be destroyed before its button; the button then asks for no size and paints
    // nothing.
    if (!m_item)
        return {};
    if (m_item->image())
        return {imageSide + 12, 44};
    QFont f = font();
    f.setBold(m_item->style() == BarButtonItem::Style::Done);
    // Measured in the weight that paintEvent() draws. An advance of 10 gives max(22, 30) = 30, one
    // of 50 gives 62, and an empty title 12.
    return {std::max(QFontMetrics(f).horizontalAdvance(m_item->title()) + 12, m_item->title().isEmpty() ? 0 : 30), 44};
}

void BarItemButton::paintEvent(QPaintEvent*)
{
    if (!m_item)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor tint = Window::tintFor(this);
    if (isDown())
        tint.setAlphaF(0.4);
    if (!isEnabled())
        tint = QColor(160, 160, 160);
    if (std::optional<Image> image = m_item->image()) {
        QSizeF size = image->size();
        // An image without a size, or taller than 24, is fitted into a 24 by 24 box: 48 by 96
        // becomes 12 by 24.
        if (size.isEmpty() || size.height() > imageSide)
            size.scale(imageSide, imageSide, Qt::KeepAspectRatio);
        QRectF target(QPointF(), size);
        target.moveCenter(QRectF(rect()).center());
        image->tinted(tint).draw(p, target);
        return;
    }
    QFont f = font();
    f.setBold(m_item->style() == BarButtonItem::Style::Done);
    p.setFont(f);
    p.setPen(tint);
    p.drawText(rect(), Qt::AlignCenter, m_item->title());
}

QWidget* makeBarItemWidget(BarButtonItem* item, QWidget* bar)
{
    QWidget* widget;
    if (item->customView()) {
        widget = item->customView();
        widget->setParent(bar);
    } else if (item->isFlexibleSpace()) {
        widget = new QWidget(bar);
        widget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    } else {
        widget = new BarItemButton(item, bar);
    }
    item->setView(widget);
    // setParent() hides a custom view, and a child added to a visible bar stays hidden until
    // shown.
    widget->show();
    return widget;
}

void discardItemWidgets(const QList<BarButtonItem*>& items, QList<QPointer<QWidget>>& widgets)
{
    for (const QPointer<QWidget>& w : widgets) {
        if (!w)
            continue;
        bool custom = false;
        for (BarButtonItem* item : items)
            custom = custom || (item && item->customView() == w.data());
        w->hide();
        // Deferred because a bar may be rebuilt from within the click of one of these buttons.
        if (!custom)
            w->deleteLater();
    }
    widgets.clear();
}

void giveBack(const QList<QPointer<QWidget>>& borrowed, QWidget* bar)
{
    for (const QPointer<QWidget>& w : borrowed) {
        // A view that another bar has taken since then has a different parent and stays there.
        if (w && w->parentWidget() == bar) {
            w->hide();
            w->setParent(nullptr);
        }
    }
}

int layOutBarItems(const QList<QWidget*>& widgets, int left, int right, int height)
{
    int fixed = 0;
    int expanding = 0;
    for (QWidget* w : widgets) {
        if (w->sizePolicy().horizontalPolicy() == QSizePolicy::Expanding)
            ++expanding;
        else
            fixed += w->width() > 0 && !qobject_cast<BarItemButton*>(w) ? w->width() : w->sizeHint().width();
    }
    const int spacing = widgets.isEmpty() ? 0 : barItemSpacing * int(widgets.size() - 1);
    // From 0 to 300 with two 36-wide buttons around one spacer, the spacer gets 300 - 72 - 16 =
    // 212. When the fixed widgets alone overflow, the share is 0 and the row runs past `right`.
    const int share = expanding ? std::max(0, (right - left - fixed - spacing) / expanding) : 0;
    int x = left;
    for (QWidget* w : widgets) {
        // Must choose widths as the first loop did, or the shares would not add up. Buttons follow
        // their hint, so a new title takes effect; other widgets keep a width they already have.
        int width = w->sizePolicy().horizontalPolicy() == QSizePolicy::Expanding ? share
                    : (w->width() > 0 && !qobject_cast<BarItemButton*>(w) ? w->width() : w->sizeHint().width());
        int h = qobject_cast<BarItemButton*>(w) ? height : std::min(height - 8, std::max(w->sizeHint().height(), 28));
        w->setGeometry(x, (height - h) / 2, width, h);
        x += width + barItemSpacing;
    }
    return x;
}

} // namespace kit
