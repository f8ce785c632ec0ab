/*
 * Drives an enemy that walks straight down the field, from loading its looks to clearing its
 * corpse. Preloading builds a shared list of immutable styles, and init picks one, makes the body
 * as a child of the shadow sprite and installs motionStep as the step function. From then on each
 * step moves the walker and ends either in walkStep, which families override for their own extras,
 * or in arrival, which stops the stepping and charges the damage. Death comes in two parts:
 * goDeath freezes the walker at once, and deadStep later plays the show and removes it. Most
 * methods use style and bodySprite unchecked, so nothing but create should lead to them.
 */
#include "enemies/NpcWalker.h"

#include <algorithm>
#include <array>
#include <new>
#include <string>

#include "battle/BattleRunningData.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Animate.h"
#include "engine/AnimationCache.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/SpriteFrameCache.h"
#include "ui/NumberedFrames.h"

namespace {
constexpr const char* kTag = "enemies";
constexpr int kStyles = 21;
constexpr int kFirstInfoId = 11000;
constexpr float kSwayRate = 40;     // degrees per second
constexpr float kSwayLimit = 4;     // degrees either side
constexpr int kStartTilt = 8;       // degrees either side at the start
constexpr float kRushY = 180;       // below it the walker gathers speed
constexpr float kRush = 1.03f;      // per step
constexpr float kArrivalY = -120;
constexpr float kBoxHalfWidth = 18;
constexpr float kBoxHeight = 64;
constexpr float kFlash = 0.032f;    // s the body stays red after a hit
constexpr float kDeathDelay = 0.1f;
const engine::Color3B kRed(255, 0, 0);
const engine::Color3B kWhite(255, 255, 255);
}  // namespace

// Bound to a heap vector that is never deleted, so static destruction at exit does not release the
// styles or the frames they hold.
std::vector<std::shared_ptr<const WalkerStyle>>& NpcWalker::allStyles =
    *new std::vector<std::shared_ptr<const WalkerStyle>>;

NpcWalker* NpcWalker::create(int style, float hp, float damage, float speed) {
    auto* npc = new (std::nothrow) NpcWalker;
    return engine::finishCreate(npc, npc && npc->init(style, hp, damage, speed));
}

void NpcWalker::preloadStyles() {
    _gold_coin_frame = frameNamed("battle_object_coin_0.png");

    _monster_pops.clear();
    for (const std::string& name : numberedFrameNames("pop_monster_", 0, 9))
        _monster_pops.emplace_back(frameNamed(name));

    _gold_coin_efc =
        numberedAnimation("battle_object_coin_", 0, 9, 0.033f, MissingFrame::kRefuse, engine::kRepeatForever);
    // Stored only when it was built, so a failed build leaves any entry already under this name
    // alone.
    if (_gold_coin_efc) engine::AnimationCache::getInstance()->addAnimation(_gold_coin_efc.get(), "npc_drop_gold_effect");

    // With no walkFrames function each look loads its standing frame alone. The loadDeath(1) call
    // also fills the cache entry that deadStep falls back on.
    buildStyles({kStyles, kFirstInfoId, "shadow_size_2.png", 2, loadDeath(1), "normal_", Stand::kFeet, nullptr},
                allStyles);
}

engine::SpriteFrame* NpcWalker::frameNamed(const std::string& name) {
    return engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
}

engine::RefPtr<engine::Animation> NpcWalker::loadDeath(int size) {
    const std::string name = "zombie_dead_size_" + std::to_string(size);
    engine::RefPtr<engine::Animation> death =
        numberedAnimation("dead_size_" + std::to_string(size) + "_", 0, 15, 0.04f, MissingFrame::kRefuse);
    // A fresh build goes into the cache under the name; when the build yields nothing, an
    // animation cached earlier under that name is used instead.
    if (death)
        engine::AnimationCache::getInstance()->addAnimation(death.get(), name);
    else
        death = cachedAnimation(name);
    return death;
}

