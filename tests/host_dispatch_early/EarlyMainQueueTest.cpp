// The interpreter thread may hand work to the main queue before the application object exists; that
// work must wait, then run first, in order, on the main thread.
#include "Platform/Dispatch/Dispatch.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>
#include <cstdio>
#include <thread>
#include <vector>

int main(int argc, char** argv)
{
    // Both variables go without a lock, because the work is meant to run on the main thread, which
    // reads them only while no work is running.
    std::vector<int> order;
    bool allOnMain = true;
    const std::thread::id mainThread = std::this_thread::get_id();
    std::thread early([&] {
        for (int i = 0; i < 100; ++i)
            kit::Dispatch::mainQueue().async([&, i] {
                order.push_back(i);
                allOnMain = allOnMain && std::this_thread::get_id() == mainThread;
            });
    });
    // Joining first makes sure that all 100 items are queued before the application exists. The
    // main thread must already be recognised at this point, and nothing may have run yet.
    early.join();
    if (!kit::MainQueue::isMainThread() || !order.empty()) {
        std::fprintf(stderr, "work ran before the application existed\n");
        return 1;
    }

    QCoreApplication app(argc, argv);
    // Queued after the early work, so 100 has to come last and the full order is 0 to 100, 101
    // items.
    kit::Dispatch::mainQueue().async([&] { order.push_back(100); });
    // The exit takes the same queue, so the loop ends only once the items before it have run. If
    // it never comes, the timer ends the loop with code 2.
    kit::Dispatch::mainQueue().async([] { QCoreApplication::exit(0); });
    QTimer::singleShot(20000, [] { QCoreApplication::exit(2); });
    if (app.exec() != 0) {
        std::fprintf(stderr, "the queued work never ran\n");
        return 1;
    }
    bool inOrder = order.size() == 101;
    for (size_t i = 0; inOrder && i < order.size(); ++i)
        inOrder = order[i] == int(i);
    if (!inOrder || !allOnMain) {
        std::fprintf(stderr, "early work out of order (%zu items) or off the main thread\n", order.size());
        return 1;
    }
    return 0;
}
