#pragma once
#include <QWidget>

class QLabel;
class QPushButton;

// Stands in the web preview for a file that the web view cannot show (an office document, a binary
// file): it says so, names the file with its size and offers to open it with the desktop's default
// application, as the share sheet does.
class NoPreviewPage : public QWidget {
    Q_OBJECT
public:
    NoPreviewPage(const QString& path, QWidget* parent = nullptr);

    QPushButton* openButton() const { return m_open; }
    // Tells why the file did not open; hidden until then.
    QLabel* noteLabel() const { return m_note; }

private:
    void openFile();

    QString m_path;
    QPushButton* m_open;
    QLabel* m_note;
};
