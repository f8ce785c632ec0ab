/*
 * LoopHit records the enemy it finds, and motionLogic takes that record, deals the damage and ends
 * the bullet. flyOut ends one by fading instead.
 */
#include "weapons/BulletAI.h"

#include "enemies/NPC.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"

BulletAI* BulletAI::create(engine::SpriteFrame* frame, engine::Animation* hitAnimation) {
    return finish(new (std::nothrow) BulletAI, frame, hitAnimation);
}

void BulletAI::LoopHit() { record(firstHit(publishedPosition(), true)); }

void BulletAI::motionLogic(float) {
    NPC* npc = takeRecord();
    if (!npc) return;
    alive.store(false, std::memory_order_release);
    npc->hitKind = 0;
    const int shown = npc->getHitsByAI(damage, -1);
    showDamage(shown, 0);
    npc->release();
    endWithHit();
}

void BulletAI::flyOut() {
    alive.store(false, std::memory_order_release);
    // Stops the flight, so only the 0.2 s fade is left before the bullet removes itself.
    unschedule(schedule_selector(Bullet::motionStep));
    runAction(engine::Sequence::create(engine::FadeTo::create(0.2f, 0), engine::RemoveSelf::create()));
}
