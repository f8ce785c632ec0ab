#pragma once
// Workers in the bullet pattern for the threaded enemy tests: a shot's
// record, the worker's passes (try-lock, test the published views, record
// and retain the victims, unlock, sleep) and the main thread's side that
// applies the recorded hits a frame later and lets go.

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "enemies/NPC.h"
#include "engine/Clock.h"

namespace enemy_test {

// One shot's record, as a bullet keeps it: what its worker found, each
// victim retained. Guarded by NPC::npcMutex.
struct Shot {
    engine::Vec2 point;
    std::vector<NPC*> victims;
    std::atomic<bool> stop{false};
    bool passThrough = false;  // a sniper bullet: every enemy it crosses
};

// The bullet pattern: try-lock (sleeping between tries), test, record,
// retain, unlock; then wait for the next pass.
inline void runShot(const std::shared_ptr<Shot>& shot, int retryMs, int passMs, int passes) {
    for (int pass = 0; pass < passes && !shot->stop.load(); ++pass) {
        while (!NPC::npcMutex.try_lock()) engine::workerSleepMs(retryMs);
        for (NPC* npc : NPC::LivingNPCs) {
            if (npc->isFriendly() || !npc->checkBullethit(shot->point)) continue;
            if (std::find(shot->victims.begin(), shot->victims.end(), npc) != shot->victims.end()) continue;
            npc->retain();
            shot->victims.push_back(npc);
            if (!shot->passThrough) break;
        }
        NPC::npcMutex.unlock();
        engine::workerSleepMs(passMs);
    }
}

// The main thread's side: the hits recorded so far, then the references go.
inline int applyShot(Shot& shot, float damage) {
    std::vector<NPC*> victims;
    {
        NPC::RegistryLock lock;
        victims.swap(shot.victims);
    }
    int kills = 0;
    for (NPC* npc : victims) {
        npc->hitKind = 0;
        const bool wasAlive = npc->isActive;
        npc->getHits(damage, 7);
        kills += wasAlive && !npc->isActive;
        npc->release();
    }
    return kills;
}

}  // namespace enemy_test
