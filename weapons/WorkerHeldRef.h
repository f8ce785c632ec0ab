#pragma once
// The reference rule of the weapons' objects that a worker thread holds
// (bullets, rockets, gunners): the maker's reference is never given back
// and the object never enters the release pool, so the object goes when a
// release leaves only the maker's, whichever thread lets go last, and only
// once. The caller destroys it through engine::Ref::destroy, which defers a
// worker's destruction to the main thread.

#include <atomic>
#include <string>

#include "engine/Log.h"

// One release on count; true when the object is to be destroyed now.
inline bool releaseLeavesTheMaker(std::atomic<unsigned>& count, std::atomic<bool>& destroying, const char* what) {
    const unsigned before = count.fetch_sub(1, std::memory_order_acq_rel);
    if (before == 0) {
        count.store(0);
        engine::logError("weapons", std::string("release of a ") + what + " that has no reference left");
        return false;
    }
    return before <= 2 && !destroying.exchange(true, std::memory_order_acq_rel);
}
