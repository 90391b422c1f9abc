// The code screen's file: saving, reloading, and what it does when the disk refuses the text or
// another program changed the file.
#include "Doc/PyCodeView.h"

#include "Doc/PyEditorView.h"
#include "Platform/Foundation/FileWriter.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/AlertController.h"
#include "Util/OpenFileFailAlert.h"

#include <QDir>
#include <QFileInfo>
#include <cstdio>

namespace {

QString localized(const char* key, const char* chinese)
{
    return kit::localizedString(QString::fromUtf8(key), QString::fromUtf8(chinese));
}

// A free name beside `path` for the user's text when the file itself belongs to another program now.
QString besidePath(const QString& path)
{
    const QFileInfo file(path);
    const QString suffix = file.suffix().isEmpty() ? QString() : QStringLiteral(".") + file.suffix();
    for (int n = 1;; ++n) {
        const QString name = file.completeBaseName() + QStringLiteral(" (mine") +
            (n > 1 ? QStringLiteral(" %1").arg(n) : QString()) + QStringLiteral(")") + suffix;
        const QString candidate = file.dir().filePath(name);
        if (!QFileInfo::exists(candidate) && !QFileInfo(candidate).isSymLink())
            return candidate;
    }
}

} // namespace

void PyCodeView::setDoctext(const QString& text)
{
    settleAutosave();
    // Unsaved edits (the disk refused them) stay: the file's text would undo them.
    if (hasUnsavedEdits())
        return;
    m_doctext = TextFileForm::withLineFeeds(text);
    m_file.noteRead();
}

bool PyCodeView::hasUnsavedEdits() const
{
    return m_editorView && m_editorView->isEdited();
}

void PyCodeView::saveFile()
{
    saveThen({});
}

void PyCodeView::saveThen(std::function<void()> then)
{
    settleAutosave();
    if (m_editorView) {
        switch (m_file.diskState()) {
        case ScriptFile::DiskState::AsKnown:
            writeEditorText();
            break;
        case ScriptFile::DiskState::Missing:
            // Deleted or renamed: only the user's own edits bring the file back.
            if (hasUnsavedEdits())
                writeEditorText();
            break;
        case ScriptFile::DiskState::Changed:
            if (!hasUnsavedEdits()) {
                takeTheirs();
                break;
            }
            askKeepMineOrTakeTheirs(std::move(then));
            return;
        }
    }
    if (then)
        then();
}

std::optional<QString> PyCodeView::saveBeforeQuit()
{
    // A running autosave ends first, without a word; what it could not write is written below.
    const std::optional<ScriptFile::SaveOutcome> autosaved = m_file.takeSaveOutcome();
    if (autosaved && !autosaved->error && autosaved->found != ScriptFile::DiskState::Changed)
        noteAutosaved();
    m_autosaveAgain = false;
    if (!hasUnsavedEdits())
        return std::nullopt;
    if (m_file.diskState() != ScriptFile::DiskState::Changed)
        return writeEditorTextQuietly();
    // Quitting closes the window and then the app, and both save: the same text goes beside once.
    const QString text = m_editorView->text();
    if (text == m_textWrittenBeside)
        return std::nullopt;
    const std::optional<QString> error = kit::replaceFile(besidePath(m_docpath), text.toUtf8());
    if (error)
        logSaveFailure(*error);
    else
        m_textWrittenBeside = text;
    return error;
}

void PyCodeView::leaveAfterSaving(const std::function<void(AlertShower showAlerts)>& leave)
{
    m_alertMode = AlertMode::AfterLeaving;
    saveFile();
    m_alertMode = AlertMode::Present;
    const QList<QPointer<kit::AlertController>> alerts(m_alertsAfterLeaving.begin(), m_alertsAfterLeaving.end());
    m_alertsAfterLeaving.clear();
    leave([alerts](kit::ViewController* presenter) {
        for (const QPointer<kit::AlertController>& alert : alerts) {
            if (alert && presenter)
                presenter->present(alert, true);
            else
                delete alert.data();
        }
    });
}

void PyCodeView::writeEditorText()
{
    if (const std::optional<QString> error = writeEditorTextQuietly())
        showSaveFailure(*error);
}

void PyCodeView::showSaveFailure(const QString& reason)
{
    if (!m_saveFailureShown)
        m_saveFailureShown = showAlert(makeSaveFailureAlert(reason));
}

