/*
 * Runs a bobbing slime ball that fires volleys and bursts into smaller ones. init turns the size
 * into scales, a hit radius and a pause, using the art preloadStyles stored. Each motionStep then
 * sets bodyHeight, on which the bar, the muzzle and the hit circle all depend, and publishHitView
 * copies the circle for checkBullethit. A hit runs afterHit, which makes the smaller balls through
 * the same create, while deadBoom plays the end and removes the node.
 */
#include "bosses/NpcBoss14.h"

#include <cmath>
#include <new>

#include "bosses/NpcBoss14Bullet.h"
#include "data/EnemyInfo.h"
#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Animate.h"
#include "engine/Log.h"
#include "engine/SpriteFrameCache.h"

namespace {

constexpr const char* kTag = "bosses";
constexpr float kBarY = 192, kBarAboveBody = 72;
constexpr int kBodyZ = 5, kBarZ = 6, kFlashZ = 64, kShotZ = 10;
constexpr float kShotBelow = 10;
constexpr float kFrameTime = 0.033333f;
constexpr float kShrinkTime = 0.4f, kShadowFade = 0.2f;

// By size: hit range, body scale, shadow scale.
struct Size {
    float hitRange, bodyScale, shadowScale;
};
// Indexed by sizeLevel, smallest first. The hit range is about 70 px times the body scale, as in
// 70 x 0.6666 = 46.662, so a changed scale needs a changed range.
constexpr Size kSizes[3] = {{23.333f, 0.3333f, 0.2333f}, {46.662f, 0.6666f, 0.4666f}, {70, 1.0f, 0.7f}};

}  // namespace

int NpcBoss14::bossScore = 0;
engine::RefPtr<engine::SpriteFrame> NpcBoss14::_frame_hp_back;
engine::RefPtr<engine::SpriteFrame> NpcBoss14::_frame_hp_bar;
std::array<engine::RefPtr<engine::SpriteFrame>, 3> NpcBoss14::_frame_body;
engine::RefPtr<engine::SpriteFrame> NpcBoss14::_frame_shadow;
engine::RefPtr<engine::Animation> NpcBoss14::_fire_effect;
engine::RefPtr<engine::Animation> NpcBoss14::_boom_effect;

NpcBoss14* NpcBoss14::create(float hp, float damage, float speed, int size, const Pair* actionTime0,
                             const Pair* actionTime1, const Pair* actionTime2) {
    auto* npc = new (std::nothrow) NpcBoss14;
    return engine::finishCreate(npc, npc && npc->init(hp, damage, speed, size, actionTime0, actionTime1, actionTime2));
}

void NpcBoss14::preloadStyles() {
    bossScore = EnemyInfo::getInfoById(kEnemyId).point;
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    _frame_hp_back = cache->getSpriteFrameByName("boss_final_hp_bar_back.png");
    _frame_hp_bar = cache->getSpriteFrameByName("boss_final_hp_bar.png");
    for (size_t i = 0; i < _frame_body.size(); ++i)
        _frame_body[i] = cache->getSpriteFrameByName("boss_slim_ball_" + std::to_string(i) + ".png");
    _frame_shadow = cache->getSpriteFrameByName("boss_hazx_yz.png");
    _fire_effect = cachedAnimation("fire_s_3");
    _boom_effect = cachedAnimation("weapon_boom_boss_effect_0");
    NpcBoss14Bullet::_frame_body = cache->getSpriteFrameByName("boss7_bullet_0.png");
    NpcBoss14Bullet::_anim_boom = _boom_effect;
}

bool NpcBoss14::init(float hp_, float damage_, float speed, int size, const Pair* actionTime0,
                     const Pair* actionTime1, const Pair* actionTime2) {
    splitDone = false;
    hitRange = 70;
    bodyHeight = kBodyY;
    if (!NPC::init()) return false;
    hitRadius = 80;
    sizeLevel = size == 1 || size == 2 ? size : 0;
    animTimer = 0;

    // A missing frame gives an empty sprite instead of a failure, so the later steps can use both
    // sprites without a null check.
    shadowSprite = _frame_shadow ? engine::Sprite::createWithSpriteFrame(_frame_shadow.get()) : engine::Sprite::create();
    bodySprite = _frame_body[0] ? engine::Sprite::createWithSpriteFrame(_frame_body[0].get()) : engine::Sprite::create();
    if (!shadowSprite || !bodySprite) return false;
    addChild(shadowSprite, 0);
    bodySprite->setPosition(0, kBodyY);
    addChild(bodySprite, kBodyZ);
    flashSprite = bodySprite;

    // The template takes in the three pairs here; the first actionDelay below is drawn from
    // phaseActionTimes and so has to come after it.
    initTemplate(kEnemyId, bossScore, hp_, damage_, speed, actionTime0, actionTime1, actionTime2,
                 static_cast<StepFunc>(&NpcBoss14::motionStep));
    hpBar = boss_wander::addBar(*this, _frame_hp_back.get(), _frame_hp_bar.get(), engine::Vec2(0, kBarY), kBarZ);

    const Size& s = kSizes[sizeLevel];
    hitRange = s.hitRange;
    bodySprite->setScale(s.bodyScale);
    shadowSprite->setScale(s.shadowScale);
    if (hpBar) hpBar->setVisible(sizeLevel != 0);

    countsAsEnemy = false;
    actionDelay = boss_wander::drawSeconds(phaseActionTimes[static_cast<size_t>(sizeLevel)]);
    return true;
}

// --- steps ------------------------------------------------------------------------

