/*
 * Collects enemies on the worker and damages them in a later main-thread step without ending the
 * bullet. LoopHit fills found, LoopHitEnd passes it on, and applyPending strikes what has arrived.
 */
#include "weapons/SniperBullet.h"

#include <algorithm>
#include <thread>

#include "enemies/NPC.h"

SniperBullet* SniperBullet::create(engine::SpriteFrame* frame) {
    SniperBullet* b = finish(new (std::nothrow) SniperBullet, frame, nullptr);
    shapeStreak(b);
    return b;
}

void SniperBullet::shapeStreak(SniperBullet* b) {
    if (!b) return;
    // The anchor at the top keeps the tip in place while the scale grows.
    b->setAnchorPoint(engine::Vec2(0.5f, 1.0f));
    b->setScale(0);
}

SniperBullet::~SniperBullet() {
    for (NPC* npc : found) {
        // Enemies still in found were never handed over, so both of their references are let go
        // here.
        npc->release();
        npc->release();
    }
    for (NPC* npc : pending) npc->release();
    for (NPC* npc : touched) npc->release();
}

bool SniperBullet::meets(NPC*) const { return true; }

void SniperBullet::onTouchNpc(NPC* npc) {
    if (std::find(touched.begin(), touched.end(), npc) != touched.end()) return;
    if (std::find(found.begin(), found.end(), npc) != found.end()) return;
    npc->retain();  // for pending
    npc->retain();  // for touched
    found.push_back(npc);
}

void SniperBullet::LoopHit() {
    const engine::Vec2 at = publishedPosition();
    for (NPC* npc : NPC::LivingNPCs)
        if (meets(npc) && (npc->checkBullethit(at) || npc->checkBullethit(lastPoint))) onTouchNpc(npc);
    lastPoint = at;
}

void SniperBullet::LoopHitEnd() {
    if (found.empty()) return;
    while (!hitLock.try_lock()) std::this_thread::yield();
    pending.insert(pending.end(), found.begin(), found.end());
    hitLock.unlock();
    // The main thread may already have released its pending reference by now; the second one keeps
    // the enemy alive.
    touched.insert(touched.end(), found.begin(), found.end());
    found.clear();
}

void SniperBullet::grow(float) {
    // After 0.1 s of flight the scale is 0.4.
    if (getScale() < 1) setScale(std::min(1.f, static_cast<float>(flightTime) * kGrowth));
}

void SniperBullet::motionLogic(float passS) {
    grow(passS);
    applyPending();
}

void SniperBullet::applyPending() {
    if (!hitLock.try_lock()) return;
    std::vector<NPC*> hits;
    // Swapping the list out keeps the lock short, so the worker need not wait while the hits are
    // dealt.
    hits.swap(pending);
    hitLock.unlock();
    if (hits.empty()) return;
    const bool critical = rollCritical();
    for (NPC* npc : hits) {
        if (meets(npc)) {
            shoot->hit = 1;
            showDamage(strike(npc, 2, critical), critical ? 1 : 0);
        }
        // Released even when meets refuses the enemy, as its pending reference is used up either
        // way.
        npc->release();
    }
}
