/*
 * Puts a question in an alert and touches the disk in the handler of its OK button. That handler
 * runs once the user answers, so it reaches the browser through a QPointer and asks it for its
 * folder again. A typed name is trimmed, then checked for its form, then checked against what
 * already exists, and only then handed to the file system. A refused or failed step ends in a
 * notice with the list left alone; a change that worked ends in ReloadTableData.
 */
#include "Doc/AlertUtils.h"
#include "Platform/Foundation/FilePaths.h"

#include "Doc/DocumentTableView.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/TextField.h"

#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <filesystem>
#include <functional>
#include <optional>
#include <system_error>

namespace {

// Keys are plain ASCII, while the second argument holds Chinese text, which would come out garbled
// if it were read as Latin-1 too.
QString localized(const char* key, const char* comment)
{
    return kit::localizedString(QString::fromLatin1(key), QString::fromUtf8(comment));
}

QString kindWord(bool isDir)
{
    return isDir ? localized("code_folder", "文件夹") : localized("code_file", "文件");
}

// Spaces and tabs go from both ends; line breaks stay.
QString trimmedName(const QString& text)
{
    // The tab needs its own test because Unicode classes it as a control character.
    // Separator_Space covers more than the ASCII blank, for instance the no-break space and the
    // ideographic space U+3000.
    auto isBlank = [](QChar c) { return c == u'\t' || c.category() == QChar::Separator_Space; };
    qsizetype begin = 0;
    qsizetype end = text.size();
    // Text made of blanks alone moves `begin` up to `end`; the second loop then stops at once and
    // the result is empty. For "  a " the loops end with begin 2 and end 3, so mid(2, 1) gives
    // "a".
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

// Whether a typed name stays a name inside the folder: no NUL, and no "/" (a new folder's name may
// nest folders with "/", but none of its steps may be "." or "..").
bool isAcceptableName(const QString& name, bool mayNest)
{
    // A system call that takes a C string stops at the NUL, so the entry would get a shorter name
    // than the one checked here.
    if (name.contains(QChar(0)))
        return false;
    if (!mayNest)
        return !name.contains(u'/') && name != QLatin1String(".") && name != QLatin1String("..");
    // Whole steps are compared, not substrings: "a/../b" is refused because its middle step is
    // "..", while "a..b" passes. Empty steps, as in "a//b", pass as well.
    for (const QString& step : name.split(u'/')) {
        if (step == QLatin1String(".") || step == QLatin1String(".."))
            return false;
    }
    return true;
}

void refuseName(DocumentTableView* docView)
{
    AlertUtils::showNotice(docView, localized("code_invalid_name", "名称不能是“.”或“..”，也不能包含“/”或空字符。"));
}

QString describe(const std::error_code& error)
{
    return QString::fromStdString(error.message());
}

// The alert comes without buttons; the caller adds them before presenting it.
kit::AlertController* makePrompt(const QString& message)
{
    return new kit::AlertController(localized("code_tip", "提示"), message, kit::AlertController::Style::Alert);
}

// Cancel gets no handler, so cancelling changes nothing on disk.
void addButtons(kit::AlertController* alert, kit::AlertAction::Handler onOk)
{
    alert->addAction(kit::AlertAction(localized("code_ok", "确定"), kit::AlertAction::Style::Default, std::move(onOk)));
    alert->addAction(kit::AlertAction(localized("code_cancel", "取消"), kit::AlertAction::Style::Cancel));
}

// An alert without fields gives the same answer as an empty field, so callers need not tell the
// two apart.
QString typedText(kit::AlertController* alert)
{
    return alert->textFields().isEmpty() ? QString() : alert->textFields().first()->text();
}

// The new-folder and new-file prompts differ only in their texts and in how they make the entry;
// `create` returns the error's description, or nothing on success.
void promptForNewEntry(DocumentTableView* docView, bool isDir, const QString& message, const QString& failurePrefix,
                       std::function<std::optional<QString>(const QString& path)> create)
{
    // The name is free at this moment but not reserved. OK checks it again through
    // AlertFileExists, as something else may have taken it while the prompt was open.
    const QString defaultName = AlertUtils::getNewFileName(isDir, docView->docPath());
    kit::AlertController* alert = makePrompt(message);
    // The default is a placeholder, not text: the field starts empty, and an empty answer is what
    // selects the default below.
    alert->addTextField([defaultName](kit::TextField* field) { field->setPlaceholder(defaultName); });
    QPointer<DocumentTableView> browser(docView);
    QPointer<kit::AlertController> prompt(alert);
    // The capture copies `create`, `failurePrefix` and `defaultName` into the handler. Capturing
    // by reference would leave it with references to arguments and locals that ended with this
    // call.
    addButtons(alert, [=](const kit::AlertAction&) {
        if (!browser)
            return;
        // If the alert is already gone, its text counts as empty and the entry gets the default
        // name.
        const QString typed = prompt ? trimmedName(typedText(prompt)) : QString();
        const QString name = typed.isEmpty() ? defaultName : typed;
        if (!isAcceptableName(name, isDir)) {
            refuseName(browser);
            return;
        }
        // A folder name may nest, so for "a/b" the check below looks at the whole path: an
        // existing "a" is no obstacle, an existing "a/b" is.
        const QString path = browser->docPath() + u'/' + name;
        // AlertFileExists has already told the user by the time it returns true.
        if (AlertUtils::AlertFileExists(browser, isDir, path, name))
            return;
        if (std::optional<QString> error = create(path)) {
            AlertUtils::showNotice(browser, failurePrefix + *error);
            return;
        }
        browser->ReloadTableData();
    });
    docView->present(alert, true);
}

} // namespace

// Counts up without a limit and stops at the first name not in use: with "Folder" and "Folder1"
// present, n reaches 2 and "Folder2" comes back. Nothing is created here.
QString AlertUtils::getNewFileName(bool isDir, const QString& path)
{
    const QString base = isDir ? QStringLiteral("Folder") : QStringLiteral("Untitled");
    const QString ending = isDir ? QString() : QStringLiteral(".py");
    for (qint64 n = 0;; ++n) {
        const QString candidate = n == 0 ? base + ending : base + QString::number(n) + ending;
        if (!kit::itemExists(path + u'/' + candidate))
            return candidate;
    }
}

void AlertUtils::AlertCreateDirs(DocumentTableView* docView)
{
    promptForNewEntry(docView, true, localized("code_input_folder", "请输入文件夹名称"), QStringLiteral("Create Folder Fail\uFF1A"),
                      [](const QString& path) -> std::optional<QString> {
                          std::error_code error;
                          // Makes missing steps of a nested name too. Its return value is also
                          // false, without an error, for a folder that already exists, so the
                          // error code is what decides.
                          std::filesystem::create_directories(kit::fsPath(path), error);
                          if (error)
                              return describe(error);
                          return std::nullopt;
                      });
}

void AlertUtils::AlertCreateFile(DocumentTableView* docView)
{
    promptForNewEntry(docView, false, localized("code_input_file", "请输入文件名称"), QStringLiteral("Create File Fail\uFF1A"),
                      [](const QString& path) -> std::optional<QString> {
                          const std::optional<QString> tmpl =
                              kit::Bundle::main().pathForResource(QStringLiteral("Untitled"), QStringLiteral("py"));
                          if (!tmpl)
                              return localized("code_template_missing", "应用中缺少模板 Untitled.py。");
                          QFile source(*tmpl);
                          // QFile::copy refuses a target that exists, so a file that appeared
                          // after the check for a taken name is not overwritten. The reason for a
                          // failure is then read from `source`.
                          if (!source.copy(path))
                              return source.errorString();
                          return std::nullopt;
                      });
}

void AlertUtils::AlertUpdateFile(DocumentTableView* docView, bool isDir, const QString& file)
{
    kit::AlertController* alert = makePrompt(QString());
    alert->addTextField([file](kit::TextField* field) {
        field->setText(file);
        field->setPlaceholder(file);
    });
    QPointer<DocumentTableView> browser(docView);
    QPointer<kit::AlertController> prompt(alert);
    addButtons(alert, [=](const kit::AlertAction&) {
        // Unlike the prompts for new entries, there is no default to fall back on, so a lost
        // prompt ends the rename.
        if (!browser || !prompt)
            return;
        const QString name = trimmedName(typedText(prompt));
        // This test must come before AlertFileExists: the entry itself sits at its old name, so an
        // unchanged name would be reported as taken.
        if (name.isEmpty() || name == file)
            return;
        if (!isAcceptableName(name, false)) {
            refuseName(browser);
            return;
        }
        const QString oldPath = browser->docPath() + u'/' + file;
        const QString newPath = browser->docPath() + u'/' + name;
        if (AlertFileExists(browser, isDir, newPath, name))
            return;
        // A rename never replaces what appeared at the new name meanwhile.
        QFile entry(oldPath);
        if (!entry.rename(newPath)) {
            showNotice(browser, entry.errorString());
            return;
        }
        browser->ReloadTableData();
    });
    docView->present(alert, true);
}

void AlertUtils::AlertDeleteFile(DocumentTableView* docView, bool isDir, const QString& file)
{
    const QString question = localized("code_confirm_delete", "确认删除") + kindWord(isDir) + file + u'?';
    kit::AlertController* alert = makePrompt(question);
    QPointer<DocumentTableView> browser(docView);
    addButtons(alert, [=](const kit::AlertAction&) {
        if (!browser)
            return;
        // A folder goes with its content; a link goes, never what it leads to. An item that is
        // already gone is a failure too: the user is told rather than shown a silent success.
        const QString path = browser->docPath() + u'/' + file;
        std::error_code error;
        // remove_all treats a missing path as success, with nothing removed and no error, so the
        // absence has to be detected beforehand.
        if (!kit::itemExists(path))
            error = std::make_error_code(std::errc::no_such_file_or_directory);
        else
            std::filesystem::remove_all(kit::fsPath(path), error);
        if (error) {
            showNotice(browser, describe(error));
            return;
        }
        browser->ReloadTableData();
    });
    docView->present(alert, true);
}

// The answer holds for the moment of the check and reserves nothing. The steps that follow must
// still cope with an entry that appears in between.
bool AlertUtils::AlertFileExists(DocumentTableView* docView, bool isDir, const QString& path, const QString& file)
{
    if (!kit::itemExists(path))
        return false;
    showNotice(docView, kindWord(isDir) + file + localized("code_already_exists", "已经存在"));
    return true;
}

void AlertUtils::showNotice(DocumentTableView* docView, const QString& message)
{
    kit::AlertController* notice = makePrompt(message);
    notice->addAction(kit::AlertAction(localized("code_ok", "确定"), kit::AlertAction::Style::Default));
    docView->present(notice, true);
}
