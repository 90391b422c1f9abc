#pragma once
#include "Platform/Runtime/Runtime.h"

#include <QString>
#include <QStringList>

// Receives the bridge calls that address a code screen, after PyInterface has done their work on the
// calling thread (display form of texts, colours). Every method but plainTextColor runs on the main
// thread; the screen hash names the requesting screen. The app installs the target that routes by hash
// to its code screens; until a target is installed such calls are dropped.
class BridgeTarget {
public:
    // Which class method delivered a text.
    enum class OutputKind { Info, Error, Warning, Base };

    virtual ~BridgeTarget() = default;

    // The current theme's colour for plain text; asked on the calling (Python) thread.
    virtual kit::RuntimeColor plainTextColor() = 0;

    virtual void print(qint64 hash, const QString& text, const kit::RuntimeColor& color, OutputKind kind) = 0;
    virtual void printImage(qint64 hash, const QString& path) = 0;
    virtual void showError(qint64 hash, qint64 line) = 0;
    // The caller waits until this has returned, that is until the input bar is open.
    virtual void showAlert(qint64 hash, const QString& prompt) = 0;
    virtual void suggestForCode(qint64 hash, const QStringList& suggestions, const QStringList& completions,
                                const QStringList& typenames) = 0;
    virtual void setScriptStatus(qint64 hash, bool running) = 0;
    virtual void reloadFile(qint64 hash) = 0;
    virtual void openUrl(qint64 hash, const QString& address) = 0;

    // The target lives for the rest of the process once installed; null uninstalls.
    static void install(BridgeTarget* target);
    static BridgeTarget* installed();
};
