#pragma once
// Boss 3: a skeletal boss that walks straight down the centre line (x 320)
// until it is below y 640, then stands and, at the end of every wait,
// starts the next wait at once and summons minions (NpcBoss3Child) into the
// empty ones of its twelve places: both groups (places 0 to 3 beside it,
// 4 to 11 above and below it) when the health phase's table gives a slot
// other than 0, one group drawn at random otherwise. A place is free again
// when its minion goes. Minions outlive the boss: its death (bar kept)
// unlinks them, and a minion that goes empties its place.

#include <array>

#include "bosses/SkeletalBoss.h"

class NpcBoss3Child;

class NpcBoss3 : public SkeletalBoss {
public:
    static constexpr size_t kPlaces = 12;

    // The pairs are read at once (null: zeros; only the AttackType pairs'
    // first values count). Null when the enemy cannot be made.
    static NpcBoss3* create(float hp, float damage, float speed, const Pair* actionTime0, const Pair* actionTime1,
                            const Pair* actionTime2, const Pair* attackType0, const Pair* attackType1,
                            const Pair* attackType2, float childHp);
    // Once per level however many waves of boss 3 it has: the minions'
    // data (with the stone's frame), the score, the bar frames and the
    // skeleton.
    static void preloadStyles();
    // Gives back the minions' skeleton references, then the boss's.
    static void removeStyles();

    static int bossScore;
    static engine::RefPtr<engine::SpriteFrame> _frame_hp_back;
    static engine::RefPtr<engine::SpriteFrame> _frame_hp_bar;
    static engine::SkeletonAtlas* _atlas;
    static engine::SkeletonAttachmentLoader* _attachmentLoader;
    static engine::SkeletonData* _skeletonData;
    static engine::SkeletonStateData* _stateData;
    static const Values values;

    using NPC::init;
    virtual bool init(float hp, float damage, float speed, const Pair* actionTime0, const Pair* actionTime1,
                      const Pair* actionTime2, const Pair* attackType0, const Pair* attackType1,
                      const Pair* attackType2, float childHp);

    void goDeath() override;
    // The entrance walk down x 320.
    void activeMotion() override;
    void motionStep(float dt);

    // Fill the empty places 0 to 3, and 4 to 11.
    void attack0();
    void attack1();
    // The minion in that place has gone.
    void childDead(int slot);

    // One table of ten slots per health phase (the template's single table
    // is not used): table k has its first N slots 0, N the first value of
    // AttackType k.
    std::array<std::array<int, 10>, 3> actionTable{};
    float childHp = 0;
    // The minion in each place; not owned (they belong to the scene).
    std::array<NpcBoss3Child*, kPlaces> minionSlots{};

protected:
    NpcBoss3() = default;
    ~NpcBoss3() override;
    void waitDecides(float dt) override;
    // A new minion in each empty place of [first, last].
    void summon(size_t first, size_t last);
    // Every minion forgets the boss; the places are emptied.
    void unlinkMinions();
};
