/*
 * Adds a breakable part's own behaviour to BossPart. boxOrigin tells the base where the part's box
 * starts on the screen, and goDeath lays a one-shot blast over the broken part. The blast is a
 * child that removes itself when its animation ends.
 */
#include "bosses/NpcBoss8Item.h"

#include <new>

#include "engine/ActionInstant.h"
#include "engine/Animate.h"
#include "engine/ActionInterval.h"
#include "engine/Animation.h"
#include "engine/Log.h"

namespace {
constexpr float kCornerX = 152, kCornerY = 118.5f;  // the shadow's lower-left corner from the boss
}

engine::RefPtr<engine::Animation> NpcBoss8Item::_anim_boom;

NpcBoss8Item* NpcBoss8Item::create(engine::SpriteFrame* frame, engine::SpriteFrame* deadFrame,
                                   const engine::Rect& rect, float hp) {
    auto* npc = new (std::nothrow) NpcBoss8Item;
    return engine::finishCreate(npc, npc && npc->init(frame, deadFrame, rect, hp));
}

bool NpcBoss8Item::init(engine::SpriteFrame* frame, engine::SpriteFrame* deadFrame_, const engine::Rect& rect,
                        float hp_) {
    return initPart(frame, deadFrame_, rect, hp_);
}

bool NpcBoss8Item::boxOrigin(engine::Vec2* origin) const {
    // Only positions are added, not scale or rotation. With the boss at (320, 600), the body at
    // (0, 0) and the part at (10, 20), the origin is (178, 501.5).
    const engine::Node* body = getParent();
    const engine::Node* boss = body ? body->getParent() : nullptr;
    if (!boss) return false;
    *origin = boss->getPosition() + body->getPosition() + getPosition() - engine::Vec2(kCornerX, kCornerY);
    return true;
}

void NpcBoss8Item::goDeath() {
    // A false from breakOff ends the call before a blast is made.
    if (!breakOff()) return;
    engine::Sprite* boom = engine::Sprite::createWithTexture(getTexture(), engine::Rect());
    if (!boom) {
        engine::logError("bosses", "boss 8's part: its blast could not be made");
        return;
    }
    // The box is measured from the part's anchor.
    boom->setPosition(engine::Vec2(hitRect.getMidX(), hitRect.getMidY()) + getAnchorPointInPoints());
    addChild(boom);
    boom->runAction(engine::Sequence::create(engine::Animate::create(_anim_boom ? _anim_boom.get() : engine::Animation::create()),
                                             engine::RemoveSelf::create()));
}
