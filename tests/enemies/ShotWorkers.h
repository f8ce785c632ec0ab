#pragma once
// Workers in the bullet pattern for the threaded enemy tests: a shot's
// record, the worker's passes (try-lock, test the published views, record
// and retain the victims, unlock, sleep) and the main thread's side that
// applies the recorded hits a frame later and lets go.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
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

// The hits every shot recorded so far; the kills among them.
inline int applyShots(const std::vector<std::shared_ptr<Shot>>& shots, float damage) {
    int kills = 0;
    for (const auto& shot : shots) kills += applyShot(*shot, damage);
    return kills;
}

// The workers' turn after a frame (half a millisecond), then their hits.
inline int shotsTurn(const std::vector<std::shared_ptr<Shot>>& shots, float damage) {
    std::this_thread::sleep_for(std::chrono::microseconds(500));
    return applyShots(shots, damage);
}

// Every registered enemy taken out and sent to its death.
inline void clearField() {
    while (NPC::forceDeadOne()) {
    }
}

// Real-time shots running forever (passes 1 << 30, retry and pass 1 ms),
// one at each point; every second one passes through.
inline std::vector<std::shared_ptr<Shot>> startShots(const std::vector<engine::Vec2>& points) {
    std::vector<std::shared_ptr<Shot>> shots;
    for (size_t i = 0; i < points.size(); ++i) {
        auto shot = std::make_shared<Shot>();
        shot->point = points[i];
        shot->passThrough = i % 2 == 1;
        shots.push_back(shot);
        if (!engine::startWorker([shot] { runShot(shot, 1, 1, 1 << 30); })) shots.pop_back();
    }
    return shots;
}

// Tells the shots to stop and waits up to 20 s for every worker to end;
// false when one is stuck.
inline bool stopShots(const std::vector<std::shared_ptr<Shot>>& shots) {
    for (const auto& shot : shots) shot->stop = true;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (engine::Clock::liveWorkers() > 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return engine::Clock::liveWorkers() == 0;
}

}  // namespace enemy_test
