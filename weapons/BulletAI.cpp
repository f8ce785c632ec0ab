#include "weapons/BulletAI.h"

#include "enemies/NPC.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"

BulletAI* BulletAI::create(engine::SpriteFrame* frame, engine::Animation* hitAnimation) {
    auto* bullet = new (std::nothrow) BulletAI;
    if (!bullet) return nullptr;
    bullet->init(frame);
    bullet->setEffect(hitAnimation);
    bullet->autorelease();  // a bullet never enters the pool: this does nothing
    return bullet;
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
    unschedule(schedule_selector(Bullet::motionStep));
    runAction(engine::Sequence::create(engine::FadeTo::create(0.2f, 0), engine::RemoveSelf::create()));
}
