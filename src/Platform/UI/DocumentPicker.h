#pragma once
#include <QList>
#include <QStringList>
#include <QUrl>
#include "ViewController.h"

class QFileDialog;

namespace kit {

class DocumentPickerViewController;

// Told what the user picked; the picker has closed itself by then.
class DocumentPickerDelegate {
public:
    virtual ~DocumentPickerDelegate() = default;
    virtual void documentPickerDidPickDocuments(DocumentPickerViewController* picker, const QList<QUrl>& urls) = 0;
    virtual void documentPickerWasCancelled(DocumentPickerViewController* /*picker*/) {}
};

// Lets the user pick files to import: a file dialog inside the presented screen, offering the files
// of the given document types ("public.image", "public.text", "public.item" ...). The picked files
// are handed over where they are, as file URLs; the delegate copies what it imports.
class DocumentPickerViewController : public ViewController {
    Q_OBJECT
public:
    enum class Mode { Import };

    DocumentPickerViewController(const QStringList& documentTypes, Mode mode = Mode::Import, QObject* parent = nullptr);

    QStringList documentTypes() const { return m_types; }
    bool allowsMultipleSelection() const { return m_multiple; }
    void setAllowsMultipleSelection(bool allows);
    // Not owned.
    void setDelegate(DocumentPickerDelegate* delegate) { m_delegate = delegate; }
    // The folder the dialog opens in; the home folder unless set.
    void setDirectory(const QString& path);

    // The dialog, for tests that drive it as a user does.
    QFileDialog* fileDialog();

    // The file-name patterns that stand for the document types; "*" when one of them is any item.
    static QStringList namePatterns(const QStringList& documentTypes);

protected:
    void loadView() override;

private:
    void finish(bool picked);

    QStringList m_types;
    bool m_multiple = false;
    QString m_directory;
    DocumentPickerDelegate* m_delegate = nullptr;
    QFileDialog* m_dialog = nullptr;
    bool m_finished = false;
};

} // namespace kit
