#pragma once
#include "Platform/CodeView/CodeView.h"
#include "Platform/UI/TableViewController.h"

// The theme chooser: one tall row per colour theme, each showing a short Python sample in a code view
// coloured by that theme on its own background; the current theme has a checkmark. A tap makes the
// theme current and goes back.
class PyThemeView : public kit::TableViewController, public kit::CodeViewDelegate {
    Q_OBJECT
public:
    explicit PyThemeView(kit::TableView::Style style = kit::TableView::Style::Plain, QObject* parent = nullptr);

    // What every row shows after its first line "''' <name>".
    static const QString sampleProgram;

    int numberOfRows(kit::TableView* table, int section) override;
    kit::TableViewCell* cellForRow(kit::TableView* table, const kit::IndexPath& row) override;
    int heightForRow(kit::TableView* table, const kit::IndexPath& row) override;
    int heightForHeader(kit::TableView* table, int section) override;
    int heightForFooter(kit::TableView* table, int section) override;
    void didSelectRow(kit::TableView* table, const kit::IndexPath& row) override;

    std::unique_ptr<kit::Lexer> lexerForSource(const QString& source) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
};
