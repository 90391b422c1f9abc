#pragma once
#include "Platform/UI/Label.h"
#include "Platform/UI/MailComposer.h"
#include "Platform/UI/TableViewController.h"
#include <QPointer>

// The settings tab's root screen: the current theme, indentation and font at a glance (each row opens
// its chooser), feedback mail, the review page and the app's version.
class PySettingView : public kit::TableViewController, public kit::MailComposeDelegate {
    Q_OBJECT
public:
    explicit PySettingView(kit::TableView::Style style = kit::TableView::Style::Grouped, QObject* parent = nullptr);

    // Makes the class known to the main storyboard.
    static void registerClass();

    int numberOfSections(kit::TableView* table) override;
    int numberOfRows(kit::TableView* table, int section) override;
    kit::TableViewCell* cellForRow(kit::TableView* table, const kit::IndexPath& row) override;
    int heightForRow(kit::TableView* table, const kit::IndexPath& row) override;
    void didSelectRow(kit::TableView* table, const kit::IndexPath& row) override;

    void mailComposeDidFinish(kit::MailComposeViewController* composer, kit::MailComposeResult result,
                              const std::optional<QString>& error) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void refreshDetails();
    void sendFeedback();

    // The detail labels of the theme, indentation and font rows, while their cells are shown.
    QPointer<kit::Label> themeLabel;
    QPointer<kit::Label> identationLabel;
    QPointer<kit::Label> fontSizeLabel;
};
