#pragma once
#include "Platform/UI/Label.h"
#include "Platform/UI/Stepper.h"
#include "Platform/UI/TableViewController.h"
#include <QPointer>
#include <QStringList>

// The editor's and the console's font sizes (steppers from 8 to 32, stored at once) and the editor's
// font (a tap stores it and goes back). Each font row is drawn in its own font where it is installed.
class PyFontsView : public kit::TableViewController {
    Q_OBJECT
public:
    explicit PyFontsView(kit::TableView::Style style = kit::TableView::Style::Plain, QObject* parent = nullptr);

    // The names shown, and the names stored under "fontName", row by row.
    static const QStringList fontsName;
    static const QStringList fontsFamily;

    kit::Stepper* fontSizeStepper() const { return m_fontSizeStepper; }
    kit::Stepper* fontSizeStepper2() const { return m_fontSizeStepper2; }

    int numberOfSections(kit::TableView* table) override;
    int numberOfRows(kit::TableView* table, int section) override;
    kit::TableViewCell* cellForRow(kit::TableView* table, const kit::IndexPath& row) override;
    int heightForRow(kit::TableView* table, const kit::IndexPath& row) override;
    void didSelectRow(kit::TableView* table, const kit::IndexPath& row) override;

    // The steppers' actions: store the editor size under "fontSize", the console size under "fontSize2".
    void changeFontSize(kit::Stepper* sender);
    void changeFontSize2(kit::Stepper* sender);

protected:
    void viewDidLoad() override;

private:
    kit::Stepper* makeSizeStepper(qint64 size, void (PyFontsView::*action)(kit::Stepper*));
    void showSize(kit::TableViewCell* cell, const QString& text, qint64 size, kit::Stepper* stepper,
                  QPointer<kit::Label>& label);
    void storeSize(kit::Stepper* sender, const QString& key, qint64 (*readBack)(), kit::Label* label);

    QPointer<kit::Stepper> m_fontSizeStepper;
    QPointer<kit::Label> m_fontSizeLabel;
    QPointer<kit::Stepper> m_fontSizeStepper2;
    QPointer<kit::Label> m_fontSizeLabel2;
};
