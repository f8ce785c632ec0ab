#pragma once
// Boss 13: boss 9 (NpcBoss9) made faster and multiplied. Its throw is three
// volleys of three swaying knives (NpcBoss13Knife, offsets -96, 0 and 96)
// 0.2 s apart; its dash cut slides from 0.9 s, arrives at 1.1 s and strikes
// at 1.5 s. The wave's boss splits into three boss 13s below a third of its
// hit points, and each of those three, when killed, leaves one boss 9 of
// that third where it fell (a hit that splits the boss leaves none). Only
// the wave's boss counts as an enemy.

#include "bosses/NpcBoss9.h"

class NpcBoss13 : public NpcBoss9 {
public:
    // The arguments of NpcBoss9::create.
    static NpcBoss13* create(float hp, float damage, float childDamage, float speed, const Pair* actionTime0,
                             const Pair* actionTime1, const Pair* actionTime2, float childHp, float blockDamage,
                             const Factors* childWeapon, const Pair* attackType, bool split);
    // Boss 9's preload (every time: the bosses it leaves need their art),
    // then once per level its own score, knife art, bar frames and skeleton.
    static void preloadStyles();
    // Boss 9's release, then its own skeleton references.
    static void removeStyles();

    static int bossScore;
    static engine::RefPtr<engine::SpriteFrame> _frame_hp_back;
    static engine::RefPtr<engine::SpriteFrame> _frame_hp_bar;
    static engine::SkeletonAtlas* _atlas;
    static engine::SkeletonAttachmentLoader* _attachmentLoader;
    static engine::SkeletonData* _skeletonData;
    static engine::SkeletonStateData* _stateData;
    static const Values values;

    using NpcBoss9::init;
    bool init(float hp, float damage, float childDamage, float speed, const Pair* actionTime0,
              const Pair* actionTime1, const Pair* actionTime2, float childHp, float blockDamage,
              const Factors* childWeapon, const Pair* attackType, bool split) override;

    bool copySpawned = false;  // it has left its boss 9

    static constexpr std::array<float, 3> kSwayOffsets{-96, 0, 96};

protected:
    NpcBoss13() = default;
    Cut cut() const override { return {0.9f, 1.1f, 1.5f}; }
    int volleys() const override { return 3; }
    void throwVolley() override;
    void afterHit() override;
};
