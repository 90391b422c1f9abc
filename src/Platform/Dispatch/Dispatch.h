#pragma once
#include <chrono>
#include <functional>
#include <memory>

class QThreadPool;
class QTimer;

namespace kit {

enum class QoS { UserInteractive, Default };

// The main queue: work items run one after another, in the order queued, on the Qt event loop of the
// main thread. Items queued before the QCoreApplication exists wait for it and then run first.
class MainQueue {
public:
    void async(std::function<void()> work);
    // Runs `work` on the main thread and waits for it; on the main thread it runs at once.
    void sync(const std::function<void()>& work);
    void after(std::chrono::milliseconds delay, std::function<void()> work);
    static bool isMainThread();
};

// A global queue: work items run concurrently on worker threads. A work item may keep its worker for
// as long as it likes; the pool starts another worker when all are busy.
class GlobalQueue {
public:
    explicit GlobalQueue(QThreadPool* pool) : m_pool(pool) {}
    void async(std::function<void()> work);

private:
    QThreadPool* m_pool;
};

namespace Dispatch {
MainQueue& mainQueue();
GlobalQueue& globalQueue(QoS qos = QoS::Default);
} // namespace Dispatch

// Calls a function on the main queue at a fixed interval until stopped or destroyed.
// Create, start and stop it on the main thread.
class RepeatingTimer {
public:
    RepeatingTimer();
    ~RepeatingTimer();
    RepeatingTimer(const RepeatingTimer&) = delete;
    RepeatingTimer& operator=(const RepeatingTimer&) = delete;

    void start(std::chrono::milliseconds interval, std::function<void()> tick);
    void stop();
    bool isActive() const;

private:
    std::unique_ptr<QTimer> m_timer;
};

} // namespace kit
