/*
 * Builds a small panel of buttons that act on a list of file URLs, and carries out the choice
 * made. The buttons are connected once, when the view is loaded; each leads to a method that
 * either dismisses the sheet or writes its failure into the note label. Saving takes two steps: a
 * file dialog opens without blocking, and its fileSelected signal later starts the copy. Copying
 * paths uses the whole list, while opening and saving work on the first item alone.
 */
#include "ShareSheet.h"
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include "OpenURL.h"
#include "Platform/Foundation/FileWriter.h"
#include "Platform/Foundation/Localization.h"
#include "Pasteboard.h"

namespace kit {

ShareSheet::ShareSheet(const QList<QUrl>& items, QObject* parent) : ViewController(parent), m_items(items) {}

QString ShareSheet::firstPath() const
{
    return m_items.isEmpty() ? QString() : m_items.first().toLocalFile();
}

void ShareSheet::loadView()
{
    auto* view = new QWidget;
    view->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(view);
    auto* name = new QLabel(QFileInfo(firstPath()).fileName(), view);
    name->setAlignment(Qt::AlignCenter);
    QFont bold = name->font();
    bold.setBold(true);
    name->setFont(bold);
    layout->addWidget(name);
    m_copyPath = new QPushButton(localizedString("share_copy_path", "拷贝路径"), view);
    m_open = new QPushButton(localizedString("share_open", "用默认应用打开"), view);
    m_saveCopy = new QPushButton(localizedString("share_save_copy", "存储副本…"), view);
    m_cancel = new QPushButton(localizedString("share_cancel", "取消"), view);
    for (QPushButton* button : {m_copyPath, m_open, m_saveCopy, m_cancel})
        layout->addWidget(button);
    m_note = new QLabel(view);
    m_note->setWordWrap(true);
    m_note->hide();
    layout->addWidget(m_note);
    // An empty list, or a first item that is not a local file, gives an empty path and leaves
    // Cancel as the only enabled button. openItem() relies on this, as it takes the first item
    // without checking the list.
    const bool hasFile = !firstPath().isEmpty();
    for (QPushButton* button : {m_copyPath, m_open, m_saveCopy})
        button->setEnabled(hasFile);
    connect(m_copyPath, &QPushButton::clicked, this, &ShareSheet::copyPath);
    connect(m_open, &QPushButton::clicked, this, &ShareSheet::openItem);
    connect(m_saveCopy, &QPushButton::clicked, this, &ShareSheet::askWhereToSave);
    connect(m_cancel, &QPushButton::clicked, this, [this] { dismiss(true); });
    setView(view);
}

bool ShareSheet::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == viewIfLoaded() && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        // Returning true consumes the key, so the view does not handle it as well.
        dismiss(true);
        return true;
    }
    return ViewController::eventFilter(watched, event);
}

void ShareSheet::copyPath()
{
    QStringList paths;
    for (const QUrl& item : m_items)
        paths << item.toLocalFile();
    // One path to a line, in the order of the items.
    Pasteboard::general().setString(paths.join(u'\n'));
    dismiss(true);
}

QString openWithDefaultApplication(const QUrl& item)
{
    if (openURL(item))
        return {};
    return localizedString("share_open_failed", "没有应用能打开“%1”。").arg(QFileInfo(item.toLocalFile()).fileName());
}

void ShareSheet::openItem()
{
    const QString failure = openWithDefaultApplication(m_items.first());
    if (failure.isEmpty()) {
        dismiss(true);
        return;
    }
    m_note->setText(failure);
    m_note->show();
}

void ShareSheet::askWhereToSave()
{
    // One dialog at a time. The dialog deletes itself on closing, which clears this QPointer and
    // lets the next press open a new one.
    if (m_saveDialog)
        return;
    const QFileInfo source(firstPath());
    auto* dialog = new QFileDialog(view(), localizedString("share_save_title", "存储副本"), QDir::homePath() + "/" + source.fileName());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    connect(dialog, &QFileDialog::fileSelected, this, &ShareSheet::saveCopy);
    m_saveDialog = dialog;
    dialog->open();
}

void ShareSheet::saveCopy(const QString& target)
{
    const QString source = firstPath();
    // canonicalFilePath() is empty for a file that does not exist, so without the exists() test a
    // missing source and a new target would compare equal. It also resolves symbolic links, so
    // choosing a link to the source counts as choosing the source.
    if (QFileInfo::exists(target) && QFileInfo(target).canonicalFilePath() == QFileInfo(source).canonicalFilePath()) {
        dismiss(true); // the copy is the file itself
        return;
    }
    // The dialog has asked before replacing an existing file; the new copy replaces it in one step,
    // so that a failed copy leaves the old file as it was.
    QString error;
    // From here `error` steers the flow: once it holds text, the copy loop and the commit are
    // skipped and the sheet stays open with the note.
    QFile in(source);
    FileWriter out(target);
    if (!in.open(QIODevice::ReadOnly))
        error = in.errorString();
    else if (!out.open())
        error = out.errorString();
    // Reads at most 1 MiB at a time, so memory use does not grow with the file; one of 2.5 MiB
    // takes three full or partial reads.
    while (error.isEmpty() && !in.atEnd()) {
        const QByteArray chunk = in.read(1 << 20);
        // read() returns an empty array both on failure and when there is no data, so error() has
        // to tell the two apart.
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError)
            error = in.errorString();
        else if (!out.write(chunk))
            error = out.errorString();
    }
    if (error.isEmpty() && !out.commit())
        error = out.errorString();
    // Reached for a failure at any stage, including a source that did not open, in which case
    // `out` was never opened either.
    if (!error.isEmpty())
        out.cancel();
    if (error.isEmpty()) {
        dismiss(true);
        return;
    }
    m_note->setText(localizedString("share_save_failed", "副本没有存储：%1").arg(error));
    m_note->show();
}

} // namespace kit
