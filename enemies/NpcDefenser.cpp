/*
 * This titan alternates between walking and standing behind a shield, as a chain of step
 * functions. The first walk leads to raising, holding and lowering, and then to a second kind of
 * walk that can lead back to raising. Each change of state swaps stepFunc and prepares the frame
 * index and timers that the states share. While invulnerable is set both hit methods return 0, and
 * the hit test reads a copy written by publishHitView.
 */
#include "enemies/NpcDefenser.h"

#include <new>

#include "battle/BattleRunningData.h"
#include "engine/ActionInterval.h"
#include "engine/Animate.h"
#include "engine/Random.h"

namespace {
constexpr int kStyles = 2;
constexpr int kFirstInfoId = 41045;
constexpr float kFrameGap = 0.032f;
constexpr float kLastShieldY = 160;  // below it no more shields, and the rush
constexpr float kRush = 1.03f;
constexpr float kArrivalY = -160;
constexpr float kShieldLift = 48;
constexpr float kEffectFrame = 0.04f;
constexpr unsigned kCoins = 20;
const engine::Color3B kWhite(255, 255, 255);

struct DefenserLook {
    const char* shadow;
    bool ownBurst;  // the "boom_1_" burst instead of the common one
    int bodyLift, burstY, burstX, barHeight;
    int moveFrames, shieldFrames, dieFrames, effectFrames;
    float halfWidth, height;
};
// The values are positional. Style 0 reads as body lift 118, burst y 80, burst x 0 and bar height
// 108, then 24 walking, 9 shield, 25 dying and 4 effect frames, and a hit box 25 to each side and
// 92 high. A new field has to go into both rows at the same place.
constexpr DefenserLook kLooks[kStyles] = {
    {"shadow_size_1.png", false, 118, 80, 0, 108, 24, 9, 25, 4, 25, 92},
    {"shadow_size_0.png", true, 90, 16, 0, 208, 32, 21, 49, 2, 46, 128},
};

}  // namespace

NpcTitan::Styles& NpcDefenser::allStyles = *new NpcTitan::Styles;
std::vector<engine::RefPtr<engine::Animation>>& NpcDefenser::allEffects =
    *new std::vector<engine::RefPtr<engine::Animation>>;

NpcDefenser* NpcDefenser::create(int style, float hp, float damage, float speed, int shieldLine, int walkMin,
                                 int walkMax, int holdMin, int holdMax) {
    auto* npc = new (std::nothrow) NpcDefenser;
    return engine::finishCreate(
        npc, npc && npc->init(style, hp, damage, speed, shieldLine, walkMin, walkMax, holdMin, holdMax));
}

void NpcDefenser::preloadStyles() {
    const engine::RefPtr<engine::Animation> ownBurst = cacheFrames("boom_1_", 28, 0.03f, 1, "defenser_boom_dead_1");
    allStyles.clear();
    allEffects.clear();
    for (int i = 0; i < kStyles; ++i) {
        const DefenserLook& look = kLooks[i];
        SharedArt art = loadBigWalkerArt(look.shadow);
        // Only style 1 swaps the common death burst for its own, which was cached once before the
        // loop.
        if (look.ownBurst) art.death = ownBurst;
        const std::string stem = "boss_defense_" + std::to_string(i);
        std::shared_ptr<BossStyle> s = newLook(
            art, {kFirstInfoId + i, stem, look.moveFrames, "_defense_", look.shieldFrames, look.dieFrames, look.burstX});
        s->bodyLift = look.bodyLift;
        s->burstY = look.burstY;
        s->barY = s->bodyY + static_cast<float>(look.barHeight);
        allStyles.push_back(std::move(s));
        // Pushed in the same pass as the look, so that one index fits both lists.
        allEffects.push_back(
            cacheFrames(stem + "_shield_", look.effectFrames, kEffectFrame, engine::kRepeatForever, stem + "_shield"));
    }
}

bool NpcDefenser::init(int styleIndex, float h, float d, float v, int shieldLine, int walkMin, int walkMax,
                       int holdMin, int holdMax) {
    // Stays set until the hit points, speed and hit box are in place, so a hit that comes during
    // set-up does nothing.
    invulnerable = true;
    if (!enterStyle(styleIndex, allStyles, "shield bearer")) return false;
    const size_t index = static_cast<size_t>(styleIndex);
    // Without an effect for this style the animation stays null, and the shield sprite then runs
    // no action.
    shieldAnim = index < allEffects.size() ? allEffects[index] : engine::RefPtr<engine::Animation>();
    stopLine = shieldLine;
    coinCount = kCoins;
    if (!addBody()) return false;
    hpBar = addBar();
    shieldSprite = engine::Sprite::create();
    if (!shieldSprite) return false;
    shieldSprite->setTexture(_textureBIG.get());
    shieldSprite->setPosition(style->bodyX, style->bodyY + kShieldLift);
    shieldSprite->setVisible(false);
    addChild(shieldSprite, 3);
    // The effect loops from creation on while the sprite is hidden; raising and lowering only
    // switch its visibility.
    if (shieldAnim) shieldSprite->runAction(engine::Animate::create(shieldAnim.get()));
    // Can run before the walk and hold times are stored, because the first walk is ended by the
    // shield line and uses neither.
    activeMotion();
    defenceTimeMin = static_cast<float>(walkMin);
    defenceTimeMax = static_cast<float>(walkMax);
    holdTimeMin = static_cast<float>(holdMin);
    holdTimeMax = static_cast<float>(holdMax);
    scoreAsStyle();
    moveSpeed = v;
    hp = maxHp = h;
    arrivalDamage = d;
    hurtBack = 0;
    hitHalfWidth = kLooks[index].halfWidth;
    hitHeight = kLooks[index].height;
    invulnerable = false;
    return true;
}

