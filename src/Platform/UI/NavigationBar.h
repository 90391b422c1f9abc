#pragma once
#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>
#include "BarButtonItem.h"
#include "BarStyle.h"
#include "Color.h"

class QLabel;

namespace kit {

class NavigationItem;

// The bar at the top of a navigation container (44 points high): the back button or the left
// items, the title or title view in the middle, the right items with the first one rightmost.
class NavigationBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int height = 44;

    explicit NavigationBar(QWidget* parent = nullptr);
    // Gives the title views and custom item views it showed back to their items.
    ~NavigationBar() override;

    BarStyle barStyle() const { return m_barStyle; }
    void setBarStyle(BarStyle style);
    std::optional<Color> barTintColor() const { return m_barTint; }
    void setBarTintColor(const std::optional<Color>& color);
    void setTintColor(const std::optional<Color>& color);
    // The thin line along the bar's bottom edge; an empty shadow image hides it.
    bool isShadowHidden() const { return m_shadowHidden; }
    void setShadowHidden(bool hidden);

    // Shows `item` (none for an empty bar) with `title` when the item has neither title nor title
    // view; `backTitle` gives a back button (an empty text shows the arrow alone) unless the item
    // has left items of its own, and `onBack` is what it does.
    void show(NavigationItem* item, const QString& title, const std::optional<QString>& backTitle,
              std::function<void()> onBack);
    // The back button while one is shown.
    QWidget* backButton() const;
    // The text shown as the title, when no title view replaces it.
    QString titleText() const;

    QSize sizeHint() const override { return {320, height}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuild();
    void layOut();

    QPointer<NavigationItem> m_item;
    QString m_fallbackTitle;
    std::optional<QString> m_backTitle;
    std::function<void()> m_onBack;
    BarButtonItem* m_backItem;
    QLabel* m_title;
    QPointer<QWidget> m_titleView;
    QList<BarButtonItem*> m_leftItems;
    QList<BarButtonItem*> m_rightItems;
    QList<QPointer<QWidget>> m_left;
    QList<QPointer<QWidget>> m_right;
    QList<QPointer<QWidget>> m_borrowed;
    BarStyle m_barStyle = BarStyle::Default;
    std::optional<Color> m_barTint;
    bool m_shadowHidden = false;
    bool m_inLayout = false;
};

} // namespace kit
