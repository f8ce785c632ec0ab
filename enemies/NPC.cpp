/*
 * Carries an enemy from registration to death and runs the pulses that the enemies of a battle
 * share. init enters it in LivingNPCs, update drives its two function slots, and publishHitViews
 * copies what the hit tests read, so those tests can lag the live node by a frame. A hit goes
 * through applyHit, which books the damage and, on a kill, runs pushOut before goDeath. The kill
 * lists, pulses and registry are static, so clearEnemyCount must run before a new battle fills
 * them.
 */
#include "enemies/NPC.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <set>
#include <thread>

#include "app/SoundFunctions.h"
#include "battle/BattleRunningData.h"
#include "enemies/NPCCoin.h"
#include "enemies/NPCCoinDroper.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/AnimationCache.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "profile/UserInfo.h"
#include "ui/UiAtlas.h"

namespace {
constexpr const char* kTag = "enemies";
constexpr float kSoundGap = 0.032f;   // s between two death sounds at most
constexpr float kReorderGap = 0.1f;   // s between two draw-order pulses
constexpr float kLaserX = 320;        // centre of the fury laser's band
constexpr float kDepthTop = 1137;     // draw order = kDepthTop - y

// A float damage shown as a whole number: truncated, NaN as 0, held in range.
int shownDamage(float x) {
    if (std::isnan(x)) return 0;
    // INT_MAX turns into 2147483648 as a float, so >= catches it before a cast that would be
    // undefined; 12.9 gives 12.
    if (x >= static_cast<float>(INT_MAX)) return INT_MAX;
    if (x <= static_cast<float>(INT_MIN)) return INT_MIN;
    return static_cast<int>(x);
}

int clampedToInt(unsigned n) { return n > static_cast<unsigned>(INT_MAX) ? INT_MAX : static_cast<int>(n); }
}  // namespace

std::vector<NPC*>& NPC::LivingNPCs = *new std::vector<NPC*>;
std::mutex& NPC::npcMutex = *new std::mutex;
std::vector<int> NPC::killed_id;
std::vector<int> NPC::attached_weapon;

engine::RefPtr<engine::Texture2D>& NPC::_textureBIG = *new engine::RefPtr<engine::Texture2D>;
const std::array<std::string, 4> NPC::_dead_sfxs{"sfx_zombieD_small", "sfx_zombieD_normal", "sfx_zombieD_big",
                                                  "sfx_boss_dead"};
std::vector<engine::RefPtr<engine::SpriteFrame>>& NPC::_monster_pops =
    *new std::vector<engine::RefPtr<engine::SpriteFrame>>;
engine::RefPtr<engine::SpriteFrame>& NPC::_gold_coin_frame = *new engine::RefPtr<engine::SpriteFrame>;
engine::RefPtr<engine::Animation>& NPC::_gold_coin_efc = *new engine::RefPtr<engine::Animation>;

uint64_t NPC::_lastLivingTicket = 0;

bool NPC::_need_reorder = false;
float NPC::_reorder_count = 0;
bool NPC::_ableToPlayEffect = false;
float NPC::_effect_count = 0;

NPC::RegistryLock::RegistryLock() {
    while (!npcMutex.try_lock()) std::this_thread::yield();
}

NPC::RegistryLock::~RegistryLock() { npcMutex.unlock(); }

// --- life ----------------------------------------------------------------------

NPC::NPC() : popTimer(static_cast<float>(engine::Random::randomInt(0, 100)) * 0.1f) {}

NPC::~NPC() { pushOut(); }

void NPC::releaseAction() {
    // A count of 1 means this release is the last. pushOut runs now because in the destructor the
    // virtual removeFromLivingNpc would resolve to this class and skip a subclass's own list.
    if (getReferenceCount() == 1 && engine::isMainThread()) pushOut();
    engine::Sprite::releaseAction();
}

bool NPC::init() {
    if (!engine::Sprite::init()) return false;
    setTexture(_textureBIG.get());
    hitKind = 0;
    isActive = true;
    weaponFactors = {1.f, 1.f, 1.f, 1.f};
    {
        RegistryLock lock;
        pushInStep();
    }
    _registered = true;
    scheduleUpdate();
    hitRadius = 0;
    return true;
}

void NPC::onExit() {
    pushOut();
    engine::Sprite::onExit();
}

// The belt pointer is read once into a local, so a worker clearing it midway cannot leave a null
// to dereference. The displacement is per frame, not scaled by time. A draw-order update then uses
// the height before this frame's step.
void NPC::update(float) {
    if (std::atomic<float>* belt = otherDis.load(std::memory_order_acquire))
        setPositionY(getPositionY() + belt->load(std::memory_order_relaxed));
    (this->*frameFunc)();
    (this->*stepFunc)(LogicTimer::currentPassS);
}

// Emptying the slots matters even after unscheduling: when a frame function calls this, the update
// in progress still goes on to call stepFunc.
void NPC::destoryUpdate() {
    unscheduleUpdate();
    stepFunc = &NPC::emptyStep;
    frameFunc = &NPC::emptyFunc;
}

