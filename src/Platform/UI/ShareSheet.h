#pragma once
#include <QFileDialog>
#include <QList>
#include <QPointer>
#include <QUrl>
#include "ViewController.h"

class QLabel;
class QPushButton;

namespace kit {

// Hands `item` to the desktop's default application, as the share sheet's open button does. Empty
// when an application took it; otherwise the text that tells the user none could open it.
QString openWithDefaultApplication(const QUrl& item);

// Offers a file to the rest of the desktop: copy its path to the clipboard, open it with the
// desktop's default application, or save a copy elsewhere (a file dialog asks where). Each finished
// choice closes the sheet; a failure is told in the sheet, which stays open. Present it as a popover
// (anchored on the button that asked) or full screen.
class ShareSheet : public ViewController {
    Q_OBJECT
public:
    explicit ShareSheet(const QList<QUrl>& items, QObject* parent = nullptr);

    QList<QUrl> items() const { return m_items; }

    // The sheet's buttons and its note, for tests that drive it as a user does.
    QPushButton* copyPathButton() const { return m_copyPath; }
    QPushButton* openButton() const { return m_open; }
    QPushButton* saveCopyButton() const { return m_saveCopy; }
    QPushButton* cancelButton() const { return m_cancel; }
    QLabel* noteLabel() const { return m_note; }
    // The save dialog while it is open.
    QFileDialog* saveDialog() const { return m_saveDialog; }

protected:
    void loadView() override;
    // Escape closes the sheet, as Cancel does.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString firstPath() const;
    void copyPath();
    void openItem();
    void askWhereToSave();
    void saveCopy(const QString& target);

    QList<QUrl> m_items;
    QPushButton* m_copyPath = nullptr;
    QPushButton* m_open = nullptr;
    QPushButton* m_saveCopy = nullptr;
    QPushButton* m_cancel = nullptr;
    QLabel* m_note = nullptr;
    QPointer<QFileDialog> m_saveDialog;
};

} // namespace kit
