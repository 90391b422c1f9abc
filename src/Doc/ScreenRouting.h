#pragma once
#include "Python/BridgeTarget.h"

// The bridge target of the app: each screen-addressed call goes, on the main thread, to the first
// registered code screen (CodeUtils::shard().itemList(), most recent first) whose hash matches; a
// call for a screen that is no longer registered is dropped.
class ScreenRouting final : public BridgeTarget {
public:
    kit::RuntimeColor plainTextColor() override;
    void print(qint64 hash, const QString& text, const kit::RuntimeColor& color, OutputKind kind) override;
    void printImage(qint64 hash, const QString& path) override;
    void showError(qint64 hash, qint64 line) override;
    void showAlert(qint64 hash, const QString& prompt) override;
    void suggestForCode(qint64 hash, const QStringList& suggestions, const QStringList& completions,
                        const QStringList& typenames) override;
    void setScriptStatus(qint64 hash, bool running) override;
    void reloadFile(qint64 hash) override;
    void openUrl(qint64 hash, const QString& address) override;
};

// Installs the app's routing target for the rest of the process. Call once at start-up, on the main
// thread, before the interpreter's loop can deliver output.
void installScreenRouting();
