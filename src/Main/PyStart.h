#pragma once
#include <QThread>
#include <QUrl>
#include <atomic>

namespace kit {
class GlobalQueue;
}

// Runs the Python side of the app: reads the bundle's start-up template "PyStart.py", puts the path of
// the interactive-loop script into its one "%@" ("%%" stands for "%") and runs the result on a worker
// of the global user-interactive queue. The loop does not return, so that worker is the interpreter
// thread for the life of the process.
class PyStart {
public:
    static PyStart& shared();

    kit::GlobalQueue& queue() const { return m_queue; }
    QThread* thread() const { return m_thread.load(); }
    void setThread(QThread* thread) { m_thread.store(thread); }

    // Returns at once; the script runs on the interpreter thread.
    void runScript(const QUrl& scriptUrl);

    // The template with every "%@" replaced by `path` and every "%%" by "%"; other text unchanged.
    static QString formatTemplate(const QString& templateText, const QString& path);

private:
    PyStart();
    void run(const QUrl& scriptUrl);

    kit::GlobalQueue& m_queue;
    std::atomic<QThread*> m_thread{nullptr};
};
