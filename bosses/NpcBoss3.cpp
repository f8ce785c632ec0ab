/*
 * Walks the boss down to its place and then summons minions from the wait, without a separate
 * attack step. Each wait that runs out draws from a table chosen by the health phase and fills the
 * empty places of one group or of both. Boss and minions point at each other: minionSlots holds
 * the living minion of each place, and the minion's owner leads back to the boss. Both ends have
 * to be cleared together, by childDead when a minion goes and by unlinkMinions when the boss does.
 */
#include "bosses/NpcBoss3.h"

#include <new>
#include <string>

#include "bosses/BossSkeleton.h"
#include "bosses/NpcBoss3Child.h"
#include "data/EnemyInfo.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/SpriteFrameCache.h"

namespace {

constexpr const char* kTag = "bosses";
constexpr float kStandBelow = 640;
constexpr float kBeside = 96;  // px between the places beside the boss
constexpr float kAbove = 72;   // px between the places above and below it

BossSkeleton classSkeleton() {
    return {NpcBoss3::_atlas, NpcBoss3::_attachmentLoader, NpcBoss3::_skeletonData, NpcBoss3::_stateData};
}

}  // namespace

int NpcBoss3::bossScore = 0;
engine::RefPtr<engine::SpriteFrame> NpcBoss3::_frame_hp_back;
engine::RefPtr<engine::SpriteFrame> NpcBoss3::_frame_hp_bar;
engine::SkeletonAtlas* NpcBoss3::_atlas = nullptr;
engine::SkeletonAttachmentLoader* NpcBoss3::_attachmentLoader = nullptr;
engine::SkeletonData* NpcBoss3::_skeletonData = nullptr;
engine::SkeletonStateData* NpcBoss3::_stateData = nullptr;

const SkeletalBoss::Values NpcBoss3::values = [] {
    Values v;
    v.hitRadius = 0;
    v.enemyId = 92030;
    v.coinCount = 30;
    v.barY = 120;
    v.boxHeight = 120;
    v.boxHalfWidth = 36;
    v.hurtFlash = 0.1f;
    v.barShownInDeath = true;
    return v;  // no move animation: the entrance sets its own
}();

NpcBoss3* NpcBoss3::create(float hp, float damage, float speed, const Pair* actionTime0, const Pair* actionTime1,
                           const Pair* actionTime2, const Pair* attackType0, const Pair* attackType1,
                           const Pair* attackType2, float childHp) {
    auto* npc = new (std::nothrow) NpcBoss3;
    return engine::finishCreate(npc, npc && npc->init(hp, damage, speed, actionTime0, actionTime1, actionTime2,
                                                      attackType0, attackType1, attackType2, childHp));
}

void NpcBoss3::preloadStyles() {
    // Stands before the loaded test, so the minions' styles are asked for on every call, even when
    // the boss's skeleton is already there.
    NpcBoss3Child::preloadStyles();
    if (classSkeleton().loaded()) return;
    bossScore = EnemyInfo::getInfoById(values.enemyId).point;
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    _frame_hp_bar = cache->getSpriteFrameByName("boss_final_hp_bar.png");
    _frame_hp_back = cache->getSpriteFrameByName("boss_final_hp_bar_back.png");
    classSkeleton().load("Textures/Spines/BOSS_3.atlas", "Textures/Spines/BOSS_3.json", 1.f);
}

void NpcBoss3::removeStyles() {
    NpcBoss3Child::removeStyles();
    classSkeleton().release();
}

// Covers a boss removed without dying; after goDeath the slots are already empty and this does
// nothing.
NpcBoss3::~NpcBoss3() { unlinkMinions(); }

bool NpcBoss3::init(float hp_, float damage_, float speed, const Pair* actionTime0, const Pair* actionTime1,
                    const Pair* actionTime2, const Pair* attackType0, const Pair* attackType1,
                    const Pair* attackType2, float childHp_) {
    // Done before initBoss can fail, because the destructor goes through the slots of a half-made
    // boss too.
    minionSlots.fill(nullptr);
    childHp = childHp_;
    const Pair* attackTypes[3] = {attackType0, attackType1, attackType2};
    for (size_t k = 0; k < actionTable.size(); ++k) {
        // Only the first number of each pair is used: it says how many of the entries are 0. With
        // 3, entries 0 to 2 are 0 and the rest 1, so a draw from 0 to 9 summons one group in 30%
        // of cases and both in 70%. A null pair gives no zeros, so both groups come every time.
        const int zeros = attackTypes[k] ? (*attackTypes[k])[0] : 0;
        for (size_t i = 0; i < actionTable[k].size(); ++i) actionTable[k][i] = static_cast<int>(i) < zeros ? 0 : 1;
    }
    const ClassData data{_skeletonData, _stateData, _frame_hp_back.get(), _frame_hp_bar.get(), bossScore};
    // The base gets no attack pair, since waitDecides draws from this class's own three tables.
    return initBoss(values, data, hp_, damage_, speed, actionTime0, actionTime1, actionTime2, nullptr);
}

