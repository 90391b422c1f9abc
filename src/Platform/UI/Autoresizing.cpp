#include "Autoresizing.h"
#include <QResizeEvent>
#include <QWidget>
#include <algorithm>

namespace kit {

namespace {

// Lives as the view's child and watches the parent's resizes. The distances to the right and bottom
// edges are taken when it starts, as a parent that is not on screen yet reports no earlier size.
class FlexibleSize : public QObject {
public:
    explicit FlexibleSize(QWidget* view) : QObject(view), m_view(view)
    {
        QWidget* parent = view->parentWidget();
        m_right = parent->width() - view->geometry().right() - 1;
        m_bottom = parent->height() - view->geometry().bottom() - 1;
        parent->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_view->parentWidget() && event->type() == QEvent::Resize) {
            const QSize parent = static_cast<QResizeEvent*>(event)->size();
            m_view->resize(std::max(0, parent.width() - m_view->x() - m_right),
                           std::max(0, parent.height() - m_view->y() - m_bottom));
        }
        return false;
    }

private:
    QWidget* m_view;
    int m_right;
    int m_bottom;
};

} // namespace

void setFlexibleSize(QWidget* view)
{
    if (view->parentWidget())
        new FlexibleSize(view);
}

} // namespace kit