void NpcDefenser::publishHitView() {
    NpcTitan::publishHitView();
    shieldView = {hitHalfWidth, hitHeight, invulnerable};
}

bool NpcDefenser::checkBullethit(const engine::Vec2& point) {
    // The shield is not tested here, so a bullet still strikes a shielded body; getHits then turns
    // the hit into 0.
    return boxHit(point, shieldView.hitHalfWidth, shieldView.hitHeight);
}

int NpcDefenser::getHits(float damage, int weaponId) { return invulnerable ? 0 : NpcTitan::getHits(damage, weaponId); }

int NpcDefenser::getHitsByAI(float damage, int id) { return invulnerable ? 0 : NpcTitan::getHitsByAI(damage, id); }

// --- the first walk ---------------------------------------------------------------------

void NpcDefenser::activeMotion() {
    NpcTitan::activeMotion();
    // Set after the base call, so that this class's step is the one that remains.
    stepFunc = static_cast<StepFunc>(&NpcDefenser::motionStep);
}

void NpcDefenser::motionStep(float dt) {
    setPositionY(getPositionY() - moveSpeed * dt);
    if (frameTimer + dt > kFrameGap) {
        nextMoveFrame();
        // Tested only when the frame changes, so the titan may pass the line by a few steps before
        // it stops.
        if (getPositionY() < static_cast<float>(stopLine)) activeDefense();
    } else {
        frameTimer += dt;
    }
}

// --- the shield -------------------------------------------------------------------------

void NpcDefenser::activeDefense() {
    stepFunc = static_cast<StepFunc>(&NpcDefenser::defenseStep);
    frameIndex = 0;
    // Raising does not advance this timer, so the hold that follows starts from zero.
    stateTimer = 0;
}

void NpcDefenser::defenseStep(float dt) {
    if (!actionFramesStep(dt)) return;
    // Reached only in the step in which the raising frames are finished. Bounds of 1000 and 3000
    // ms with a draw in the middle give a hold of 2 s.
    stateDuration = drawnSeconds(holdTimeMin, holdTimeMax);
    stepFunc = static_cast<StepFunc>(&NpcDefenser::defenseStep2);
    invulnerable = true;
    shieldSprite->setVisible(true);
    // White shows the texture in its own colours, so a tint left by a hit does not last through
    // the hold.
    bodySprite->setColor(kWhite);
}

void NpcDefenser::defenseStep2(float dt) {
    stateTimer += dt;
    if (stateTimer > stateDuration) {
        // The lowering starts from the last shield frame: with 9 frames it runs from 8 down to 0.
        // From this step on the titan can be hurt again.
        frameIndex = static_cast<int>(style->actionFrames.size()) - 1;
        stepFunc = static_cast<StepFunc>(&NpcDefenser::defenseStep3);
        invulnerable = false;
        shieldSprite->setVisible(false);
    }
}

void NpcDefenser::defenseStep3(float dt) {
    // From a timer at zero and with steps of 1/60 s, the first step only adds 0.0167; the second
    // would reach 0.0333, above the gap, so a frame is shown every second step.
    if (frameTimer + dt > kFrameGap) {
        frameTimer = 0;
        if (frameIndex >= 0) {
            showFrame(style->actionFrames, frameIndex);
            bodySprite->setColor(kWhite);
            --frameIndex;
        } else {
            // Reached with the index at -1, one gap after frame 0 was shown. An empty frame list
            // starts at -1 and so comes straight here.
            activeMove();
        }
    } else {
        frameTimer += dt;
    }
}

// --- walking on -------------------------------------------------------------------------

void NpcDefenser::activeMove() {
    stepFunc = static_cast<StepFunc>(&NpcDefenser::moveStep);
    stateDuration = drawnSeconds(defenceTimeMin, defenceTimeMax);
    frameIndex = 0;
    stateTimer = 0;
    frameTimer = 0;
}

void NpcDefenser::moveStep(float dt) {
    const float y = getPositionY() - moveSpeed * dt;
    setPositionY(y);
    frameTimer += dt;
    stateTimer += dt;
    if (frameTimer > kFrameGap) nextMoveFrame();
    if (y >= kLastShieldY) {
        // Both conditions must hold: the drawn walk is over and the titan is below its shield
        // line. The return keeps the rush and the arrival test for heights below kLastShieldY.
        if (stateTimer > stateDuration && y < static_cast<float>(stopLine)) activeDefense();
        return;
    }
    moveSpeed *= kRush;
    if (y < kArrivalY) {
        BattleRunningData::data.changeHP(-arrivalDamage);
        deactiveMotion();
        pushOut();
        // Gone from the field now; the release pool lets the object go
        // after this step.
        retain();
        autorelease();
        // Comes after pushOut and after the extra reference above, because the removal gives up
        // the parent's hold while this step is still running.
        removeFromParentAndCleanup(true);
    }
}

// --- death ------------------------------------------------------------------------------

void NpcDefenser::deactiveMotion() {
    frameIndex = 0;
    frameTimer = 0;
    destoryUpdate();
}

void NpcDefenser::goDeath() {
    // The sprite belongs to this class, so the base death does not hide it. It matters for a death
    // during the hold, the one state in which the sprite is visible.
    shieldSprite->setVisible(false);
    NpcTitan::goDeath();
}