void NpcWalker::buildStyles(const StyleRecipe& recipe, std::vector<std::shared_ptr<const WalkerStyle>>& styles) {
    engine::SpriteFrame* shadow = frameNamed(recipe.shadow);
    // Three stains, numbered 0 to 2; deadStep draws its random pick from the same range, so the
    // two must change together.
    std::array<engine::SpriteFrame*, 3> blood{};
    const std::vector<std::string> bloodNames = numberedFrameNames(
        "blood_size_" + std::to_string(recipe.bloodSize) + "_", 0, static_cast<int>(blood.size()) - 1);
    for (size_t k = 0; k < blood.size(); ++k) blood[k] = frameNamed(bloodNames[k]);
    // A missing shadow frame counts as 0 by 0, which puts the body at the sprite's own origin.
    const float shadowW = shadow ? shadow->getOriginalSize().width : 0.f;
    const float shadowH = shadow ? shadow->getOriginalSize().height : 0.f;

    styles.clear();
    styles.reserve(static_cast<size_t>(recipe.count));
    for (int i = 0; i < recipe.count; ++i) {
        auto s = std::make_shared<WalkerStyle>();
        s->info = EnemyInfo::getInfoById(recipe.firstInfoId + i);
        s->deathAnim = recipe.death;
        for (size_t k = 0; k < blood.size(); ++k) s->bloodFrames[k] = blood[k];
        s->shadowFrame = shadow;
        if (recipe.walkFrames) s->frameCount = recipe.walkFrames(i);
        // At least one name is always asked for: a frameCount of 8 gives frames 0 to 7, and a
        // frameCount of 0 still gives frame 0, the standing one.
        const std::vector<std::string> bodyNames =
            numberedFrameNames(recipe.body + std::to_string(i) + "_", 0, std::max(1, s->frameCount) - 1);
        for (size_t k = 0; k < bodyNames.size(); ++k) s->bodyFrames[k] = frameNamed(bodyNames[k]);
        // Half the body's height, cut to whole pixels: a frame 75 px tall gives 37.
        if (s->bodyFrames[0]) s->bodyLift = static_cast<int>(s->bodyFrames[0]->getOriginalSize().height / 2);
        // Child positions count from the shadow sprite's lower left corner, so half its size is
        // its centre.
        s->bodyX = shadowW / 2;
        s->bodyY = shadowH / 2;
        if (recipe.stand == Stand::kCentreUnderBar) s->bodyY += static_cast<float>(s->bodyLift);
        if (recipe.stand != Stand::kFeet) {
            // The bar's centre stands 16 px above the head.
            s->barX = s->bodyX;
            // Twice bodyLift is the body's height, and twice 8 is the gap. With a shadow 20 px
            // tall and a body of 80, bodyLift is 40, the head is at 10 + 80 = 90 and the bar at 10
            // + 96 = 106.
            s->barY = shadowH / 2 + 2.f * static_cast<float>(s->bodyLift + 8);
        }
        styles.push_back(std::move(s));
    }
}

