#pragma once
#include <QString>

class DocumentTableView;

// The prompts with which a document browser changes the folder it shows: new folder, new script,
// rename, delete, and the notice that a name is taken. Each is an alert presented from the browser;
// each change that succeeds lists the browser's folder again.
class AlertUtils {
public:
    AlertUtils() = delete;

    // The first free default name in `path`: "Folder", "Folder1", ... or "Untitled.py",
    // "Untitled1.py", ... (anything at all in the way counts as taken).
    static QString getNewFileName(bool isDir, const QString& path);

    static void AlertCreateDirs(DocumentTableView* docView);
    static void AlertCreateFile(DocumentTableView* docView);
    static void AlertUpdateFile(DocumentTableView* docView, bool isDir, const QString& file);
    static void AlertDeleteFile(DocumentTableView* docView, bool isDir, const QString& file);
    // When something exists at `path`, shows that `file` already exists and returns true.
    static bool AlertFileExists(DocumentTableView* docView, bool isDir, const QString& path, const QString& file);

    // A notice titled "code_tip" with one "code_ok" button, presented from `docView`.
    static void showNotice(DocumentTableView* docView, const QString& message);
};