int NPC::depthOrder(float y) {
    // y 137 gives 1000 and y 500 gives 637, so the lower enemy draws over the higher; fractions
    // are cut.
    const float z = kDepthTop - y;
    if (std::isnan(z)) return 0;
    if (z >= static_cast<float>(INT_MAX)) return INT_MAX;
    if (z <= static_cast<float>(INT_MIN)) return INT_MIN;
    return static_cast<int>(z);
}

void NPC::updateZOrderByPositionY() {
    if (_need_reorder && getParent()) getParent()->reorderChild(this, depthOrder(getPositionY()));
}

// --- the registry ----------------------------------------------------------------

void NPC::pushInStep() {
    _livingTicket = ++_lastLivingTicket;
    LivingNPCs.push_back(this);
}

void NPC::removeFromLivingNpc() { leaveLivingList(); }

void NPC::leaveLivingList() {
    eraseRegistered(LivingNPCs, this);
    // A belt or a view of a node that no worker can reach any more must not
    // be read: the belt may be freed, the node moves on unpublished.
    otherDis.store(nullptr, std::memory_order_release);
    hitView.published = false;
}

void NPC::pushOut() {
    if (!isActive) return;
    // Cleared before anything else, so a second call, from goDeath, onExit or the destructor,
    // stops at the test above and outAnEnemy counts once.
    isActive = false;
    // An enemy whose init failed before registering never counted.
    if (!_registered) return;
    if (countsAsEnemy) BattleRunningData::data.outAnEnemy();
    RegistryLock lock;
    removeFromLivingNpc();
}

void NPC::setOtherDis(std::atomic<float>* dis) { otherDis.store(dis, std::memory_order_release); }

void NPC::removeOtherDis(std::atomic<float>* dis) {
    // Clears the link only if it still names this belt: an enemy already moved from belt A to belt
    // B keeps B when A lets go.
    otherDis.compare_exchange_strong(dis, nullptr, std::memory_order_acq_rel);
}

void NPC::publishHitView() {
    hitView.published = isRunning();
    hitView.position = getPosition();
    hitView.hitRadius = hitRadius;
}

void NPC::publishHitViews() {
    RegistryLock lock;
    for (NPC* npc : LivingNPCs) npc->publishHitView();
}

// --- hit tests (under npcMutex, on the published view) -----------------------------

bool NPC::forceMove(float lower, float upper) {
    return hitView.published && lower <= hitView.position.y && hitView.position.y <= upper;
}

bool NPC::checkBullethit(const engine::Vec2&) { return false; }

bool NPC::boxHit(const engine::Vec2& point, float halfWidth, float height, float low) const {
    if (!hitView.published) return false;
    const float dy = point.y - hitView.position.y;
    const float dx = point.x - hitView.position.x;
    return dy >= low && dy <= height && dx >= -halfWidth && dx <= halfWidth;
}

bool NPC::checkBoomHit(const engine::Vec2& point, float radius) const {
    if (!hitView.published) return false;
    return hitView.position.distance(point) < static_cast<float>(hitView.hitRadius) + radius;
}

bool NPC::checkLaserHit(float halfWidth) const {
    if (!hitView.published) return false;
    // Height plays no part. A half width of 40 and a hitRadius of 20 reach 60, so x 260 to 380
    // hits, ends included.
    const float reach = halfWidth + static_cast<float>(hitView.hitRadius);
    return kLaserX - reach <= hitView.position.x && hitView.position.x <= kLaserX + reach;
}

// --- hits (main thread) --------------------------------------------------------------

int NPC::getHits(float damage, int weaponId) { return applyHit(damage, weaponId, true); }

int NPC::getHitsByAI(float damage, int id) { return applyHit(damage, id, false); }

int NPC::applyHit(float d, int weaponId, bool byPlayer) {
    // Further hits can arrive for an enemy that an earlier one killed; they change nothing and
    // return the damage without the factor.
    if (!isActive) return shownDamage(d);
    // A hitKind outside 0 to 3 counts at full damage. At factor 0.5, a damage of 12.9 takes 6.45
    // off hp and 6 is returned.
    const float factor = hitKind >= 0 && hitKind < static_cast<int>(weaponFactors.size())
                             ? weaponFactors[static_cast<size_t>(hitKind)]
                             : 1.f;
    const float x = d * factor;
    hp -= x;
    if (byPlayer) BattleRunningData::data.comboUp();
    if (!isKilled) {
        if (hp <= 0) {
            BattleRunningData::data.scoreUp(clampedToInt(score));
            // The enemy is out of the registry before its death starts, so goDeath may call
            // pushOut again or ask allNpcKilled without finding it there.
            pushOut();
            if (byPlayer) LogicTimer::_selected_kill->push_back(enemyId);
            killed_id.push_back(enemyId);
            // The two lists do not run in parallel: a player kill, an automatic kill and a player
            // kill give three ids in killed_id and two here.
            if (byPlayer) attached_weapon.push_back(weaponId);
            goDeath();
            isKilled = true;
        } else {
            goHurt();
        }
    }
    return shownDamage(x);
}

// --- looks and sounds -------------------------------------------------------------------

