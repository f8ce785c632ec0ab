#pragma once
// The enemy base: every enemy, enemy part and enemy projectile of a battle is
// an NPC, a sprite on the battle's world node that also runs on the battle
// clock. It holds what the battle reads on every enemy (hit points, damage,
// score, coins, kill id, damage factors), a two-slot state machine (a step
// and a frame function, run every frame), the draw order by height, the
// speech bubble, the death sound, the moving-floor hook and the one exit
// from the living-enemy registry (pushOut).
//
// Ownership. An enemy belongs to its parent node and to the release pool.
// The registry LivingNPCs and the kill lists hold plain pointers and ids.
// An enemy leaves the registry before its last reference can go: onExit
// runs pushOut first (every onExit override calls NPC::onExit), a last
// release on the main thread runs it before the object is torn down, and the
// destructor runs it again (a no-op by then).
//
// Threads. Everything runs on the main thread except the weapons' and
// belts' workers, which look at the registry under npcMutex only, through
// checkBullethit, checkBoomHit, checkLaserHit, isFriendly, forceMove,
// setOtherDis and removeOtherDis. Those read only the enemy's hit view and
// class constants, never the live node: once per battle frame, before the
// clocks tick, the battle calls publishHitViews, which copies each
// registered enemy's position (and what its class's test reads) into its
// view under the lock. An enemy not yet published, or not on the stage at
// the last publication, answers no hit. A worker retains each enemy it
// records while it holds the lock and hands the reference to the main
// thread, which releases it after applying the hit; a last release on a
// worker goes through the engine's deferred-delete queue, so enemies are
// destroyed on the main thread only. Every taker of npcMutex uses try-lock
// in a loop (main-thread takers spin, see RegistryLock) and holds it for a
// few instructions; nothing called under it takes it again, and no enemy
// is released under it (a last release leaves the registry, under the lock).
// A belt's step must outlive the enemies that ride it: leaving the registry
// unlinks an enemy, and a belt unlinks the others before its step goes.
//
// Time. Steps get LogicTimer::currentPassS (slowed by slow motion); actions
// and one-shot schedules run on the engine's clock and are not slowed.

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "app/LogicTimer.h"
#include "engine/Animation.h"
#include "engine/Sprite.h"

class NPC : public engine::Sprite, public LogicTimer {
public:
    using StepFunc = void (NPC::*)(float);
    using FrameFunc = void (NPC::*)();

    // What the hit tests read, written by publishHitView under npcMutex.
    struct HitView {
        bool published = false;  // on the stage when last published
        engine::Vec2 position;
        int hitRadius = 0;
    };

    // Holds npcMutex for a main-thread section, spinning on try-lock.
    class RegistryLock {
    public:
        RegistryLock();
        ~RegistryLock();
        RegistryLock(const RegistryLock&) = delete;
        RegistryLock& operator=(const RegistryLock&) = delete;
    };

    // --- the registry and the kill records -----------------------------------
    // The hittable enemies in registration order; never owns them. Changed
    // and read only under npcMutex. Neither is ever destroyed, so a worker
    // still running at exit finds both in place. Only pushInStep appends to
    // it, so the enemies' registration tickets rise along it and an enemy
    // leaving finds its place by a binary search on its ticket (eraseRegistered).
    static std::vector<NPC*>& LivingNPCs;
    static std::mutex& npcMutex;
    // Enemy id of every kill of the battle, in kill order, by any attacker.
    static std::vector<int> killed_id;
    // Weapon id of every kill made by the player's weapons (getHits).
    static std::vector<int> attached_weapon;

    // --- class-wide art (kept for the whole run once loaded) ------------------
    static engine::RefPtr<engine::Texture2D>& _textureBIG;  // the world atlas
    static const std::array<std::string, 4> _dead_sfxs;     // by deadSoundIndex
    static std::vector<engine::RefPtr<engine::SpriteFrame>>& _monster_pops;
    static engine::RefPtr<engine::SpriteFrame>& _gold_coin_frame;
    static engine::RefPtr<engine::Animation>& _gold_coin_efc;

    // --- the frame pulse -----------------------------------------------------
    static bool _need_reorder;    // this frame re-sorts every enemy by height
    static float _reorder_count;  // s since the last re-sort pulse
    static bool _ableToPlayEffect;  // a death sound may start
    static float _effect_count;     // s since the sound limit was last lifted

    static constexpr const char* kWorldAtlas = "Textures/World_Objects_Skin_Inc.plist";
    static constexpr const char* kWorldTexture = "Textures/World_Objects_Skin_Inc.pvr.ccz";

    // --- battle-wide operations ----------------------------------------------
    // Loads the world atlas into the sprite-frame cache; _textureBIG is the
    // texture its frames use. Once per battle load, before every preloadStyles.
    static void preloadTextures();
    // Once per battle frame with the engine's frame time, after the clocks.
    static void unlockEffectPlay(float frameSeconds);
    // Once per battle frame, first of all: every registered enemy publishes
    // its hit view.
    static void publishHitViews();
    // Battle start: kill lists, pulses and registry emptied; coins fly home
    // and droppers drop again.
    static void clearEnemyCount();
    // Defeat or restart: new coins fly off the top, droppers stop.
    static void gameEnd();
    // Hands the kill lists to the profile's accounting.
    static void checkBattleKilling(bool won);
    static bool allNpcKilled();
    // Takes the first registered enemy out (no score, combo or kill entry)
    // and starts its death: true. With none left both game clocks jump
    // 100 s ahead: false.
    static bool forceDeadOne();
    // The animation cached under name. A missing one is logged once and
    // stands in as an empty animation that ends at once.
    static engine::Animation* cachedAnimation(const std::string& name);
    // The draw order of an enemy at height y: lower on the field is in front.
    static int depthOrder(float y);

