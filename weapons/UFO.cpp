/*
 * Flies saucers in, has each pick up a civilian and carries it away. ActiveOnce makes the flyers,
 * init claims a civilian and starts the first flight, catchTarget begins the second, and deliver
 * ends it just before the node removes itself. Actions on the flyer chain these stages, and the
 * civilian handle is read afresh at each one because the civilian may have gone in between.
 */
#include "weapons/UFO.h"

#include <new>

#include "app/SoundFunctions.h"
#include "enemies/NpcCivilian.h"
#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"

const engine::Vec2 UFO::kStart(720, 640);
const engine::Vec2 UFO::kMiddle(320, 640);
const engine::Vec2 UFO::kLeftOut(-80, 640);
const engine::Vec2 UFO::kBottomOut(320, -96);

namespace {
constexpr float kWobble = 5, kWobbleTime = 0.1f;
constexpr float kCrossTime = 1;
}  // namespace

UFO* UFO::createOne() {
    auto* flyer = new (std::nothrow) UFO;
    return engine::finishCreate(flyer, flyer && flyer->init());
}

void UFO::ActiveOnce(engine::Node* parent) {
    if (!parent) return;
    for (int i = 0; i < kMostFlyers; ++i) {
        // Each flyer claims its civilian inside createOne, so this check sees only those still
        // unclaimed: three civilians give three flyers, and none still gives the first.
        if (i > 0 && !NpcCivilian::haveLivingNpc()) break;
        if (UFO* flyer = createOne()) parent->addChild(flyer, kZ);
    }
}

bool UFO::init() {
    if (!engine::Node::init()) return false;
    if (engine::Sprite* saucer = engine::Sprite::createWithSpriteFrameName("item_effect_ufo.png")) {
        saucer->setPosition(-320, -480);
        // Starting at one end of the swing lets the repeated turn to -5 and back to 5 join without
        // a jump.
        saucer->setRotation(kWobble);
        addChild(saucer, 2);
        saucer->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::RotateTo::create(kWobbleTime, -kWobble), engine::RotateTo::create(kWobbleTime, kWobble))));
    }
    light = engine::Sprite::createWithSpriteFrameName("item_effect_ufo_light.png");
    if (light) {
        light->setPosition(-320, -580);
        light->setVisible(false);
        addChild(light, 1);
    }
    setPosition(kStart);

    NpcCivilian* claim = NpcCivilian::saveAnCivilian();
    claimed = claim != nullptr;
    if (claim) {
        civilian = engine::NodeHandle<NpcCivilian>(claim);
        const engine::Vec2 target = claim->getPosition() + engine::Vec2(0, kAbove);
        runAction(engine::Sequence::create(
            engine::EaseSineOut::create(engine::MoveTo::create(kStart.distance(target) / kSpeed, target)),
            engine::CallFunc::create([this] { catchTarget(); })));
    } else {
        runAction(engine::Sequence::create(engine::EaseSineOut::create(engine::MoveTo::create(kCrossTime, kMiddle)),
                                           engine::EaseSineIn::create(engine::MoveTo::create(kCrossTime, kLeftOut)),
                                           engine::RemoveSelf::create()));
    }
    PLAY_EFFECT("sfx_item_ufo");
    return true;
}

void UFO::catchTarget() {
    if (NpcCivilian* held = civilian.get()) {
        held->FlowUp(this);
        if (light) light->setVisible(true);
    }
    // The time comes from the present position: from (320, 640) the way down is 736 px, or 1.84 s.
    runAction(engine::Sequence::create(
        engine::EaseSineIn::create(engine::MoveTo::create(getPosition().distance(kBottomOut) / kSpeed, kBottomOut)),
        engine::CallFunc::create([this] { deliver(); }), engine::RemoveSelf::create()));
}

void UFO::deliver() {
    if (NpcCivilian* held = civilian.get()) held->getSaved();
    civilian = engine::NodeHandle<NpcCivilian>();
}