void NpcBoss14::motionStep(float dt) {
    animTimer += dt;
    stateTimer += dt;
    // Counts whole frame times and takes the remainder by 3: at 0.17 s that is 5, so frame 2. A
    // timer that is not finite falls back to frame 0, because converting such a value to an
    // integer is undefined.
    const double n = std::floor(static_cast<double>(animTimer) / kFrameTime);
    const size_t frame = std::isfinite(n) && n >= 0 ? static_cast<size_t>(std::fmod(n, 3.0)) : 0;
    if (engine::SpriteFrame* f = _frame_body[frame].get()) bodySprite->setSpriteFrame(f);
    // Set before the shot below, which starts from this height. The sine keeps it between 112 and
    // 144 px, one bob taking 2 pi / 4, about 1.57 s.
    bodyHeight = kBodyY + kBob * std::sin(kBobRate * animTimer);
    bodySprite->setPositionY(bodyHeight);
    if (hpBar) hpBar->setPositionY(bodyHeight + kBarAboveBody);
    wanderStep(dt);
    if (volleyStep(kVolley, phaseActionTimes[static_cast<size_t>(sizeLevel)])) shoot();
}

void NpcBoss14::shoot() {
    engine::Node* parent = getParent();
    if (!parent) return;
    // The muzzle's height above the ball's position. A large ball in mid-bob gives 128 - 0.314 x
    // 70, about 106 px.
    const float h = bodyHeight - kMuzzleBelow * hitRange;
    const float x = getPositionX(), y = getPositionY();
    flashAt(_fire_effect.get(), engine::Vec2(x, y + h), getLocalZOrder() + kFlashZ, true);
    // The bullet's node starts 10 px below the ball's position and carries h as its own body
    // height, so it is drawn 10 px under the flash.
    launch(parent, NpcBoss14Bullet::create(1, attackDamage, h), engine::Vec2(x, y - kShotBelow),
           getLocalZOrder() + kShotZ, "boss 14's bullet");
}

// --- hits -------------------------------------------------------------------------

void NpcBoss14::publishHitView() {
    NPC::publishHitView();
    // The circle is copied along with the position, so a bullet test never combines a bob height
    // still being changed with an older position.
    _circle.height = bodyHeight;
    _circle.radius = hitRange;
}

// Compares squared distances, which needs no square root, and counts the edge as a hit: 70 px
// beside the middle of a large ball gives 4900 <= 4900. Before the first publication nothing hits.
bool NpcBoss14::checkBullethit(const engine::Vec2& point) {
    if (!hitView.published) return false;
    const float dx = point.x - hitView.position.x, dy = point.y - hitView.position.y - _circle.height;
    return dx * dx + dy * dy <= _circle.radius * _circle.radius;
}

void NpcBoss14::afterHit() {
    // The smallest ball has no bar to show and nothing to split into. Stopping here also keeps
    // sizeLevel - 1 from falling below 0 in checkChildBorn.
    if (sizeLevel == 0) return;
    checkChildBorn();
    SpriteBoss::afterHit();
}

void NpcBoss14::checkChildBorn() {
    // Only a ball killed by a hit bursts: not one cleared by the forced kill.
    if (isActive || !isKilled || splitDone) return;
    // Marked before any ball is made, so another hit on the dead ball cannot release four more.
    splitDone = true;
    engine::Node* parent = getParent();
    if (!parent) return;
    for (int i = 0; i < 4; ++i) {
        // maxHp is passed because hp is used up by the time the ball bursts.
        NpcBoss14* ball = create(maxHp, attackDamage, moveSpeed, sizeLevel - 1, &phaseActionTimes[0],
                                 &phaseActionTimes[1], &phaseActionTimes[2]);
        // One failed ball is logged and skipped; the remaining ones are still made.
        if (!ball) {
            engine::logError(kTag, "boss 14: a smaller ball could not be made");
            continue;
        }
        ball->weaponFactors = weaponFactors;
        ball->reSpeed();
        ball->setPosition(getPosition());
        // One z step lower, so the new balls appear behind the one that is shrinking away.
        parent->addChild(ball, getLocalZOrder() - 1);
    }
}

// --- death ------------------------------------------------------------------------

void NpcBoss14::deadBoom() {
    // Ends running actions first, so that none of them works against the closing scale and fade.
    stopAllActions();
    bodySprite->stopAllActions();
    shadowSprite->stopAllActions();
    unschedule(schedule_selector(SpriteBoss::whiteBack));
    if (hpBar) hpBar->setVisible(false);
    // Hung on the end of the body's sequence, so the node stays until the shrink or the explosion
    // has played out.
    const auto remove = engine::CallFunc::create([this] { removeFromParentAndCleanup(true); });
    if (sizeLevel != 0) {
        bodySprite->runAction(
            engine::Sequence::create(engine::EaseSineIn::create(engine::ScaleTo::create(kShrinkTime, 0.f)), remove));
        shadowSprite->runAction(engine::EaseSineIn::create(engine::ScaleTo::create(kShrinkTime, 0.f)));
        return;
    }
    // The small body stands at a third of its size, and the explosion plays on that same sprite;
    // without this it would be just as small.
    bodySprite->setScale(1.f);
    engine::Animation* boom = _boom_effect.get();
    // An empty animation replaces a missing one, so the sequence still reaches the removal.
    bodySprite->runAction(engine::Sequence::create(engine::Animate::create(boom ? boom : engine::Animation::create()), remove));
    shadowSprite->runAction(engine::EaseSineIn::create(engine::FadeTo::create(kShadowFade, 0)));
}
