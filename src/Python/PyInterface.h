#pragma once
#include "Platform/Runtime/Runtime.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <optional>

// The class through which the Python side reaches the app, registered with the object runtime as
// "_TtC8Tidewell11PyInterface" (class methods only). It also holds the request mailbox: one slot, at
// most one pending request, every access one step under the slot's own lock.
class PyInterface {
public:
    static constexpr const char* runtimeName = "_TtC8Tidewell11PyInterface";

    // Registers the fifteen class methods with their selectors and type encodings.
    static void registerWithRuntime();

    // ---- the mailbox ----
    // Python's side: the pending request (none when empty), and setting or emptying the slot.
    static std::optional<QString> userInput();
    static void setUserInput(const std::optional<QString>& request);
    // The screens' side: a run, stop, tool or answer request replaces whatever the slot holds; a
    // completion request goes in only when the slot is empty (returns whether it went in).
    static void writeRequest(const QString& request);
    static bool writeCompletionRequest(const QString& request);

    // ---- answered on the calling thread ----
    static QString getCloudPath();
    static QVariantMap getEnvironment();

    // ---- screen-addressed: calling-thread work here, then handed to the main queue ----
    static void print_info(const QString& text, qint64 hash);
    static void print_error(const QString& text, qint64 hash);
    static void print_warning(const QString& text, qint64 hash);
    static void printBase(const QString& text, qint64 hash, const kit::RuntimeColor& color);
    static void printImage(const QString& path, qint64 hash);
    static void show_error(qint64 line, qint64 hash);
    // Waits until the main queue has opened the input bar. Never call it on the main thread.
    static void showAlert(qint64 hash, const std::optional<QString>& prompt);
    static void suggestForCode(qint64 hash, const QStringList& suggestions, const QStringList& completions,
                               const QStringList& typenames);
    static void setScriptStatus(qint64 hash, bool running);
    static void reLoadFile(qint64 hash);
    static void doOpenUrl(const QString& address, qint64 hash);

    // The fixed output colours (sRGB, single-precision components).
    static kit::RuntimeColor errorColor();
    static kit::RuntimeColor warningColor();
};