// --- the entrance -----------------------------------------------------------------

void NpcBoss3::activeMotion() {
    stepFunc = static_cast<StepFunc>(&NpcBoss3::motionStep);
    stateTimer = 0;
    if (skeleton) skeleton->setAnimation(0, "yidong", true);
}

void NpcBoss3::motionStep(float dt) { walkDownCentre(dt, kStandBelow); }

// --- summons ----------------------------------------------------------------------

void NpcBoss3::waitDecides(float) {
    if (!(stateTimer > actionDelay)) return;
    // The phase picks the table, so hpPhase has to stay within the three rows. It is read first,
    // and the wait is restarted before the summons, which leave the boss in that wait.
    const int phase = hpPhase();
    activeWait();
    const int v = actionTable[static_cast<size_t>(phase)][static_cast<size_t>(engine::Random::randomInt(0, 9))];
    if (v != 0) {
        attack0();
        attack1();
    } else if (engine::Random::randomInt(0, 1) == 1) {
        // An entry of 0 means a single group, with an even chance for the places beside the boss
        // or those above and below it.
        attack0();
    } else {
        attack1();
    }
}

// Places 0 to 3 are beside the boss; 4 to 7 are above it and 8 to 11 below. Both bounds are
// included.
void NpcBoss3::attack0() { summon(0, 3); }

void NpcBoss3::attack1() { summon(4, 11); }

void NpcBoss3::summon(size_t first, size_t last) {
    for (size_t slot = first; slot <= last; ++slot) {
        // A living minion keeps its place, so a summon only fills gaps and the boss never has more
        // than twelve.
        if (minionSlots[slot]) continue;
        engine::Node* parent = getParent();
        if (!parent) {
            engine::logWarning(kTag, "boss 3 summons no minion: the boss is off the field");
            return;
        }
        // Drawn anew for each minion. It is multiplied by the distance step below, so far places
        // may stray further than near ones.
        const float r = static_cast<float>(engine::Random::randomInt(-5, 5));
        NpcBoss3Child* minion = NpcBoss3Child::create(childHp, attackDamage, static_cast<int>(slot));
        if (!minion) {
            engine::logWarning(kTag, "boss 3 summons no minion: it could not be made");
            // One failure skips this place only; it stays empty and the next summon of the group
            // tries it again.
            continue;
        }
        const float x = getPositionX(), y = getPositionY();
        engine::Vec2 at;
        if (slot < 4) {
            // 0 and 1 to the right, 2 and 3 to the left, the far ones twice as far.
            const float side = slot < 2 ? 1.f : -1.f;
            // Slot 3 has side -1 and reach 2: with r = 5 it stands at x - 192, y - 10.
            const float reach = slot % 2 == 0 ? 1.f : 2.f;
            at = engine::Vec2(x + side * reach * kBeside, y + side * reach * r);
        } else if (slot < 8) {
            const float i = static_cast<float>(slot - 3);
            // Slot 6 gives i = 3, so it stands 216 px above the boss, shifted sideways by 3r, at
            // most 15 px.
            at = engine::Vec2(x + i * r, y + kAbove * i);
        } else {
            const float j = static_cast<float>(slot - 7);
            // Slot 9 gives j = 2, so it stands 144 px below, shifted by -2r.
            at = engine::Vec2(x - j * r, y - kAbove * j);
        }
        minion->setPosition(at);
        // Both links are set before the minion joins the field, so it is never there without its
        // owner and its place.
        minion->owner = this;
        minionSlots[slot] = minion;
        parent->addChild(minion, NPC::depthOrder(at.y));
    }
}

void NpcBoss3::childDead(int slot) {
    // Frees the place for a later summon. A number outside the slots is ignored.
    if (slot >= 0 && static_cast<size_t>(slot) < minionSlots.size()) minionSlots[static_cast<size_t>(slot)] = nullptr;
}

void NpcBoss3::unlinkMinions() {
    for (NpcBoss3Child*& minion : minionSlots) {
        // The minion's pointer is cleared first, while the slot still leads to it; otherwise it
        // would keep pointing at a boss that is going away.
        if (minion) minion->owner = nullptr;
        minion = nullptr;
    }
}

// --- death ------------------------------------------------------------------------

void NpcBoss3::goDeath() {
    unlinkMinions();  // they stay on the field and keep throwing
    SkeletalBoss::goDeath();
}
