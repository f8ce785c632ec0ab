#pragma once
// The shadow copier: a titan that walks down until the first body frame
// change below its stop line, plays its split frames standing and splits:
// the lanes are shuffled, a clone (StandSider) is made in every empty clone
// slot at the copier's place, and every figure slides to its lane while all
// walk down together. After more than 1 s, more than a drawn time and while
// at or above y 180 (and below the stop line) it splits again; a killed
// clone's slot is refilled only then, a living clone only moved. Below
// y 180 it gathers speed by 3 % a step and below y -100 it takes its damage
// from the player and goes 0.1 s later. Its death or arrival ends every
// living clone at once, without score or kill record (each still drops its
// coin). Twenty coins; clones never change the battle's enemy count.
//
// Lanes: copyNumber x positions around 320 at most 140 apart, entry 0 the
// copier's and entry s + 1 clone slot s's ({320} for one figure, {80, 200,
// 320, 440, 560} for five). A copy number below 1 is taken as 1.
//
// The health bar does not sit on the copier: viewHP puts it on the wave's
// world node at x 320, and it follows the copier's height + 118. It shows
// the copier's own hit points only, and leaves with the copier.
//
// The hit box is 50 px wide and 92 px tall; a clone's is the titan's.
// Main thread only, apart from checkBullethit (see NPC).

#include <vector>

#include "enemies/NpcTitan.h"
#include "engine/NodeHandle.h"

class StandSider;

class NpcStander : public NpcTitan {
public:
    // The copier's two looks, rebuilt by each preloadStyles; clones wear
    // their owner's.
    static Styles& allStyles;

    // Style, hit points, speed, damage (speed before damage), stop line
    // (y), shortest and longest walk between splits (ms), copy number. Null
    // with a log line when the style is not one of the two loaded.
    static NpcStander* create(int style, float hp, float speed, float damage, int stopLine, float walkMin,
                              float walkMax, int copyNumber);
    // Once per battle load, after NpcTaller::preloadStyles.
    static void preloadStyles();

    using NpcTitan::init;
    bool init(int style, float hp, float speed, float damage, int stopLine, float walkMin, float walkMax,
              int copyNumber);

    // A full bar at (320, 1280) on `node` at z 3, replacing one made
    // before; none for a null node.
    void viewHP(engine::Node* node);
    // Clears the living bit of a clone slot.
    void deadChild(int slot);

    bool checkBullethit(const engine::Vec2& point) override;
    void goDeath() override;
    void deactiveMotion() override;
    void motionStep(float dt) override;
    void clearHpBar() override;
    void onExit() override;

    void activeAttack();
    void activeMove();
    void attackStep(float dt);  // the split frames
    void moveStep(float dt);    // walking on
    void doAttack();            // the split

    // The living clone of a slot; null for an empty one.
    StandSider* cloneAt(int slot) const;

    float stateDuration = 0;  // s of the current walk
    float copyTimeMin = 0, copyTimeMax = 0;  // ms
    float stateTimer = 0;     // s spent in the current walk
    std::vector<bool> cloneAlive;  // one per clone slot: its clone lives
    // One per clone slot; weak, the field owns the clones.
    std::vector<engine::NodeHandle<StandSider>> clones;
    std::vector<float> lanes;
    float targetX = 320;
    int copyNumber = 1;  // figures after a split, the copier included

protected:
    NpcStander() = default;

private:
    // The bar as long as the copier holds it, wherever it stands.
    engine::RefPtr<NpcHPView> _bar;

    // A frame change of a walk: the next walk frame, the draw order by
    // height, and then a split when below the stop line (first walk).
    void walkFrame();
    // The clone slots' clones die with their owner.
    void endClones();
    void followBar();
};
