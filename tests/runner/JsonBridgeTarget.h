/*
 * Declares a bridge target that stands in for the screens, so that a program without a user
 * interface can follow a script. Calls go out as text first and then, through optional callbacks,
 * to the owner, which can react by answering a prompt or quitting.
 */
#pragma once
#include "Python/BridgeTarget.h"

#include <QJsonArray>
#include <functional>

// Prints every screen-addressed bridge call to standard output as one JSON object per line:
// {"selector": "print_info:hash:", "args": ["text", 1]}. Then tells the runner what it saw.
class JsonBridgeTarget : public BridgeTarget {
public:
    // Any callback may be left empty, since each is tested before it is called. anyCall runs
    // before the specific callback of the same call.
    struct Observer {
        std::function<void(qint64 hash, bool running)> scriptStatus;
        std::function<void(qint64 hash)> alert;
        std::function<void()> suggestions;
        std::function<void()> anyCall;
    };
    // The target keeps its own copy of the callbacks, but whatever they capture by reference must
    // live as long as calls can arrive.
    explicit JsonBridgeTarget(Observer observer) : m_observer(std::move(observer)) {}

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

private:
    void emitCall(const char* selector, const QJsonArray& arguments);
    Observer m_observer;
};
