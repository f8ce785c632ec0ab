#pragma once
// A thrower's item: a small enemy of its own that falls straight down from
// the thrower's feet at a constant speed, the object drawn 50 px above its
// shadow. Shot down, it scores its own row and explodes where it is; below
// y 64 it takes its damage from the player once and explodes. It never
// changes the battle's enemy count, drops no coins and keeps weapon factors
// of 1. A hit flashes the object red for 0.1 s.
//
// The hit box is the raised object: 50 px wide, from 25 to 75 px above the
// position. Main thread only, apart from checkBullethit (see NPC).

#include <memory>
#include <vector>

#include "enemies/NPC.h"
#include "enemies/ThrowerItemStyle.h"

class ThrowerItem : public NPC {
public:
    // The four item looks (index = the thrower's style), rebuilt by each
    // preloadStyles.
    static std::vector<std::shared_ptr<const ThrowerItemStyle>>& allStyles;

    // Style, hit points, damage, fall speed (px/s). Null with a log line
    // when the style is not one of those loaded.
    static ThrowerItem* create(int style, float hp, float damage, float speed);
    // Called by NpcThrower::preloadStyles.
    static void preloadStyles();

    using NPC::init;
    bool init(int style, float hp, float damage, float speed);

    bool checkBullethit(const engine::Vec2& point) override;
    void goHurt() override;
    void goDeath() override;
    void activeMotion() override;
    void deactiveMotion() override;

    void motionStep(float dt);
    // The explosion in place, then the item goes.
    void boomOut();
    // Ends the red flash.
    void whiteBack(float dt);

    float fallSpeed = 0;  // px/s
    engine::Sprite* itemSprite = nullptr;    // the object, at (0, 50)
    engine::Sprite* shadowSprite = nullptr;  // its shadow, at (0, 0)
    std::shared_ptr<const ThrowerItemStyle> itemStyle;

protected:
    ThrowerItem() = default;
};
