#include "enemies/NpcTitan.h"

#include <new>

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
constexpr int kStyles = 5;
constexpr int kFirstInfoId = 41030;
constexpr float kFrameGap = 0.032f;  // s a body frame stays at least
constexpr float kRushY = 180;        // below it the titan gathers speed
constexpr float kRush = 1.03f;       // per step
constexpr float kArrivalY = -140;
constexpr float kBoxHalfWidth = 36;
constexpr float kBoxHeight = 118;
constexpr float kDeathDelay = 0.1f;
constexpr float kFade = 0.2f;
constexpr float kDieFrame = 0.04f;
constexpr unsigned kCoins = 10;
const engine::Color3B kRed(255, 0, 0);
const engine::Color3B kWhite(255, 255, 255);

struct TitanLook {
    int moveFrames, dieFrames, burstX;
};
constexpr TitanLook kLooks[kStyles] = {{18, 20, 94}, {16, 19, 0}, {16, 20, -48}, {18, 20, 0}, {24, 22, -84}};
}  // namespace

NpcTitan::Styles& NpcTitan::allStyles = *new NpcTitan::Styles;
NpcTitan::BarFrames& NpcTitan::_hp_frames = *new NpcTitan::BarFrames;

NpcTitan::NpcTitan() { deadSoundIndex = 3; }

NpcTitan* NpcTitan::create(int style, float hp, float damage, float speed) {
    auto* npc = new (std::nothrow) NpcTitan;
    return engine::finishCreate(npc, npc && npc->init(style, hp, damage, speed));
}

// --- looks ----------------------------------------------------------------------------

engine::SpriteFrame* NpcTitan::frameNamed(const std::string& name) {
    return engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
}

engine::RefPtr<engine::Animation> NpcTitan::cacheFrames(const std::string& stem, int count, float delay,
                                                        unsigned loops, const std::string& name) {
    engine::RefPtr<engine::Animation> anim = numberedAnimation(stem, 0, count - 1, delay, MissingFrame::kRefuse, loops);
    if (anim)
        engine::AnimationCache::getInstance()->addAnimation(anim.get(), name);
    else
        anim = cachedAnimation(name);
    return anim;
}

NpcTitan::SharedArt NpcTitan::loadSharedArt(const std::string& shadow, const std::array<std::string, 3>& blood,
                                            const std::string& death) {
    SharedArt art;
    art.shadow = frameNamed(shadow);
    for (size_t k = 0; k < blood.size(); ++k) art.blood[k] = frameNamed(blood[k]);
    art.death = cachedAnimation(death);
    return art;
}

NpcTitan::SharedArt NpcTitan::loadBigWalkerArt(const std::string& shadow) {
    return loadSharedArt(shadow, {"blood_size_1_0.png", "blood_size_1_1.png", "blood_size_1_2.png"},
                         "zombie_dead_size_0");
}

std::shared_ptr<BossStyle> NpcTitan::newLook(const SharedArt& art, const LookRecipe& recipe) {
    auto s = std::make_shared<BossStyle>();
    s->info = EnemyInfo::getInfoById(recipe.infoId);
    s->bloodFrames = art.blood;
    s->shadowFrame = art.shadow;
    s->deathAnim = art.death;
    for (const std::string& name : numberedFrameNames(recipe.stem + "_move_", 0, recipe.moveFrames - 1))
        s->moveFrames.emplace_back(frameNamed(name));
    if (recipe.actionPart)
        for (const std::string& name :
             numberedFrameNames(recipe.stem + recipe.actionPart, 0, recipe.actionFrames - 1))
            s->actionFrames.emplace_back(frameNamed(name));
    s->dieAnim = cacheFrames(recipe.stem + "_die_", recipe.dieFrames, kDieFrame, 1, recipe.stem + "_die");
    const float shadowW = art.shadow ? art.shadow->getOriginalSize().width : 0.f;
    const float shadowH = art.shadow ? art.shadow->getOriginalSize().height : 0.f;
    s->bodyX = shadowW / 2;
    s->bodyY = shadowH / 2;
    if (!s->moveFrames.empty() && s->moveFrames[0])
        s->bodyLift = static_cast<int>(s->moveFrames[0]->getOriginalSize().height / 2);
    s->barX = shadowW / 2;
    s->barY = shadowH / 2 + 2.f * static_cast<float>(s->bodyLift + 8);
    s->burstX = recipe.burstX;
    return s;
}

