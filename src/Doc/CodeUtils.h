#pragma once
#include "Util/Utf8File.h"

#include <QList>
#include <QObject>
#include <QString>
#include <optional>

class PyCodeView;
struct DirInfo;

namespace kit {
class ViewController;
}

// The registry of open code screens, one per file path, most recently used first, at most maxCount.
// The registry owns its screens; a screen it drops that is still on display goes with its container.
// Before the application quits or a window closes, every registered screen with edits saves its file.
class CodeUtils : public QObject {
    Q_OBJECT
public:
    // The one registry of the process, made on first use (on the main thread).
    static CodeUtils& shard();

    QList<PyCodeView*> itemList() const { return m_itemList; }
    qsizetype maxCount() const { return m_maxCount; }

    // The screen of `path`, brought to the front, its title unchanged; or a new screen titled
    // `title` followed by " ▾", dropping the least recently used screen when maxCount are open.
    PyCodeView* getViewOrCreate(const QString& path, const QString& title);

    // Shows the entry in the web preview, presented from `controller`, when its extension is one of
    // those the preview shows or it is larger than 1 MiB; returns whether it did. Otherwise the caller
    // opens the file as text.
    bool openWebView(kit::ViewController* controller, const DirInfo& dir);

    // Every registered screen with unsaved edits saves its file (on quitting, and when a window closes);
    // returns why the disk refused a screen's text, none when every text is safe.
    std::optional<QString> saveAll();

    static constexpr qint64 previewSizeLimit = largestEditedFile;
    static const QStringList& previewExtensions();

protected:
    // A window of the app that closes makes every screen save first. When the disk refuses a text, the
    // first close is held and says why; the next one closes.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CodeUtils();
    void drop(PyCodeView* screen);

    QList<PyCodeView*> m_itemList;
    qsizetype m_maxCount = 9;
    bool m_closeHeld = false; // the last close was held because the disk refused a text
};
