#pragma once
#include <QList>
#include <QPointer>
#include <QWidget>

class QAbstractButton;

namespace kit {

class TabBarItem;

// The row of tabs at the bottom of a tab bar container (49 points high): each tab shows its item's
// icon above its title, the selected one in the tint colour.
class TabBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int height = 49;

    explicit TabBar(QWidget* parent = nullptr);

    void setItems(const QList<TabBarItem*>& items);
    QList<TabBarItem*> items() const;
    int selectedIndex() const { return m_selected; }
    void setSelectedIndex(int index);
    // The button of tab `index`, as a user clicks it.
    QAbstractButton* buttonAt(int index) const;

    QSize sizeHint() const override { return {320, height}; }

signals:
    void tabClicked(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QList<QPointer<TabBarItem>> m_items;
    QList<QAbstractButton*> m_buttons;
    int m_selected = -1;
};

} // namespace kit
