#pragma once
#include <QList>
#include "TabBar.h"
#include "ViewController.h"

namespace kit {

// Screens side by side behind a tab bar: the selected one's view fills the space above the bar.
// The bar hides while the selected tab is a navigation container holding a screen that hides the
// bottom bar when pushed.
class TabBarController : public ViewController {
    Q_OBJECT
public:
    explicit TabBarController(QObject* parent = nullptr);

    QList<ViewController*> viewControllers() const { return m_tabs; }
    void setViewControllers(const QList<ViewController*>& controllers);
    int selectedIndex() const { return m_selected; }
    void setSelectedIndex(int index);
    ViewController* selectedViewController() const { return m_tabs.value(m_selected); }

    TabBar* tabBar();

signals:
    void selectionChanged();

protected:
    void loadView() override;
    void layoutChildViews() override;
    QList<ViewController*> childrenForAppearance() const override;
    void childWillBeRemoved(ViewController* child) override;

private:
    void refreshBar();
    bool selectedHidesBar() const;

    QList<ViewController*> m_tabs;
    int m_selected = -1;
    TabBar* m_bar = nullptr;
};

} // namespace kit