bool NpcWalker::init(int styleIndex, float h, float d, float v) {
    // Asked through the virtual styleList, so a derived family has its index checked against its
    // own looks. Before any preload the list is empty and each index is refused.
    const std::vector<std::shared_ptr<const WalkerStyle>>& styles = styleList();
    if (styleIndex < 0 || static_cast<size_t>(styleIndex) >= styles.size()) {
        engine::logError(kTag, std::string(familyName()) + " style " + std::to_string(styleIndex) +
                                   " is not one of the " + std::to_string(styles.size()) + " loaded");
        return false;
    }
    if (!NPC::init()) return false;
    style = styles[static_cast<size_t>(styleIndex)];
    if (style->shadowFrame) setSpriteFrame(style->shadowFrame.get());
    // A look without a body frame still gets an empty sprite, because the motion and hit methods
    // use bodySprite without a null check.
    bodySprite = style->bodyFrames[0] ? engine::Sprite::createWithSpriteFrame(style->bodyFrames[0].get())
                                      : engine::Sprite::create();
    if (!bodySprite) return false;
    bodySprite->setPosition(style->bodyX, style->bodyY);
    // Anchored at the bottom centre, so the position is where the feet stand and the sway pivots
    // about them.
    bodySprite->setAnchorPoint(engine::Vec2(0.5f, 0.f));
    addChild(bodySprite, 2);
    enemyId = style->info.id;
    score = style->info.point > 0 ? static_cast<unsigned>(style->info.point) : 0u;
    deadSoundIndex = 1;
    moveSpeed = v;
    hp = h;
    damage = d;
    // Must come after bodySprite is made, since activeMotion flips it.
    activeMotion();
    // The start tilt may lie outside the sway limits; swayStep then turns it back. From 7 degrees,
    // for example, the first step already sets a negative rate.
    bodySprite->setRotation(static_cast<float>(engine::Random::randomInt(-kStartTilt, kStartTilt)));
    return true;
}

void NpcWalker::activeMotion() {
    swayRate = kSwayRate;
    bodySprite->setFlippedX(engine::Random::randomInt(0, 1) == 1);
    stepFunc = static_cast<StepFunc>(&NpcWalker::motionStep);
    frameTimer = 0;
    frameIndex = engine::Random::randomInt(0, 7);
}

void NpcWalker::deactiveMotion() { destoryUpdate(); }

void NpcWalker::motionStep(float dt) {
    // Uses the speed from before this step's rush, so a gain in speed shows from the next step on.
    const float y = getPositionY() - moveSpeed * dt;
    setPositionY(y);
    if (y < kRushY) {
        // Compounds once per call, whatever dt is: after 24 steps below the line the speed has
        // about doubled (1.03 to the 24th is 2.03).
        moveSpeed *= kRush;
        if (y < kArrivalY) {
            // Stepping is stopped first, so arrival is handled once although the node stays for
            // another 0.1 s. touchTarget runs before damage is read, and the return skips walkStep
            // for a walker that is done.
            deactiveMotion();
            touchTarget();
            BattleRunningData::data.changeHP(-damage);
            pushOut();
            runAction(engine::Sequence::create(engine::DelayTime::create(0.1f), engine::RemoveSelf::create()));
            return;
        }
    }
    walkStep(dt);
}

void NpcWalker::walkStep(float dt) {
    popStep(dt, 200);
    swayStep(dt, kSwayRate);
}

void NpcWalker::popStep(float dt, int longestTenths) {
    popTimer -= dt;
    if (popTimer < 0) {
        // Drawn in tenths of a second: 30 to 200 gives 3 to 20 s. longestTenths must therefore be
        // at least 30.
        popTimer = static_cast<float>(engine::Random::randomInt(30, longestTenths)) * 0.1f;
        showPop();
    }
}

// Only builds the bar: the caller has to store it in hpBar and set maxHp, by which goHurt divides
// as soon as hpBar is set. The style must already be chosen.
NpcHPView* NpcWalker::addBar(
    const std::pair<engine::RefPtr<engine::SpriteFrame>, engine::RefPtr<engine::SpriteFrame>>& frames) {
    NpcHPView* bar = NpcHPView::create(frames.first.get(), frames.second.get());
    if (bar) {
        bar->setPosition(style->barX, style->barY);
        bar->setProgress(1);
        addChild(bar, 3);
    }
    return bar;
}

// The rate passed in is taken up only past a limit; between the limits the tilt goes on with the
// stored swayRate. At 40 degrees per second and a dt of 0.02 s a step is 0.8 degrees, so a tilt of
// 4.2 turns back to 3.4 and then carries on towards -4.
void NpcWalker::swayStep(float dt, float rate) {
    const float r = bodySprite->getRotation();
    if (r > kSwayLimit)
        swayRate = -rate;
    else if (r < -kSwayLimit)
        swayRate = rate;
    bodySprite->setRotation(r + dt * swayRate);
}

