/*
 * Shows the content of a NavigationItem as left widgets, a middle title and right widgets. show
 * stores the item, the fallback title and the back action, then calls rebuild, which runs again
 * whenever the item emits changed. rebuild replaces the item widgets, chooses between title view
 * and label, and finishes with layOut; a resize of the bar or the title view needs layOut alone.
 * Title views and custom views are borrowed, so m_borrowed keeps track of them until the
 * destructor gives them back.
 */
#include "NavigationBar.h"
#include <QEvent>
#include <QLabel>
#include <QPainter>
#include "BarItemButton.h"
#include "NavigationItem.h"
#include "Toolbar.h"
#include "Platform/Foundation/Localization.h"

namespace kit {

NavigationBar::NavigationBar(QWidget* parent)
    : QWidget(parent), m_backItem(new BarButtonItem(QString(), BarButtonItem::Style::Plain, {}, this)),
      m_title(new QLabel(this))
{
    // Looks up m_onBack when triggered, so show can change the action without making a new back
    // item.
    m_backItem->setAction([this](BarButtonItem*) {
        if (m_onBack)
            m_onBack();
    });
    QFont f = m_title->font();
    f.setBold(true);
    m_title->setFont(f);
    m_title->setAlignment(Qt::AlignCenter);
    resize(320, height);
}

NavigationBar::~NavigationBar()
{
    // Must happen here: the QWidget destructor, which runs next, deletes whatever children the bar
    // still has.
    giveBack(m_borrowed, this);
}

void NavigationBar::setBarStyle(BarStyle style)
{
    m_barStyle = style;
    QPalette p = m_title->palette();
    p.setColor(QPalette::WindowText, style == BarStyle::Black ? Qt::white : Qt::black);
    m_title->setPalette(p);
    update();
}

void NavigationBar::setBarTintColor(const std::optional<Color>& color)
{
    m_barTint = color;
    update();
}

void NavigationBar::setTintColor(const std::optional<Color>& color)
{
    // An invalid QVariant removes the dynamic property. Setting a property does not repaint the
    // children, so they are updated explicitly.
    setProperty("kitTintColor", color ? QVariant(color->toQColor()) : QVariant());
    for (QWidget* child : findChildren<QWidget*>())
        child->update();
}

void NavigationBar::show(NavigationItem* item, const QString& title, const std::optional<QString>& backTitle,
                         std::function<void()> onBack)
{
    // Stops the previous item from rebuilding this bar, and keeps the connection single when the
    // same item is shown again.
    if (m_item)
        disconnect(m_item, nullptr, this, nullptr);
    m_item = item;
    m_fallbackTitle = title;
    m_backTitle = backTitle;
    m_onBack = std::move(onBack);
    if (item)
        connect(item, &NavigationItem::changed, this, &NavigationBar::rebuild);
    rebuild();
}

QWidget* NavigationBar::backButton() const
{
    return m_leftItems.contains(m_backItem) ? m_backItem->view() : nullptr;
}

QString NavigationBar::titleText() const
{
    return m_title->text();
}

void NavigationBar::rebuild()
{
    // Needs the item lists that belong to the current widgets, so it comes before they are
    // replaced.
    discardItemWidgets(m_leftItems, m_left);
    discardItemWidgets(m_rightItems, m_right);
    // A title view that has since moved to another parent is left alone; only one still in this
    // bar and no longer wanted is hidden.
    if (m_titleView && m_titleView->parentWidget() == this && (!m_item || m_item->titleView() != m_titleView))
        m_titleView->hide();

    m_leftItems = m_item ? m_item->leftBarButtonItems() : QList<BarButtonItem*>{};
    if (m_leftItems.isEmpty() && m_backTitle) {
        // A back item without a title still reads "Back", as desktop back buttons do: a lone chevron
        // is too small to see or hit.
        const QString backText = m_backTitle->isEmpty() ? localizedString("nav_back", "返回") : *m_backTitle;
        m_backItem->setTitle(QStringLiteral("‹ ") + backText);
        m_leftItems = {m_backItem};
    }
    m_rightItems = m_item ? m_item->rightBarButtonItems() : QList<BarButtonItem*>{};
    for (BarButtonItem* item : std::as_const(m_leftItems))
        m_left.append(makeBarItemWidget(item, this));
    for (BarButtonItem* item : std::as_const(m_rightItems))
        m_right.append(makeBarItemWidget(item, this));
    for (BarButtonItem* item : m_leftItems + m_rightItems) {
        if (item->customView() && !m_borrowed.contains(item->customView()))
            m_borrowed.append(item->customView());
    }

    m_borrowed.removeIf([](const QPointer<QWidget>& w) { return w.isNull(); }); // deleted by their items
    m_titleView = m_item ? m_item->titleView() : nullptr;
    if (m_titleView) {
        // The filter is installed only when the view is first borrowed, as rebuild may meet the
        // same view many times.
        if (!m_borrowed.contains(m_titleView)) {
            m_borrowed.append(m_titleView);
            m_titleView->installEventFilter(this); // a title view that sizes itself anew is centred anew
        }
        m_titleView->setParent(this);
        m_titleView->show();
        m_title->hide();
    } else {
        QString text = m_item && !m_item->title().isEmpty() ? m_item->title() : m_fallbackTitle;
        m_title->setText(text);
        m_title->show();
    }
    layOut();
}

void NavigationBar::resizeEvent(QResizeEvent*)
{
    layOut();
}

bool NavigationBar::eventFilter(QObject* watched, QEvent* event)
{
    // m_inLayout is set while layOut itself resizes the title view, which would otherwise call
    // layOut again from within.
    if (watched == m_titleView.data() && event->type() == QEvent::Resize && !m_inLayout)
        layOut();
    return QWidget::eventFilter(watched, event);
}

void NavigationBar::layOut()
{
    m_inLayout = true;
    QList<QWidget*> left;
    for (const QPointer<QWidget>& w : std::as_const(m_left)) {
        if (w)
            left.append(w.data());
    }
    // The class constant height hides the widget's method of that name, hence the qualified
    // QWidget::height().
    const int leftEnd = layOutBarItems(left, 8, width() / 2, QWidget::height());
    // The first right item is rightmost.
    QList<QWidget*> right;
    for (auto it = m_right.crbegin(); it != m_right.crend(); ++it) {
        if (*it)
            right.append(it->data());
    }
    int rightWidth = 0;
    for (QWidget* w : std::as_const(right))
        rightWidth += w->sizeHint().width() + 8;
    // rightWidth counts a gap of 8 after every widget, one too many, and the final + 8 cancels it.
    // In a bar 320 wide, widgets of 40 and 30 give 86 and a start of 234; they then end at 312, 8
    // from the edge.
    const int rightStart = width() - 8 - rightWidth + 8;
    layOutBarItems(right, rightStart, width() - 8, QWidget::height());

    QWidget* middle = m_titleView ? m_titleView.data() : m_title;
    QSize size = m_titleView ? m_titleView->size() : m_title->sizeHint();
    if (size.isEmpty())
        size = middle->sizeHint();
    // With leftEnd 80 and rightStart 234 in a width of 320, room is 148, the widest title that
    // stays centred. The limit below is the larger of this and the whole gap, 154, so a long title
    // may use the gap off centre; room, being at least 0, keeps the limit from going negative when
    // the sides overlap.
    const int room = std::max(0, std::min(width() / 2 - leftEnd, rightStart - width() / 2) * 2);
    size.setWidth(std::min(size.width(), std::max(room, rightStart - leftEnd)));
    size.setHeight(std::min(size.height(), QWidget::height()));
    QRect r(QPoint(), size);
    r.moveCenter(QPoint(width() / 2, QWidget::height() / 2));
    // Moves an off-centre title back into the gap: in the example above, a title 154 wide centred
    // at 160 would reach 237 and is pulled back to 234.
    if (r.left() < leftEnd)
        r.moveLeft(leftEnd);
    if (r.right() > rightStart)
        r.moveRight(rightStart);
    middle->setGeometry(r);
    m_inLayout = false;
}

void NavigationBar::setShadowHidden(bool hidden)
{
    m_shadowHidden = hidden;
    update();
}

void NavigationBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), barBackground(m_barStyle, m_barTint));
    if (m_shadowHidden)
        return;
    p.setPen(QColor(0, 0, 0, 50));
    p.drawLine(0, QWidget::height() - 1, width(), QWidget::height() - 1);
}

} // namespace kit
