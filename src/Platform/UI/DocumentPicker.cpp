/*
 * Embeds a Qt file dialog in a presented screen and reports its outcome to a delegate. Settings
 * made before the view loads are kept in members and applied by loadView; later changes to the
 * selection mode or folder also go straight to the live dialog. Accepting and rejecting both lead
 * to finish, which takes the URLs, dismisses the screen and calls the delegate from the
 * dismissal's callback.
 */
#include "DocumentPicker.h"
#include <QDir>
#include <QFileDialog>
#include <QHash>
#include <QVBoxLayout>
#include "Platform/Foundation/Localization.h"

namespace kit {

namespace {

// File-name patterns of the document types the app offers; a type not listed adds nothing.
const QHash<QString, QStringList>& typePatterns()
{
    static const QHash<QString, QStringList> patterns{
        {"public.image", {"*.png", "*.jpg", "*.jpeg", "*.gif", "*.bmp", "*.tif", "*.tiff", "*.webp", "*.svg", "*.heic"}},
        {"public.audio", {"*.mp3", "*.wav", "*.m4a", "*.aac", "*.flac", "*.ogg", "*.aiff"}},
        {"public.movie", {"*.mp4", "*.mov", "*.m4v", "*.avi", "*.mkv", "*.webm"}},
        {"public.text", {"*.txt", "*.md", "*.csv", "*.json", "*.xml", "*.html", "*.htm", "*.rtf", "*.log"}},
        {"public.source-code", {"*.py", "*.pyw", "*.ipynb", "*.c", "*.h", "*.cpp", "*.js", "*.sh", "*.java", "*.swift"}},
    };
    return patterns;
}

} // namespace

DocumentPickerViewController::DocumentPickerViewController(const QStringList& documentTypes, Mode, QObject* parent)
    : ViewController(parent), m_types(documentTypes), m_directory(QDir::homePath())
{
}

QStringList DocumentPickerViewController::namePatterns(const QStringList& documentTypes)
{
    // Patterns keep the order of the types, and a pattern already present is not added twice.
    QStringList patterns;
    for (const QString& type : documentTypes) {
        // One catch-all type makes the other types irrelevant, so the patterns gathered so far are
        // dropped.
        if (type == u"public.item" || type == u"public.content" || type == u"public.data")
            return {"*"};
        for (const QString& pattern : typePatterns().value(type))
            if (!patterns.contains(pattern))
                patterns << pattern;
    }
    // With no types, or only unlisted ones, everything is offered rather than a filter that
    // matches nothing.
    return patterns.isEmpty() ? QStringList{"*"} : patterns;
}

void DocumentPickerViewController::setAllowsMultipleSelection(bool allows)
{
    m_multiple = allows;
    if (m_dialog)
        m_dialog->setFileMode(allows ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
}

void DocumentPickerViewController::setDirectory(const QString& path)
{
    m_directory = path;
    if (m_dialog)
        m_dialog->setDirectory(path);
}

QFileDialog* DocumentPickerViewController::fileDialog()
{
    // The dialog exists only once loadView has run, so the view is loaded first.
    loadViewIfNeeded();
    return m_dialog;
}

void DocumentPickerViewController::loadView()
{
    auto* view = new QWidget;
    view->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    // The dialog lives inside the screen rather than in a window of its own.
    m_dialog = new QFileDialog(view, localizedString("picker_import", "导入"), m_directory);
    // A QDialog is a top-level window even when it has a parent; the plain widget flag lets the
    // layout hold it.
    m_dialog->setWindowFlags(Qt::Widget);
    // Only the dialog that Qt draws itself is a widget that can sit in a layout; a native one
    // would open separately.
    m_dialog->setOption(QFileDialog::DontUseNativeDialog);
    m_dialog->setAcceptMode(QFileDialog::AcceptOpen);
    m_dialog->setFileMode(m_multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    // The dialog reads its patterns from the parentheses, separated by spaces, as in "(*.txt
    // *.md)".
    m_dialog->setNameFilter(localizedString("picker_documents", "文档 (%1)").arg(namePatterns(m_types).join(u' ')));
    m_dialog->setLabelText(QFileDialog::Accept, localizedString("picker_import", "导入"));
    connect(m_dialog, &QFileDialog::accepted, this, [this] { finish(true); });
    connect(m_dialog, &QFileDialog::rejected, this, [this] { finish(false); });
    layout->addWidget(m_dialog);
    setView(view);
}

void DocumentPickerViewController::finish(bool picked)
{
    // The flag is never reset, so one picker reports at most one outcome, even if the dialog
    // signals again during the dismissal.
    if (m_finished)
        return;
    m_finished = true;
    const QList<QUrl> urls = picked ? m_dialog->selectedUrls() : QList<QUrl>{};
    // A dialog that finishes hides itself; inside the screen it stays until the screen goes.
    m_dialog->show();
    // The URLs are captured by value, so the callback does not need the dialog. The delegate is
    // looked up when the callback runs, and an accepted but empty selection counts as cancelled.
    dismiss(true, [this, picked, urls] {
        if (!m_delegate)
            return;
        if (picked && !urls.isEmpty())
            m_delegate->documentPickerDidPickDocuments(this, urls);
        else
            m_delegate->documentPickerWasCancelled(this);
    });
}

} // namespace kit