void NpcTitan::preloadStyles() {
    _hp_frames = {frameNamed("monster_common_hp_back.png"), frameNamed("monster_common_hp_bar.png")};
    // The third stain is the second once more.
    const SharedArt art = loadSharedArt("shadow_size_0.png", {"blood_size_0_0.png", "blood_size_0_1.png",
                                                               "blood_size_0_1.png"},
                                        "zombie_dead_size_0");
    allStyles.clear();
    for (int i = 0; i < kStyles; ++i) {
        const TitanLook& look = kLooks[i];
        allStyles.push_back(newLook(art, {kFirstInfoId + i, "boss_big_" + std::to_string(i), look.moveFrames,
                                          nullptr, 0, look.dieFrames, look.burstX}));
    }
}

float NpcTitan::drawnSeconds(float shortestMs, float longestMs) {
    const double u = static_cast<double>(engine::Random::next32()) * (1.0 / 4294967296.0);
    return static_cast<float>((shortestMs + u * (static_cast<double>(longestMs) - shortestMs)) / 1000.0);
}

// --- set-up -----------------------------------------------------------------------------

bool NpcTitan::enterStyle(int index, const Styles& styles, const char* family) {
    if (index < 0 || static_cast<size_t>(index) >= styles.size()) {
        engine::logError(kTag, std::string(family) + " style " + std::to_string(index) + " is not one of the " +
                                   std::to_string(styles.size()) + " loaded");
        return false;
    }
    if (!NPC::init()) return false;
    style = styles[static_cast<size_t>(index)];
    if (style->shadowFrame) setSpriteFrame(style->shadowFrame.get());
    return true;
}

bool NpcTitan::addBody() {
    engine::SpriteFrame* first = style->moveFrames.empty() ? nullptr : style->moveFrames[0].get();
    bodySprite = first ? engine::Sprite::createWithSpriteFrame(first) : engine::Sprite::create();
    if (!bodySprite) return false;
    bodySprite->setPosition(style->bodyX, style->bodyY + static_cast<float>(style->bodyLift));
    addChild(bodySprite, 2);
    return true;
}

NpcHPView* NpcTitan::addBar() {
    NpcHPView* bar = NpcHPView::create(_hp_frames.first.get(), _hp_frames.second.get());
    if (bar) {
        bar->setPosition(style->barX, style->barY);
        bar->setProgress(1);
        addChild(bar, 3);
    }
    return bar;
}

bool NpcTitan::init(int styleIndex, float h, float d, float v) {
    if (!enterStyle(styleIndex, allStyles, "titan")) return false;
    coinCount = kCoins;
    if (!addBody()) return false;
    hpBar = addBar();
    activeMotion();
    scoreAsStyle();
    moveSpeed = v;
    hp = maxHp = h;
    arrivalDamage = d;
    hurtBack = 0;
    return true;
}

// --- walking ----------------------------------------------------------------------------

void NpcTitan::activeMotion() {
    frameIndex = 0;
    frameTimer = 0;
    bodySprite->setFlippedX(engine::Random::randomInt(0, 1) == 0);
    stepFunc = static_cast<StepFunc>(&NpcTitan::motionStep);
}

void NpcTitan::deactiveMotion() { destoryUpdate(); }

void NpcTitan::showFrame(const std::vector<engine::RefPtr<engine::SpriteFrame>>& frames, int index) {
    if (index < 0 || static_cast<size_t>(index) >= frames.size()) return;
    if (engine::SpriteFrame* f = frames[static_cast<size_t>(index)].get()) bodySprite->setSpriteFrame(f);
}

void NpcTitan::nextMoveFrame() {
    const int count = static_cast<int>(style->moveFrames.size());
    if (frameIndex < 0 || frameIndex >= count) frameIndex = 0;
    showFrame(style->moveFrames, frameIndex);
    frameTimer = 0;
    if (++frameIndex >= count) frameIndex = 0;
    bodySprite->setColor(kWhite);
}

