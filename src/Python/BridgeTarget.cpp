/*
 * Keeps the installed target in one atomic pointer, so any thread may read it while another
 * replaces it.
 */
#include "Python/BridgeTarget.h"

#include <atomic>

namespace {
std::atomic<BridgeTarget*> current{nullptr};
}

void BridgeTarget::install(BridgeTarget* target)
{
    current.store(target);
}

BridgeTarget* BridgeTarget::installed()
{
    return current.load();
}
