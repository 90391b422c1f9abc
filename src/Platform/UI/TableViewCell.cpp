/*
 * Builds a table row from child widgets and places them by hand, without a Qt layout. Changes to
 * the accessory, the labels or the image end in setNeedsLayout, which posts a request that event()
 * answers by calling layoutSubviews; a resize lays out at once. Layout works inwards from the
 * trailing edge: the accessory, then the content view in what is left, then the image and labels
 * inside it. Selection, highlight and background change only the fill, so they repaint without a
 * layout.
 */
#include "TableViewCell.h"
#include <QCoreApplication>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include "Window.h"

namespace kit {

namespace {
constexpr int margin = 15;
constexpr int markWidth = 14;
const QColor selectedBackground(209, 209, 214);
const QColor chevronColor(199, 199, 204);
} // namespace

// Draws the disclosure indicator (a grey chevron) or the checkmark (in the window's tint).
class TableViewCell::AccessoryMark : public QWidget {
public:
    explicit AccessoryMark(QWidget* parent) : QWidget(parent)
    {
        // A press on the mark falls through to what lies under it, so the mark does not swallow
        // clicks on the row.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    AccessoryType type = AccessoryType::None;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QPointF c = QRectF(rect()).center();
        QPainterPath path;
        if (type == AccessoryType::DisclosureIndicator) {
            p.setPen(QPen(chevronColor, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            path.moveTo(c + QPointF(-3, -6));
            path.lineTo(c + QPointF(3, 0));
            path.lineTo(c + QPointF(-3, 6));
        } else if (type == AccessoryType::Checkmark) {
            p.setPen(QPen(Window::tintFor(this), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            path.moveTo(c + QPointF(-6, 0));
            path.lineTo(c + QPointF(-2, 5));
            path.lineTo(c + QPointF(6, -6));
        }
        p.drawPath(path);
    }
};

TableViewCell::TableViewCell(Style style, const QString& reuseIdentifier, QWidget* parent)
    : QWidget(parent), m_style(style), m_reuseIdentifier(reuseIdentifier)
{
    m_content = new QWidget(this);
    // A child's layout request is posted to its direct parent, the content view, so the cell has
    // to filter that view's events to learn of it.
    m_content->installEventFilter(this);
    m_imageView = new ImageView(m_content);
    m_textLabel = new Label(m_content);
    QFont textFont = font();
    textFont.setPointSizeF(17);
    m_textLabel->QLabel::setFont(textFont);
    // In the Default style m_detailLabel stays null; layoutSubviews touches it only in the other
    // two styles.
    if (style != Style::Default) {
        m_detailLabel = new Label(m_content);
        QFont detailFont = font();
        detailFont.setPointSizeF(style == Style::Subtitle ? 12 : 17);
        m_detailLabel->QLabel::setFont(detailFont);
        m_detailLabel->setTextColor(style == Style::Value1 ? Color::srgb(142 / 255.0, 142 / 255.0, 147 / 255.0)
                                                           : Color::black());
        if (style == Style::Value1)
            m_detailLabel->setTextAlignment(Qt::AlignRight);
    }
    m_mark = new AccessoryMark(this);
    m_mark->hide();
    resize(320, 44);
}

void TableViewCell::setAccessoryType(AccessoryType type)
{
    m_accessoryType = type;
    refreshAccessory();
}

QWidget* TableViewCell::accessoryView() const
{
    // A view that was moved into another cell since is no longer this cell's.
    return m_accessoryView && m_accessoryView->parentWidget() == this ? m_accessoryView.data() : nullptr;
}

void TableViewCell::setAccessoryView(QWidget* view)
{
    // accessoryView() is null for a view that has since moved to another cell, so this cell does
    // not delete what it no longer holds. Setting the same view again keeps it. The deletion waits
    // for the event loop, so the old view may be replaced from one of its own signals.
    if (QWidget* old = accessoryView(); old && old != view)
        old->deleteLater();
    m_accessoryView = view;
    if (view) {
        // A widget is hidden when it gets a new parent, hence the show() after it.
        view->setParent(this);
        view->show();
    }
    refreshAccessory();
}

void TableViewCell::refreshAccessory()
{
    m_mark->type = m_accessoryType;
    // A caller's view wins over the accessory type. The type is still kept, so the mark comes back
    // when the view is removed.
    m_mark->setVisible(!accessoryView() && m_accessoryType != AccessoryType::None);
    m_mark->update();
    setNeedsLayout();
}

void TableViewCell::setSelectionStyle(SelectionStyle style)
{
    m_selectionStyle = style;
    update();
}

void TableViewCell::setSelected(bool selected, bool /*animated*/)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    update();
}

void TableViewCell::setHighlighted(bool highlighted)
{
    if (m_highlighted == highlighted)
        return;
    m_highlighted = highlighted;
    update();
}

void TableViewCell::setBackgroundColor(const Color& color)
{
    m_background = color;
    update();
}

void TableViewCell::setNeedsLayout()
{
    // Several changes in a row share one pending request and so cost one layout.
    if (m_layoutPosted)
        return;
    m_layoutPosted = true;
    QCoreApplication::postEvent(this, new QEvent(QEvent::LayoutRequest));
}

bool TableViewCell::event(QEvent* event)
{
    if (event->type() == QEvent::LayoutRequest) {
        // Cleared before the layout runs, so that a change made during it can post a new request
        // instead of being dropped.
        m_layoutPosted = false;
        layoutSubviews();
        return true;
    }
    return QWidget::event(event);
}

void TableViewCell::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutSubviews();
}

void TableViewCell::layoutSubviews()
{
    const int w = width();
    const int h = height();

    // The accessory at the trailing edge; the content view takes the rest.
    int contentRight = w;
    if (QWidget* accessory = accessoryView()) {
        QSize size = accessory->sizeHint().isValid() ? accessory->sizeHint() : accessory->size();
        // A view may take at most half the width and the full height. In a 320 by 44 cell a 200 by
        // 60 view becomes 160 by 44 at x 145, and the content view ends at 141.
        size = size.boundedTo(QSize(w / 2, h));
        accessory->setGeometry(w - margin - size.width(), (h - size.height()) / 2, size.width(), size.height());
        contentRight = accessory->x() - 4;
    } else if (m_accessoryType != AccessoryType::None) {
        // With a width of 320 the mark starts at 320 - 15 - 14 = 291 and the content view is 287
        // wide.
        m_mark->setGeometry(w - margin - markWidth, 0, markWidth, h);
        contentRight = m_mark->x() - 4;
    }
    m_content->setGeometry(0, 0, std::max(0, contentRight), h);

    const int cw = m_content->width();
    int x = margin;
    if (m_imageView->image()) {
        QSize size = m_imageView->sizeHint().boundedTo(QSize(h - 4, h - 4));
        m_imageView->setGeometry(margin, (h - size.height()) / 2, size.width(), size.height());
        m_imageView->show();
        // QRect::right() is the last pixel inside, hence the 1: an image 40 wide spans 15 to 54,
        // and the labels start at 70.
        x = m_imageView->geometry().right() + 1 + margin;
    } else {
        m_imageView->hide();
    }
    // The gap beside an accessory is already outside the content view, so only 4 more is left
    // there. Without an image, a 320 wide cell gives its labels 290, or 268 with a mark.
    const int labelsWidth = std::max(0, cw - x - (accessoryView() || m_accessoryType != AccessoryType::None ? 4 : margin));

    switch (m_style) {
    case Style::Default:
        m_textLabel->setGeometry(x, 0, labelsWidth, h);
        break;
    case Style::Subtitle: {
        const int textHeight = m_textLabel->sizeHint().height();
        const int detailHeight = m_detailLabel->hasHeightForWidth() ? m_detailLabel->heightForWidth(labelsWidth)
                                                                   : m_detailLabel->sizeHint().height();
        // The two labels are centred as one block; an empty detail text counts for nothing, which
        // centres the text label alone. In a height of 44, texts of 20 and 15 start at 4 and 24. A
        // detail text of 40 caps the block at 44, so it starts at 20 and is cut to 24.
        const int blockHeight = std::min(h, textHeight + (m_detailLabel->text().isEmpty() ? 0 : detailHeight));
        const int top = (h - blockHeight) / 2;
        m_textLabel->setGeometry(x, top, labelsWidth, textHeight);
        m_detailLabel->setGeometry(x, top + textHeight, labelsWidth, std::max(0, std::min(detailHeight, h - top - textHeight)));
        break;
    }
    case Style::Value1: {
        // The detail label gets its width first and the text label takes the rest, less a gap of
        // 8. Of 290, a detail of 60 leaves 222.
        const int detailWidth = std::min(labelsWidth, m_detailLabel->sizeHint().width());
        m_detailLabel->setGeometry(x + labelsWidth - detailWidth, 0, detailWidth, h);
        m_textLabel->setGeometry(x, 0, std::max(0, labelsWidth - detailWidth - 8), h);
        break;
    }
    }
}

bool TableViewCell::eventFilter(QObject* watched, QEvent* event)
{
    // A label or image that changes asks its parent, the content view, for a new layout.
    if (watched == m_content && event->type() == QEvent::LayoutRequest)
        setNeedsLayout();
    // The request is only observed here; the content view still receives it.
    return QWidget::eventFilter(watched, event);
}

QColor TableViewCell::fillColor() const
{
    // SelectionStyle::None hides the selection but leaves the flags as they are, so isSelected()
    // still tells the truth.
    const bool marked = (m_selected || m_highlighted) && m_selectionStyle != SelectionStyle::None;
    return marked ? selectedBackground : m_background.toQColor();
}

void TableViewCell::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), fillColor());
}

} // namespace kit
