/*
 * Keeps a broken boss part burning. goDeath starts a repeating step that puts blasts on the owner,
 * inside the part's box; boxOrigin gives the owner's position as the point that box is measured
 * from. The step repeats with no end set here.
 */
#include "bosses/NpcBoss19Item.h"

#include <new>

#include "engine/ActionInstant.h"
#include "engine/Animate.h"
#include "engine/ActionInterval.h"
#include "engine/Animation.h"
#include "engine/Log.h"
#include "engine/Random.h"

namespace {
constexpr float kBoomEvery = 0.2f;
constexpr int kBoomZ = 6;
}  // namespace

engine::RefPtr<engine::Animation> NpcBoss19Item::_anim_boom;

NpcBoss19Item* NpcBoss19Item::create(engine::SpriteFrame* frame, engine::SpriteFrame* deadFrame,
                                     const engine::Rect& rect, float hp, engine::Node* owner) {
    auto* npc = new (std::nothrow) NpcBoss19Item;
    return engine::finishCreate(npc, npc && npc->init(frame, deadFrame, rect, hp, owner));
}

bool NpcBoss19Item::init(engine::SpriteFrame* frame, engine::SpriteFrame* deadFrame_, const engine::Rect& rect,
                         float hp_, engine::Node* owner_) {
    owner = owner_;
    return initPart(frame, deadFrame_, rect, hp_);
}

bool NpcBoss19Item::boxOrigin(engine::Vec2* origin) const {
    // Without an owner there is nothing to measure from, so the call reports failure and leaves
    // the output untouched.
    if (!owner) return false;
    *origin = owner->getPosition();
    return true;
}

void NpcBoss19Item::goDeath() {
    if (!breakOff()) return;
    _firstBoom = true;
    // _firstBoom is raised before this direct call, so it skips the draw; the scheduled calls each
    // draw.
    boomStep(0);
    schedule(schedule_selector(NpcBoss19Item::boomStep), kBoomEvery);
}

void NpcBoss19Item::boomStep(float) {
    const bool first = _firstBoom;
    _firstBoom = false;
    if (!first && engine::Random::randomInt(0, 1) != 0) return;
    if (!owner) return;
    engine::Sprite* boom = engine::Sprite::createWithTexture(getTexture(), engine::Rect());
    if (!boom) {
        engine::logError("bosses", "boss 19's part: a blast could not be made");
        return;
    }
    const int dx = engine::Random::randomInt(0, static_cast<int>(hitRect.size.width));
    const int dy = engine::Random::randomInt(0, static_cast<int>(hitRect.size.height));
    // hitRect is measured from the owner and the blast becomes the owner's child, so the owner's
    // position must not be added here.
    boom->setPosition(hitRect.origin.x + static_cast<float>(dx), hitRect.origin.y + static_cast<float>(dy));
    owner->addChild(boom, kBoomZ);
    boom->runAction(engine::Sequence::create(
        engine::Animate::create(_anim_boom ? _anim_boom.get() : engine::Animation::create()), engine::RemoveSelf::create()));
}
