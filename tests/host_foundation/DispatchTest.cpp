/*
 * Checks the queues and the repeating timer against a running Qt event loop. Work for the main
 * queue runs only while the test thread serves events, so the tests wait with qWaitFor and not by
 * blocking. Results written by main-queue work need no lock, as the thread that writes them is
 * also the one that polls them; work on other threads uses atomics or a mutex.
 */
#include "Platform/Dispatch/Dispatch.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace {

TEST(Dispatch, MainQueueRunsWorkFromOtherThreadsInOrderOnTheMainThread)
{
    std::vector<int> seen;
    std::atomic<bool> allOnMain{true};
    std::thread producer([&] {
        for (int i = 0; i < 1000; ++i)
            kit::Dispatch::mainQueue().async([&, i] {
                seen.push_back(i);
                if (QThread::currentThread() != qApp->thread())
                    allOnMain = false;
            });
    });
    // The join comes before any event is served, which works only because async does not wait for
    // its work.
    producer.join();
    ASSERT_TRUE(QTest::qWaitFor([&] { return seen.size() == 1000; }, 20000));
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(seen[i], i);
    EXPECT_TRUE(allOnMain);
}

TEST(Dispatch, SyncWaitsForTheMainThreadAndRunsDirectlyOnIt)
{
    bool ranDirectly = false;
    // This call is made on the main thread itself. Queueing the work and waiting for it would
    // block forever, so it has to run in place.
    kit::Dispatch::mainQueue().sync([&] { ranDirectly = true; });
    EXPECT_TRUE(ranDirectly);

    std::atomic<bool> finished{false};
    bool ranOnMain = false;
    std::thread caller([&] {
        kit::Dispatch::mainQueue().sync([&] { ranOnMain = QThread::currentThread() == qApp->thread(); });
        finished = true;
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished.load(); }, 20000));
    caller.join();
    EXPECT_TRUE(ranOnMain);
}

TEST(Dispatch, AfterRunsLaterOnTheMainQueue)
{
    bool ran = false;
    QElapsedTimer clock;
    clock.start();
    qint64 elapsed = 0;
    kit::Dispatch::mainQueue().after(50ms, [&] {
        ran = true;
        elapsed = clock.elapsed();
    });
    EXPECT_FALSE(ran);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ran; }, 20000));
    // The limit is 45 and not 50 because a timer may fire slightly early.
    EXPECT_GE(elapsed, 45);
}

TEST(Dispatch, GlobalQueueGrowsWhenWorkersAreKept)
{
    // More items that block until all of them run than there are cores: they only finish if the pool
    // gives each its own worker.
    const int count = 3 * std::max(2, QThread::idealThreadCount());
    std::mutex mutex;
    std::condition_variable allStarted;
    int started = 0;
    std::atomic<int> finished{0};
    for (int i = 0; i < count; ++i)
        kit::Dispatch::globalQueue(kit::QoS::UserInteractive).async([&] {
            std::unique_lock lock(mutex);
            ++started;
            allStarted.notify_all();
            // Waiting gives up the lock, so the other items can get in and be counted. The limit
            // of 30 s lets the workers end even if the pool stays too small.
            allStarted.wait_for(lock, 30s, [&] { return started == count; });
            ++finished;
        });
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished.load() == count; }, 30000));
}

TEST(Dispatch, RepeatingTimerTicksUntilStopped)
{
    kit::RepeatingTimer timer;
    int ticks = 0;
    timer.start(10ms, [&] {
        // The timer is stopped from inside its own callback. The 50 ms wait below covers five
        // periods, enough for a further tick to show.
        if (++ticks == 3)
            timer.stop();
    });
    EXPECT_TRUE(timer.isActive());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !timer.isActive(); }, 20000));
    QTest::qWait(50);
    EXPECT_EQ(ticks, 3);
}

} // namespace
