/*
 * Plays the receiving end of the bridge in tests. Each output method puts its arguments into one
 * list, in the order the selector names them, and record appends it under the lock. The test waits
 * on count and then empties the list with takeCalls. The plain colour goes the other way: the test
 * sets it and the bridge asks for it.
 */
#pragma once
#include "Python/BridgeTarget.h"

#include <QCoreApplication>
#include <QThread>
#include <QVariant>
#include <atomic>
#include <mutex>
#include <vector>

// Records every call it gets, with whether it ran on the main thread.
class RecordingTarget : public BridgeTarget {
public:
    struct Call {
        QString selector;
        QVariantList args;
        bool onMainThread;
    };

    kit::RuntimeColor plainTextColor() override
    {
        // The bridge may ask from the Python thread, so the flag is atomic and the colour is read
        // under the lock.
        plainColorAskedOnMainThread = isMain();
        std::lock_guard lock(mutex);
        return plainColor;
    }
    void print(qint64 hash, const QString& text, const kit::RuntimeColor& color, OutputKind kind) override
    {
        // OutputKind is the index, so this order must match the values of the enum, 0 to 3.
        static const char* selectors[] = {"print_info:hash:", "print_error:hash:", "print_warning:hash:",
                                          "printBase:hash:color:"};
        record(selectors[int(kind)], {text, hash, QVariant::fromValue(color)});
    }
    void printImage(qint64 hash, const QString& path) override { record("printImage:hash:", {path, hash}); }
    void showError(qint64 hash, qint64 line) override { record("show_error:hash:", {line, hash}); }
    void showAlert(qint64 hash, const QString& prompt) override { record("showAlert:prompt:", {hash, prompt}); }
    void suggestForCode(qint64 hash, const QStringList& s, const QStringList& c, const QStringList& t) override
    {
        record("suggestForCode:suggestions:completions:typenames:", {hash, s, c, t});
    }
    void setScriptStatus(qint64 hash, bool running) override { record("setScriptStatus:status:", {hash, running}); }
    void reloadFile(qint64 hash) override { record("reLoadFile:", {hash}); }
    void openUrl(qint64 hash, const QString& address) override { record("doOpenUrl:hash:", {address, hash}); }

    std::vector<Call> takeCalls()
    {
        std::lock_guard lock(mutex);
        // Handing out the list and leaving an empty one happens under one lock, so no call is lost
        // or returned twice.
        return std::exchange(calls, {});
    }
    size_t count()
    {
        std::lock_guard lock(mutex);
        return calls.size();
    }

    void setPlainColor(const kit::RuntimeColor& color)
    {
        std::lock_guard lock(mutex);
        plainColor = color;
    }

    // Starts as true, so a test that expects false also fails if the colour was never asked for.
    std::atomic<bool> plainColorAskedOnMainThread{true};

private:
    // Needs a living QCoreApplication, whose thread counts as the main one.
    static bool isMain() { return QThread::currentThread() == QCoreApplication::instance()->thread(); }
    void record(const char* selector, QVariantList args)
    {
        std::lock_guard lock(mutex);
        calls.push_back({selector, std::move(args), isMain()});
    }
    std::mutex mutex;
    std::vector<Call> calls;
    kit::RuntimeColor plainColor{0.1, 0.2, 0.3, 1};
};