    // --- fields, in the order of every enemy's record ------------------------
    engine::Color3B bloodColor{49, 67, 26};
    StepFunc stepFunc = &NPC::emptyStep;
    FrameFunc frameFunc = &NPC::updateZOrderByPositionY;
    int deadSoundIndex = 0;
    bool isKilled = false;  // the kill is counted
    bool isActive = true;   // registered and hittable; cleared for good by pushOut
    float hp = 0;
    float hurtBack = 5;  // px pushed back up on every hurt
    float damage = 5;    // taken from the player at the defence line
    int enemyId = 0;
    unsigned score = 0;
    float popHeight = 88;
    unsigned coinCount = 1;
    float popTimer = 0;  // s to the next speech bubble; drawn by the constructor
    // The displacement per frame of the belt the enemy stands on: set and
    // cleared by the belt's worker under npcMutex, read every frame by update.
    std::atomic<std::atomic<float>*> otherDis{nullptr};
    // Damage multipliers by hit kind: 0 machine-gun bullet, 1 shotgun
    // pellet, 2 sniper bullet and fury laser, 3 rockets, blasts and the train.
    std::array<float, 4> weaponFactors{1.f, 1.f, 1.f, 1.f};
    int hitKind = 0;  // written by each attacker right before its hit
    int coinOffsetY = 18;
    int hitRadius = 0;  // extra radius for laser and blast tests
    // When set, leaving the registry counts down the enemies still to come.
    bool countsAsEnemy = true;
    HitView hitView;

    // --- the node's own operations -------------------------------------------
    bool init() override;
    void onExit() override;
    // Belt displacement, frame function, then the step with the scaled
    // frame time; the engine's dt is not used.
    void update(float dt) override;

    // --- enemy operations (classes override) ---------------------------------
    // Called with npcMutex held. Every way out of the registry goes through
    // removeFromLivingNpc, so a class that keeps a list of its own beside
    // LivingNPCs (the civilians) leaves both; an override must erase the
    // enemy from LivingNPCs.
    virtual void removeFromLivingNpc();
    virtual void pushInStep();
    virtual void setOtherDis(std::atomic<float>* dis);
    virtual void removeOtherDis(std::atomic<float>* dis);
    virtual void showPop();
    // Whether the published height is within [lower, upper].
    virtual bool forceMove(float lower, float upper);
    virtual bool checkBullethit(const engine::Vec2& point);
    // Damage and weapon id of a player's hit; the damage applied, truncated.
    virtual int getHits(float damage, int weaponId);
    // The same for automatic attackers and hazards: no combo, no weapon
    // entry, no time-scale kill list.
    virtual int getHitsByAI(float damage, int id);
    virtual void goHurt() {}
    virtual void goDeath() {}
    virtual void activeMotion() {}
    virtual void deactiveMotion() {}
    virtual bool isFriendly() { return false; }
    // Called with npcMutex held, once per battle frame: copies what the
    // class's hit tests read. Classes that test more extend it.
    virtual void publishHitView();

    // --- shared members ------------------------------------------------------
    void emptyStep(float) {}
    void emptyFunc() {}
    void updateZOrderByPositionY();
    // No more steps or frame functions.
    void destoryUpdate();
    void playDeadEffect();
    // The one exit from the registry; only the first call does anything.
    void pushOut();
    void forceDead() { isActive = false; }
    // The coins of this enemy: counted at once, shown by a dropper.
    void dropCoin();
    // Distance to point below hitRadius + radius (published view).
    bool checkBoomHit(const engine::Vec2& point, float radius) const;
    // Within the vertical fury-laser band of half width w around x 320.
    bool checkLaserHit(float halfWidth) const;
    // The position published last.
    engine::Vec2 viewPosition() const { return hitView.position; }

protected:
    NPC();
    ~NPC() override;
    // The last main-thread release runs pushOut while the whole object stands.
    void releaseAction() override;

    // Whether the published position has the point in the box standing on
    // it: from `low` to `height` px up, halfWidth px either side.
    bool boxHit(const engine::Vec2& point, float halfWidth, float height, float low = 0) const;

    // A speech bubble of one of these frames, popHeight up.
    void showPopOf(const std::vector<engine::RefPtr<engine::SpriteFrame>>& frames);

    // Erases this enemy from LivingNPCs and drops what workers may read of
    // it; npcMutex held.
    void leaveLivingList();
    // Erases npc from a list of registered enemies kept in registration
    // order (appended to only as they register): a binary search on the
    // registration ticket, checked, and a plain search when the ticket does
    // not lead to it (an enemy registered twice). npcMutex held.
    template <class Kind>
    static void eraseRegistered(std::vector<Kind*>& list, const NPC* npc) {
        auto it = std::lower_bound(list.begin(), list.end(), npc->_livingTicket,
                                   [](const NPC* e, uint64_t ticket) { return e->_livingTicket < ticket; });
        if (it == list.end() || *it != npc) it = std::find(list.begin(), list.end(), npc);
        if (it != list.end()) list.erase(it);
    }

private:
    bool _registered = false;  // init put it in the registry
    // Rises with every registration; written and read under npcMutex only.
    uint64_t _livingTicket = 0;
    static uint64_t _lastLivingTicket;
    int applyHit(float damage, int weaponId, bool byPlayer);
};
