#pragma once
#include <QString>

namespace kit {
class ViewController;
}

// The very first launch covers the document browser with the launch scene until the tutorial service
// has answered once, or for about 19 seconds when it does not: its index page is fetched once a
// second, at most 19 times, on a worker. Later launches skip the wait.
namespace FirstLaunchWait {

// The user default whose presence marks that the app was launched before.
inline const QString launchedKey = QStringLiteral("isFristOpenApp");

bool launchedBefore();

// Marks the app as launched, presents the launch scene from `browser` and starts the fetches; the
// scene goes at the first success or after the last one. False when the bundle has no launch scene
// (then nothing waits).
bool start(kit::ViewController* browser);

// Test hook: how many ticks the wait runs (one fetch each but the last); 20 unless a test sets it.
void setTickCountForTesting(int ticks);

} // namespace FirstLaunchWait
