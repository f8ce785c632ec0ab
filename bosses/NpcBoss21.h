#pragma once
// Boss 21: boss 11 (NpcBoss11) with its own art ("...2.png" frames) and
// ids (92210, escorts 92211), eight escorts at 45-degree steps, 21 twin
// shots a volley and 50 coins. Everything else is boss 11's.

#include "bosses/NpcBoss11.h"

class NpcBoss21 : public NpcBoss11 {
public:
    // Boss 11's arguments. Null when the enemy cannot be made.
    static NpcBoss21* create(float hp, float damage, float speed, int skin, const Pair* actionTime0,
                             const Pair* actionTime1, const Pair* actionTime2, float childHp, float childDamage,
                             const Factors* childWeapon, const Pair* childActionTime);
    static void preloadStyles();
    static void removeStyles() {}

    static int bossScore;
    static engine::RefPtr<engine::SpriteFrame> _frame_hp_back;
    static engine::RefPtr<engine::SpriteFrame> _frame_hp_bar;
    static engine::RefPtr<engine::SpriteFrame> _frame_body;
    static engine::RefPtr<engine::SpriteFrame> _frame_dead;
    static std::array<engine::RefPtr<engine::SpriteFrame>, 2> _frame_door;
    static engine::RefPtr<engine::SpriteFrame> _frame_heart;
    static engine::RefPtr<engine::SpriteFrame> _frame_back;
    static engine::RefPtr<engine::SpriteFrame> _frame_gun;
    static engine::RefPtr<engine::SpriteFrame> _frame_shadow;
    static engine::RefPtr<engine::Animation> _fire_effect;
    static engine::RefPtr<engine::Animation> _blood_effect;
    static engine::RefPtr<engine::Animation> _boom_effect;

    static constexpr int kEnemyId = 92210;

    NpcBoss11Bullet* makeBullet(float damage) const override;

protected:
    NpcBoss21() = default;
    const Values& values() const override;
    Art art() const override;
    NpcBoss11Fly* makeEscort(float hp, float damage, const Pair* childActionTime, float orbitOffset) override;
};