void NPC::playDeadEffect() {
    if (!_ableToPlayEffect) return;
    if (deadSoundIndex < 0 || deadSoundIndex >= static_cast<int>(_dead_sfxs.size())) return;
    PLAY_EFFECT(_dead_sfxs[static_cast<size_t>(deadSoundIndex)]);
    _ableToPlayEffect = false;
}

void NPC::showPop() { showPopOf(_monster_pops); }

void NPC::showPopOf(const std::vector<engine::RefPtr<engine::SpriteFrame>>& frames) {
    if (frames.empty()) return;
    const int pick = engine::Random::randomInt(0, static_cast<int>(frames.size()) - 1);
    engine::Sprite* pop = engine::Sprite::createWithSpriteFrame(frames[static_cast<size_t>(pick)].get());
    if (!pop) return;
    pop->setAnchorPoint(engine::Vec2(0.5f, 0.f));
    pop->setPosition(getContentSize().width / 2, popHeight);
    addChild(pop, 3);
    pop->setScale(0.f);
    pop->runAction(engine::Sequence::create(engine::ScaleTo::create(0.2f, 1.f), engine::DelayTime::create(2.f),
                                            engine::ScaleTo::create(0.2f, 0.f), engine::RemoveSelf::create()));
}

void NPC::dropCoin() {
    // Counted before the parent test, so the coins are credited even when no dropper can be shown.
    BattleRunningData::data.dropCoin(clampedToInt(coinCount));
    engine::Node* parent = getParent();
    if (!parent) return;
    const engine::Vec2 at(getPositionX(), getPositionY() + static_cast<float>(coinOffsetY));
    if (NPCCoinDroper* droper = NPCCoinDroper::create(_textureBIG.get(), clampedToInt(coinCount), at))
        parent->addChild(droper, getLocalZOrder());
}

engine::Animation* NPC::cachedAnimation(const std::string& name) {
    if (engine::Animation* found = engine::AnimationCache::getInstance()->getAnimation(name)) return found;
    static std::set<std::string>& warned = *new std::set<std::string>;
    if (warned.insert(name).second) engine::logError(kTag, "no cached animation \"" + name + "\"; it plays as none");
    return engine::Animation::create();
}

// --- battle-wide ------------------------------------------------------------------------

void NPC::preloadTextures() {
    _textureBIG = loadUiAtlas(kWorldAtlas, kWorldTexture);
    if (!_textureBIG) engine::logError(kTag, std::string("the world atlas ") + kWorldAtlas + " gave no texture");
}

void NPC::unlockEffectPlay(float frameSeconds) {
    _effect_count += frameSeconds;
    if (_effect_count > kSoundGap) {
        _effect_count = 0;
        _ableToPlayEffect = true;
        NPCCoin::_ableToPlayEffect = true;
    }
    // The pulse lasts from one call to the next. At 0.03 s a frame the sum passes 0.1 on the
    // fourth call, the fifth only clears the flag, and counting starts again on the sixth.
    if (_need_reorder) {
        _need_reorder = false;
        return;
    }
    _reorder_count += frameSeconds;
    if (_reorder_count > kReorderGap) {
        _need_reorder = true;
        _reorder_count = 0;
    }
}

void NPC::clearEnemyCount() {
    killed_id.clear();
    attached_weapon.clear();
    LogicTimer::_kill_in_normal.clear();
    LogicTimer::_kill_in_slow.clear();
    _need_reorder = false;
    _effect_count = 0;
    _reorder_count = 0;
    {
        // The loop below ends only if each removeFromLivingNpc override really erases its enemy
        // from LivingNPCs. Taking the last one each time moves no other entry.
        RegistryLock lock;
        // The enemies of an earlier battle are forgotten, not killed.
        while (!LivingNPCs.empty()) LivingNPCs.back()->removeFromLivingNpc();
    }
    NPCCoin::clearFunc = &NPCCoin::clearOut;
    NPCCoinDroper::_able_to_drop = true;
}

// Both switches hold until clearEnemyCount turns them back for the next battle.
void NPC::gameEnd() {
    NPCCoin::clearFunc = &NPCCoin::clearOutF;
    NPCCoinDroper::_able_to_drop = false;
}

void NPC::checkBattleKilling(bool won) { UserInfo::getInstance()->checkBattleKilling(killed_id, attached_weapon, won); }

bool NPC::allNpcKilled() {
    // Asks for an empty registry, not for the counted enemies alone: a BatmanItem still falling
    // makes this false.
    RegistryLock lock;
    return LivingNPCs.empty();
}

bool NPC::forceDeadOne() {
    // Declared outside the lock so that the reference taken under it is released only after
    // npcMutex is free.
    engine::RefPtr<NPC> first;
    {
        RegistryLock lock;
        if (!LivingNPCs.empty()) {
            first = LivingNPCs.front();
            first->forceDead();
            first->removeFromLivingNpc();
        }
    }
    if (!first) {
        LogicTimer::currentS = LogicTimer::currentS + 100.f;
        LogicTimer::currentLogic = LogicTimer::currentLogic + 100.f;
        return false;
    }
    first->goDeath();
    return true;
}