bool NpcWalker::checkBullethit(const engine::Vec2& point) {
    // Tests the published copy of the position, not the node, as the call may come from another
    // thread. Until something is published, no bullet hits.
    if (!hitView.published) return false;
    const float dy = point.y - hitView.position.y;
    const float dx = point.x - hitView.position.x;
    // Edges count as hits: a walker published at (100, 300) is hit from x 82 to 118 and y 300 to
    // 364.
    return dy >= 0 && dy <= kBoxHeight && dx >= -kBoxHalfWidth && dx <= kBoxHalfWidth;
}

// Shows the hit points as they stand and subtracts nothing itself.
void NpcWalker::goHurt() {
    if (hpBar) hpBar->setProgress(hp / maxHp);
    bodySprite->setColor(kRed);
    setPositionY(getPositionY() + hurtBack);
    // The push changed the height, on which the drawing order depends.
    if (getParent()) getParent()->reorderChild(this, depthOrder(getPositionY()));
    // Restarts the flash, so under rapid hits the body stays red until 0.032 s after the last one.
    unschedule(schedule_selector(NpcWalker::whiteBack));
    scheduleOnce(schedule_selector(NpcWalker::whiteBack), kFlash);
}

void NpcWalker::whiteBack(float) { bodySprite->setColor(kWhite); }

// Motion stops first so that the walker stands still during the delay. goHurt gives the last push
// and flash but also schedules whiteBack, which has to be cancelled after it: at 0.032 s it would
// turn the body white well before deadStep at 0.1 s.
void NpcWalker::goDeath() {
    playDeadEffect();
    deactiveMotion();
    goHurt();
    unschedule(schedule_selector(NpcWalker::whiteBack));
    scheduleOnce(schedule_selector(NpcWalker::deadStep), kDeathDelay);
}

void NpcWalker::deadStep(float) {
    // Hides the walker's own sprite, the shadow; the body child goes on to play the death, upright
    // and tinted.
    setOpacity(0);
    bodySprite->setRotation(0);
    bodySprite->setColor(bloodColor);
    engine::Animation* death = style->deathAnim ? style->deathAnim.get() : cachedAnimation("zombie_dead_size_1");
    // The walker leaves only when this animation ends, so its parent and position are still there
    // for the coins and the stain below.
    bodySprite->runAction(engine::Sequence::create(engine::Animate::create(death),
                                                   engine::CallFunc::create([this] { removeFromParentAndCleanup(true); })));

    const int pick = engine::Random::randomInt(0, 2);
    engine::SpriteFrame* stainFrame = style->bloodFrames[static_cast<size_t>(pick)].get();
    engine::Sprite* stain = stainFrame ? engine::Sprite::createWithSpriteFrame(stainFrame) : nullptr;
    if (stain) stain->setColor(bloodColor);
    // Comes before the early return, so coins drop even when no stain can be shown.
    dropCoin();
    const bool flipX = engine::Random::randomInt(0, 1) == 1;
    const bool flipY = engine::Random::randomInt(0, 1) == 1;
    engine::Node* parent = getParent();
    if (!stain || !parent) return;
    stain->setFlippedX(flipX);
    stain->setFlippedY(flipY);
    // Added to the walker's parent, not to the walker, so the stain outlasts it: 0.1 s growing, 1
    // s still and 4 s fading, 5.1 s in all.
    parent->addChild(stain, -1);
    stain->setPosition(getPosition());
    stain->setScale(0);
    stain->runAction(engine::Sequence::create(engine::ScaleTo::create(0.1f, 1.f), engine::DelayTime::create(1.f),
                                              engine::FadeTo::create(4.f, 0), engine::RemoveSelf::create()));
}
