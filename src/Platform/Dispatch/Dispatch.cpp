/*
 * Runs work on the main thread's event loop or on pools of worker threads. Main-queue work passes
 * through one state guarded by a mutex: it is posted to the application object while one exists,
 * and otherwise kept until applicationStarted flushes it. Off the main thread, sync goes through
 * async and so keeps its place in the queue, as does the first step of after. RepeatingTimer
 * stands apart and simply wraps a QTimer.
 */
#include "Platform/Dispatch/Dispatch.h"

#include <QCoreApplication>
#include <QThreadPool>
#include <QTimer>
#include <deque>
#include <future>
#include <mutex>
#include <thread>

namespace kit {
namespace {

// Static initialisation runs on the main thread, before any QCoreApplication exists.
const std::thread::id mainThreadId = std::this_thread::get_id();

// Work queued while no QCoreApplication exists is kept here and posted, in order, when one is made.
struct MainQueueState {
    std::mutex mutex;
    bool applicationReady = false;
    std::deque<std::function<void()>> waiting;
};

MainQueueState& mainState()
{
    static MainQueueState* state = new MainQueueState(); // lives for the process
    return *state;
}

// Qt delivers events posted to one receiver in the order they were posted.
void post(std::function<void()> work)
{
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(work), Qt::QueuedConnection);
}

// Runs when the application object is destroyed; work queued later waits for the next one.
void applicationGone()
{
    MainQueueState& state = mainState();
    std::lock_guard lock(state.mutex);
    state.applicationReady = false;
}

void applicationStarted()
{
    MainQueueState& state = mainState();
    std::lock_guard lock(state.mutex);
    state.applicationReady = true;
    // The lock is held for the whole flush, so work queued meanwhile from another thread cannot
    // overtake the waiting items. Posting only queues them, so none runs under the lock.
    while (!state.waiting.empty()) {
        post(std::move(state.waiting.front()));
        state.waiting.pop_front();
    }
    qAddPostRoutine(applicationGone);
}

QThreadPool* makePool(QThread::Priority priority)
{
    auto* pool = new QThreadPool(); // never destroyed: a worker may never return
    // A pool at its limit makes new work wait, so the limit is set high enough for many workers to
    // block at once.
    pool->setMaxThreadCount(4096);
    pool->setThreadPriority(priority);
    return pool;
}

Q_COREAPP_STARTUP_FUNCTION(applicationStarted)

} // namespace

bool MainQueue::isMainThread()
{
    if (QCoreApplication* app = QCoreApplication::instance())
        return QThread::currentThread() == app->thread();
    return std::this_thread::get_id() == mainThreadId;
}

void MainQueue::async(std::function<void()> work)
{
    MainQueueState& state = mainState();
    std::lock_guard lock(state.mutex);
    if (state.applicationReady)
        post(std::move(work));
    else
        state.waiting.push_back(std::move(work));
}

void MainQueue::sync(const std::function<void()>& work)
{
    // Waiting for a queued item here would block the very thread that has to run it.
    if (isMainThread()) {
        work();
        return;
    }
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> finished = done->get_future();
    // Capturing work by reference holds because the caller waits below. The promise is shared, so
    // it outlives set_value even if the caller wakes and returns first.
    async([&work, done] {
        work();
        done->set_value();
    });
    finished.wait();
}

void MainQueue::after(std::chrono::milliseconds delay, std::function<void()> work)
{
    // The timer is created on the main thread, so the delay counts from when the main queue
    // reaches this item, not from the call.
    async([delay, work = std::move(work)]() mutable {
        QTimer::singleShot(delay, QCoreApplication::instance(), std::move(work));
    });
}

void GlobalQueue::async(std::function<void()> work)
{
    m_pool->start(std::move(work));
}

MainQueue& Dispatch::mainQueue()
{
    static MainQueue queue;
    return queue;
}

GlobalQueue& Dispatch::globalQueue(QoS qos)
{
    static GlobalQueue* userInteractive = new GlobalQueue(makePool(QThread::HighPriority));
    static GlobalQueue* standard = new GlobalQueue(makePool(QThread::NormalPriority));
    return qos == QoS::UserInteractive ? *userInteractive : *standard;
}

// Constructor and destructor are defined here because the header only declares QTimer, and
// unique_ptr needs the full type to delete it.
RepeatingTimer::RepeatingTimer() = default;

RepeatingTimer::~RepeatingTimer() = default;

void RepeatingTimer::start(std::chrono::milliseconds interval, std::function<void()> tick)
{
    // Starting again replaces the earlier timer, and its connection goes with it.
    m_timer = std::make_unique<QTimer>();
    m_timer->setInterval(interval);
    QObject::connect(m_timer.get(), &QTimer::timeout, m_timer.get(), std::move(tick));
    m_timer->start();
}

void RepeatingTimer::stop()
{
    if (m_timer)
        m_timer->stop();
}

bool RepeatingTimer::isActive() const
{
    return m_timer && m_timer->isActive();
}

} // namespace kit