std::optional<QString> PyCodeView::writeEditorTextQuietly()
{
    std::optional<QString> error = m_file.write(m_editorView->text());
    if (error) {
        logSaveFailure(*error);
        return error;
    }
    m_editorView->setEdited(false);
    m_saveFailureShown = false;
    return std::nullopt;
}

void PyCodeView::autosave()
{
    // An open question about the file decides what is written.
    if (!m_editorView || m_changeQuestion)
        return;
    if (m_file.isSavingInBackground()) {
        m_autosaveAgain = true;
        return;
    }
    m_autosavedEdits = m_editorView->editCount();
    m_file.saveInBackground(m_editorView->text(), this, [this] { autosaveFinished(); });
}

void PyCodeView::autosaveFinished()
{
    const bool again = std::exchange(m_autosaveAgain, false);
    if (settleAutosave() && again && hasUnsavedEdits())
        autosave();
}

bool PyCodeView::settleAutosave()
{
    const std::optional<ScriptFile::SaveOutcome> outcome = m_file.takeSaveOutcome();
    if (!outcome)
        return false;
    // A save that follows now writes the latest text itself.
    m_autosaveAgain = false;
    if (outcome->found == ScriptFile::DiskState::Changed) {
        if (hasUnsavedEdits())
            askKeepMineOrTakeTheirs({});
        else
            takeTheirs();
    } else if (outcome->error) {
        logSaveFailure(*outcome->error);
        showSaveFailure(*outcome->error);
    } else {
        noteAutosaved();
    }
    return true;
}

void PyCodeView::noteAutosaved()
{
    // Edits made while the text was being written still wait for a save.
    if (m_editorView && m_editorView->editCount() == m_autosavedEdits)
        m_editorView->setEdited(false);
    m_saveFailureShown = false;
}

void PyCodeView::reLoadFile()
{
    settleAutosave();
    const std::optional<QString> text = m_file.read();
    if (!text || !m_editorView)
        return;
    m_editorView->setText(*text);
    m_editorView->setEdited(false);
}

void PyCodeView::takeTheirs()
{
    const bool hadEdits = hasUnsavedEdits();
    reLoadFile();
    // The other program's file could not be read as text: the user's text stays, and the user learns why.
    if (hadEdits && hasUnsavedEdits())
        showAlert(makeFileErrorAlert(QStringLiteral("open file fail!")));
}

void PyCodeView::askKeepMineOrTakeTheirs(std::function<void()> then)
{
    if (m_changeQuestion) // the question already open decides
        return;
    auto* question = new kit::AlertController(localized("code_tip", "提示"),
                                              localized("code_file_changed", "此文件已被其他程序修改。"),
                                              kit::AlertController::Style::Alert);
    // Each answer settles the file one way, then goes on with what waited for it.
    const auto settleThen = [self = QPointer<PyCodeView>(this), then](void (PyCodeView::*settle)()) {
        return [self, then, settle](const kit::AlertAction&) {
            if (!self)
                return;
            (self.data()->*settle)();
            if (then)
                then();
        };
    };
    question->addAction(kit::AlertAction(localized("code_keep_mine", "保留我的"), kit::AlertAction::Style::Default,
                                         settleThen(&PyCodeView::writeEditorText)));
    question->addAction(kit::AlertAction(localized("code_take_theirs", "采用磁盘上的"),
                                         kit::AlertAction::Style::Default, settleThen(&PyCodeView::takeTheirs)));
    // Not on display: nothing is written, and the next save asks again.
    if (showAlert(question))
        m_changeQuestion = question;
}

void PyCodeView::logSaveFailure(const QString& reason)
{
    const QString line =
        QStringList{QStringLiteral("保存文件失败！file = "), m_docpath, QStringLiteral(", err = "), reason}.join(
            QLatin1Char(' '));
    std::fprintf(stdout, "%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

bool PyCodeView::showAlert(kit::AlertController* alert)
{
    switch (m_alertMode) {
    case AlertMode::AfterLeaving:
        m_alertsAfterLeaving.append(alert);
        return true;
    case AlertMode::Present:
        if (window()) {
            present(alert, true);
            return true;
        }
        break;
    }
    delete alert;
    return false;
}
