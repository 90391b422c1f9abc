#include "Doc/FirstLaunchWait.h"

#include "Platform/Dispatch/Dispatch.h"
#include "Platform/Foundation/URLReading.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/Storyboard.h"
#include "Platform/UI/ViewController.h"
#include "Util/TutorialService.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>
#include <atomic>
#include <chrono>
#include <memory>

namespace FirstLaunchWait {
namespace {

constexpr std::chrono::milliseconds tickInterval{1000};
std::atomic<int> tickCount{20};

// Sleeps until `when`, waking early when the app quits, so that quitting never waits for the ticks.
void sleepUntil(std::chrono::steady_clock::time_point when, const std::atomic<bool>& quitting)
{
    while (!quitting && std::chrono::steady_clock::now() < when)
        QThread::msleep(50);
}

} // namespace

bool launchedBefore()
{
    return kit::UserDefaults::standard().value(launchedKey).isValid();
}

void setTickCountForTesting(int ticks)
{
    tickCount = ticks;
}

bool start(kit::ViewController* browser)
{
    // Stored before the wait, so a launch that ends during the wait is followed by one without it.
    kit::UserDefaults::standard().setString(launchedKey, launchedKey);
    const std::optional<kit::Storyboard> storyboard = kit::Storyboard::named(QStringLiteral("LaunchScreen"));
    kit::ViewController* scene = storyboard ? storyboard->instantiateViewController(QStringLiteral("FristView")) : nullptr;
    if (!scene)
        return false;
    scene->setModalPresentationStyle(kit::ModalPresentationStyle::FullScreen);
    browser->present(scene, false);

    auto quitting = std::make_shared<std::atomic<bool>>(false);
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, scene, [quitting] { *quitting = true; });
    QPointer<kit::ViewController> shown(scene);
    const QUrl index = TutorialService::indexURL();
    const int ticks = tickCount;
    kit::Dispatch::globalQueue(kit::QoS::Default).async([shown, quitting, index, ticks] {
        // Ticks fall due once a second; those that fall due during a slow fetch run as one, at its end.
        // No fetch runs past the last tick, so the wait ends on time however slowly the service answers.
        auto due = std::chrono::steady_clock::now();
        const auto lastTick = due + (ticks - 1) * tickInterval;
        for (int counter = ticks - 1; counter > 0 && !*quitting; --counter) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(lastTick - std::chrono::steady_clock::now());
            if (left.count() <= 0 || kit::readURL(index, kit::kDefaultMaxBodyBytes, left))
                break;
            due = std::max(due + tickInterval, std::chrono::steady_clock::now());
            sleepUntil(due, *quitting);
        }
        kit::Dispatch::mainQueue().async([shown] {
            if (shown)
                shown->dismiss(false);
        });
    });
    return true;
}

} // namespace FirstLaunchWait