void NpcTitan::motionStep(float dt) {
    const float y = getPositionY() - moveSpeed * dt;
    setPositionY(y);
    if (frameTimer + dt > kFrameGap)
        nextMoveFrame();
    else
        frameTimer += dt;
    if (y < kRushY) {
        moveSpeed *= kRush;
        if (y < kArrivalY) arrive();
    }
}

void NpcTitan::arrive() {
    BattleRunningData::data.changeHP(-arrivalDamage);
    deactiveMotion();
    pushOut();
    runAction(engine::Sequence::create(engine::DelayTime::create(0.1f), engine::RemoveSelf::create()));
}

bool NpcTitan::checkBullethit(const engine::Vec2& point) { return boxHit(point, kBoxHalfWidth, kBoxHeight); }

bool NpcTitan::actionFramesStep(float dt) {
    if (frameTimer + dt <= kFrameGap) {
        frameTimer += dt;
        return false;
    }
    frameTimer = 0;
    if (frameIndex >= static_cast<int>(style->actionFrames.size())) return true;
    showFrame(style->actionFrames, frameIndex);
    bodySprite->setColor(kWhite);
    ++frameIndex;
    return false;
}

void NpcTitan::scoreAsStyle() {
    enemyId = style->info.id;
    score = style->info.point > 0 ? static_cast<unsigned>(style->info.point) : 0u;
}

// --- hurt and death ---------------------------------------------------------------------

void NpcTitan::goHurt() {
    bodySprite->setColor(kRed);
    if (hpBar && maxHp != 0) hpBar->setProgress(hp / maxHp);
    frameTimer = 0;
}

void NpcTitan::goDeath() {
    playDeadEffect();
    deactiveMotion();
    goHurt();
    scheduleOnce(schedule_selector(NpcTitan::deadStep), kDeathDelay);
}

void NpcTitan::clearHpBar() {
    if (!hpBar) return;
    hpBar->removeFromParentAndCleanup(true);
    hpBar = nullptr;
}

void NpcTitan::deadStep(float) {
    clearHpBar();
    bodySprite->setColor(kWhite);
    runAction(engine::FadeTo::create(kFade, 0));
    engine::Animation* die = style->dieAnim ? style->dieAnim.get() : engine::Animation::create();
    bodySprite->runAction(engine::Sequence::create(engine::Animate::create(die),
                                                   engine::CallFunc::create([this] { deadBoom(); }),
                                                   engine::FadeTo::create(kFade, 0)));
}

void NpcTitan::deadBoom() {
    const float xShift = static_cast<float>(bodySprite->isFlippedX() ? -style->burstX : style->burstX);
    engine::Sprite* burst = engine::Sprite::create();
    if (burst) {
        burst->setTexture(getTexture());
        burst->setPosition(style->bodyX + xShift, style->bodyY + static_cast<float>(style->burstY));
        burst->setColor(bloodColor);
        addChild(burst, 0);
        bodySprite = burst;
        engine::Animation* death = style->deathAnim ? style->deathAnim.get() : cachedAnimation("zombie_dead_size_0");
        burst->runAction(engine::Sequence::create(engine::Animate::create(death),
                                                  engine::CallFunc::create([this] { removeFromParentAndCleanup(true); })));
    } else {
        runAction(engine::RemoveSelf::create());
    }
    dropCoin();

    const int pick = engine::Random::randomInt(0, 2);
    const bool flipX = engine::Random::randomInt(0, 1) != 0;
    const bool flipY = engine::Random::randomInt(0, 1) != 0;
    engine::SpriteFrame* stainFrame = style->bloodFrames[static_cast<size_t>(pick)].get();
    engine::Node* parent = getParent();
    if (!stainFrame || !parent) return;
    engine::Sprite* stain = engine::Sprite::createWithSpriteFrame(stainFrame);
    if (!stain) return;
    stain->setColor(bloodColor);
    stain->setFlippedX(flipX);
    stain->setFlippedY(flipY);
    parent->addChild(stain, -1);
    stain->setPosition(getPositionX() + xShift, getPositionY());
    stain->setScale(0);
    stain->runAction(engine::Sequence::create(engine::ScaleTo::create(0.1f, 1.f), engine::ScaleTo::create(1.f, 1.f),
                                              engine::FadeTo::create(4.f, 0), engine::RemoveSelf::create()));
}
