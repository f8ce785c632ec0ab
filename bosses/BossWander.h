#pragma once
// What every wandering boss shares, with or without a skeleton: its health
// phase, the uniform draw of a level's time pair, the action table built
// from an "AttackType" value, the move with its bounces off the wander's
// box and a new random heading, the phase's action draw, and the hit that
// moves the bar. The skeletal boss template and the sprite-
// built bosses both use these. Main thread only.

#include <array>

#include "enemies/NPC.h"
#include "engine/Node.h"
#include "ui/NpcHPView.h"

namespace boss_wander {

using Pair = std::array<int, 2>;  // ms: shortest, longest (either order)
using Table = std::array<int, 10>;

constexpr float kLeft = 160, kRight = 480, kBottom = 480, kTop = 900;

// 0, 1 or 2: the integer part of maxHp / hp, limited to 0..2; no hit points
// left (or a count that makes no sense) is phase 2.
int healthPhase(float hp, float maxHp);
// A uniform draw in [pair's two values] ms, as seconds.
float drawSeconds(const Pair& pair);
// A schedule's interval in seconds as it is used: itself when finite and
// positive, else infinite (the event never comes; a negative one would
// come every frame).
float usableInterval(float seconds);
// The first `zeros` (none: 0) of the ten slots 0, the rest 1.
Table actionTable(const Pair* attackType);
// node's position += velocity x dt, then x bounces back into 160..480 and y
// into bottom..top when moving out: -1 for a bounce off the bottom, 1 off
// the top, else 0.
int moveAndBounce(engine::Node& node, engine::Vec2& velocity, float dt, float bottom = kBottom, float top = kTop);
// A heading drawn uniformly from the whole degrees 0..359 (0 up, 90 right).
engine::Vec2 randomHeading(float speed);
// The three phases' time pairs (null: 0 ms) and action tables.
std::array<Pair, 3> phaseTimes(const Pair* phase0, const Pair* phase1, const Pair* phase2);
std::array<Table, 3> phaseTables(const Pair* attackType0, const Pair* attackType1, const Pair* attackType2);
// A full bar of those frames at `at` on the boss; null (logged) when it
// cannot be made.
NpcHPView* addBar(engine::Node& boss, engine::SpriteFrame* back, engine::SpriteFrame* bar, const engine::Vec2& at,
                  int z = 0);
// The slot drawn uniformly from the ten of the phase's table.
int drawAction(const std::array<Table, 3>& tables, int phase);
// The enemy's own hit (by the player or not), then the bar shows hp /
// maxHp; the damage shown.
int hitAndShowBar(NPC& boss, NpcHPView* bar, float maxHp, float damage, int id, bool byPlayer);
// moveAndBounce with x bouncing back into left..right instead.
int moveAndBounceIn(engine::Node& node, engine::Vec2& velocity, float dt, float left, float right, float bottom,
                    float top);
// When timer is past interval: a new interval of 0 to longestCentis
// hundredths of a second, the timer restarted, true (time for a new heading).
bool turnDue(float& timer, float& interval, int longestCentis = 300);

}  // namespace boss_wander
