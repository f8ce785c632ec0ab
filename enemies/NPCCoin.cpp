/*
 * Runs a coin as two timed phases that share lifeTimer, lifeTime, velocity and startPos. init
 * starts the bounce, and when its time is up update calls the endAction stored at creation.
 * clearOut and clearOutF stop update, refill the shared fields for a flight and hand over to
 * clearStep, which removes the coin.
 */
#include "enemies/NPCCoin.h"

#include <algorithm>
#include <cmath>

#include "app/SoundFunctions.h"
#include "enemies/NPC.h"
#include "engine/Animate.h"
#include "engine/Random.h"

namespace {
constexpr float kGravity = 1000;      // px/s^2 of the bounce
constexpr float kJumpSpeed = 480;     // px/s up at the jump
constexpr float kHomeSpeed = 1000;    // px/s of height to the counter
constexpr float kShortestFlight = 0.2f;
constexpr float kTopY = 1160;         // where a coin after a defeat leaves
constexpr float kTopSpeed = 500;      // px/s
constexpr int kCoinZ = 1200;          // above every enemy
}  // namespace

const engine::Vec2 NPCCoin::_end_pos(320, 143);
NPCCoin::EndAction NPCCoin::clearFunc = &NPCCoin::clearOut;
bool NPCCoin::_ableToPlayEffect = false;

NPCCoin* NPCCoin::create(engine::Texture2D*, const engine::Vec2& position) {
    auto* coin = new (std::nothrow) NPCCoin;
    return engine::finishCreate(coin, coin && coin->init(position));
}

bool NPCCoin::init(const engine::Vec2& position) {
    if (!NPC::_gold_coin_frame || !initWithSpriteFrame(NPC::_gold_coin_frame.get())) return false;
    startPos = position;
    setPosition(position);
    engine::Animation* spin =
        NPC::_gold_coin_efc ? NPC::_gold_coin_efc.get() : NPC::cachedAnimation("npc_drop_gold_effect");
    if (engine::Animate* animate = engine::Animate::create(spin)) runAction(animate);
    lifeTimer = 0;
    lifeTime = static_cast<float>(engine::Random::randomInt(24, 40)) * 0.1f;
    // Copied per coin, so changing clearFunc later affects only coins created afterwards.
    endAction = clearFunc;
    startJump();
    return true;
}

void NPCCoin::playClink(const char* sound) {
    if (!_ableToPlayEffect) return;
    _ableToPlayEffect = false;
    PLAY_EFFECT(sound);
}

void NPCCoin::startJump() {
    playClink("sfx_drop_coin_0");
    velocity = engine::Vec2(static_cast<float>(engine::Random::randomInt(-60, 60)), kJumpSpeed);
    scheduleUpdate();
}

void NPCCoin::update(float) {
    const float pl = LogicTimer::currentPassLogic;
    lifeTimer += pl;
    if (lifeTimer > lifeTime) {
        if (endAction) (this->*endAction)();
        return;
    }
    engine::Vec2 at = getPosition() + velocity * pl;
    // Gravity acts after the move. 480 px/s against 1000 px/s^2 peaks about 115 px up and lands
    // after about 0.96 s.
    velocity.y -= pl * kGravity;
    // A landing at -480 px/s leaves at 240, so the next hop is about a quarter as high; the
    // sideways drift halves too.
    if (at.y < startPos.y) {
        at.y = startPos.y;
        velocity.x *= 0.5f;
        velocity.y = -0.5f * velocity.y;
    }
    setPosition(at);
}

void NPCCoin::clearOut() {
    unscheduleUpdate();
    startPos = getPosition();
    // The lower limit also keeps the division below from using zero when the coin is level with
    // the counter.
    lifeTime = std::max(std::fabs(startPos.y - _end_pos.y) / kHomeSpeed, kShortestFlight);
    if (getParent()) getParent()->reorderChild(this, kCoinZ);
    lifeTimer = 0;
    // Chosen so that start + velocity * t^2 meets the counter at t = lifeTime. From y 643 the
    // height is 500 px, the flight 0.5 s and the factor 4; at half the time a quarter of the path
    // is covered.
    velocity = (_end_pos - startPos) * (1.f / (lifeTime * lifeTime));
    schedule(schedule_selector(NPCCoin::clearStep));
}

void NPCCoin::clearOutF() {
    unscheduleUpdate();
    startPos = getPosition();
    lifeTimer = 0;
    const float d = kTopY - startPos.y;
    lifeTime = d / kTopSpeed;
    if (!(lifeTime > 0)) {  // at or above the top already: nothing to fly
        removeFromParentAndCleanup(true);
        return;
    }
    velocity = engine::Vec2(0, d / (lifeTime * lifeTime));
    schedule(schedule_selector(NPCCoin::clearStep));
}

void NPCCoin::clearStep(float) {
    lifeTimer += LogicTimer::currentPassLogic;
    if (lifeTimer > lifeTime) {
        playClink("sfx_drop_coin_2");
        removeFromParentAndCleanup(true);
        return;
    }
    setPosition(startPos + velocity * (lifeTimer * lifeTimer));
}
