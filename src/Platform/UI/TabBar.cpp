/*
 * Builds one checkable button per tab item, spreads the buttons over the bar's width and paints
 * the strip behind them. A click does not select a tab by itself: the bar restores the check marks
 * from its stored index and emits tabClicked(), and a listener then calls setSelectedIndex().
 * Setting the items rebuilds the buttons, while a change inside an item just repaints its button.
 */
#include "TabBar.h"
#include <QAbstractButton>
#include <QPainter>
#include "TabBarItem.h"
#include "Window.h"

namespace kit {

namespace {

class TabButton : public QAbstractButton {
public:
    TabButton(TabBarItem* item, QWidget* parent) : QAbstractButton(parent), m_item(item)
    {
        setCheckable(true);
        setFocusPolicy(Qt::NoFocus);
        setCursor(Qt::PointingHandCursor);
        if (item)
            connect(item, &TabBarItem::changed, this, qOverload<>(&QWidget::update));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!m_item)
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor color = isChecked() ? Window::tintFor(this) : QColor(142, 142, 147);
        const QRectF icon((width() - 28) / 2.0, 4, 28, 28);
        if (std::optional<Image> image = m_item->image())
            image->tinted(color).draw(p, icon);
        QFont f = font();
        // Never below 7 points, which also covers a font sized in pixels, whose pointSizeF() is
        // -1.
        f.setPointSizeF(std::max(7.0, f.pointSizeF() * 0.8));
        p.setFont(f);
        p.setPen(color);
        p.drawText(QRectF(0, 33, width(), height() - 33), Qt::AlignHCenter | Qt::AlignTop, m_item->title());
    }

private:
    // Becomes null when the item is deleted, and the button then paints nothing.
    QPointer<TabBarItem> m_item;
};

} // namespace

TabBar::TabBar(QWidget* parent) : QWidget(parent)
{
    resize(320, height);
}

void TabBar::setItems(const QList<TabBarItem*>& items)
{
    qDeleteAll(m_buttons);
    m_buttons.clear();
    m_items.clear();
    for (int i = 0; i < items.size(); ++i) {
        m_items.append(items[i]);
        auto* button = new TabButton(items[i], this);
        button->setToolTip(items[i] ? items[i]->title() : QString());
        connect(button, &QAbstractButton::clicked, this, [this, i] {
            setSelectedIndex(m_selected); // a click must not leave the button's own check state behind
            emit tabClicked(i);
        });
        button->show();
        m_buttons.append(button);
    }
    // A selection beyond the end of the new list becomes -1, which leaves no tab checked.
    setSelectedIndex(m_selected < int(items.size()) ? m_selected : -1);
    // The bar's own size has not changed, so no resize event would come to place the new buttons.
    resizeEvent(nullptr);
}

QList<TabBarItem*> TabBar::items() const
{
    QList<TabBarItem*> list;
    for (const QPointer<TabBarItem>& item : m_items)
        list.append(item.data());
    return list;
}

void TabBar::setSelectedIndex(int index)
{
    m_selected = index;
    for (int i = 0; i < m_buttons.size(); ++i)
        m_buttons[i]->setChecked(i == index);
}

QAbstractButton* TabBar::buttonAt(int index) const
{
    // An index out of range gives null.
    return m_buttons.value(index);
}

void TabBar::resizeEvent(QResizeEvent*)
{
    if (m_buttons.isEmpty())
        return;
    const int n = int(m_buttons.size());
    for (int i = 0; i < n; ++i) {
        // Both edges come from the full width, so rounding leaves no gap: 320 over 3 tabs gives
        // edges 0, 106, 213 and 320.
        const int x0 = width() * i / n;
        const int x1 = width() * (i + 1) / n;
        // Qualified because the constant TabBar::height hides the widget's height().
        m_buttons[i]->setGeometry(x0, 0, x1 - x0, QWidget::height());
    }
}

void TabBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(247, 247, 247));
    p.setPen(QColor(0, 0, 0, 50));
    p.drawLine(0, 0, width(), 0);
}

} // namespace kit
