/*
 * These helpers keep no state: the caller owns the velocity, timers and tables and passes them in.
 * phaseTables prepares one action table per phase, healthPhase gives the index, and drawAction
 * picks from the table it names. moveAndBounceIn and turnDue change the caller's variables in
 * place.
 */
#include "bosses/BossWander.h"

#include <cmath>

#include "engine/Log.h"
#include "engine/Random.h"

namespace boss_wander {

namespace {
constexpr float kRadiansPerDegree = 0.017453292f;
}

int healthPhase(float hp, float maxHp) {
    // Written as a negation so that NaN also ends up in phase 2.
    if (!(hp > 0)) return 2;
    const double ratio = static_cast<double>(maxHp) / static_cast<double>(hp);
    if (!(ratio < 2)) return 2;
    // With maxHp 1000, hp 1200 is phase 0, 1000 and 600 are phase 1, and 500 is phase 2.
    return ratio < 1 ? 0 : 1;
}

float drawSeconds(const Pair& pair) {
    return static_cast<float>(engine::Random::randomInt(pair[0], pair[1])) * 0.001f;
}

float usableInterval(float seconds) { return std::isfinite(seconds) && seconds > 0 ? seconds : INFINITY; }

Table actionTable(const Pair* attackType) {
    const int zeros = attackType ? (*attackType)[0] : 0;
    Table table{};
    // A first value of 3 puts 0 in slots 0..2 and 1 in the other seven, so drawAction returns 0
    // three times in ten on average. A negative value gives all ones, and 10 or more all zeros.
    for (size_t i = 0; i < table.size(); ++i) table[i] = static_cast<int>(i) < zeros ? 0 : 1;
    return table;
}

int moveAndBounce(engine::Node& node, engine::Vec2& velocity, float dt, float bottom, float top) {
    return moveAndBounceIn(node, velocity, dt, kLeft, kRight, bottom, top);
}

engine::Vec2 randomHeading(float speed) {
    const float a = static_cast<float>(engine::Random::randomInt(0, 359)) * kRadiansPerDegree;
    return engine::Vec2(speed * std::sin(a), speed * std::cos(a));
}

std::array<Pair, 3> phaseTimes(const Pair* phase0, const Pair* phase1, const Pair* phase2) {
    return {phase0 ? *phase0 : Pair{}, phase1 ? *phase1 : Pair{}, phase2 ? *phase2 : Pair{}};
}

std::array<Table, 3> phaseTables(const Pair* attackType0, const Pair* attackType1, const Pair* attackType2) {
    return {actionTable(attackType0), actionTable(attackType1), actionTable(attackType2)};
}

NpcHPView* addBar(engine::Node& boss, engine::SpriteFrame* back, engine::SpriteFrame* bar, const engine::Vec2& at,
                  int z) {
    NpcHPView* view = NpcHPView::create(back, bar);
    if (!view) {
        engine::logError("bosses", "a boss's health bar could not be made");
        return nullptr;
    }
    view->setPosition(at);
    view->setProgress(1.f);
    boss.addChild(view, z);
    return view;
}

int drawAction(const std::array<Table, 3>& tables, int phase) {
    // A phase outside 0..2 uses the nearest table instead of reading past the array.
    const size_t table = phase < 0 ? 0 : phase > 2 ? 2 : static_cast<size_t>(phase);
    return tables[table][static_cast<size_t>(engine::Random::randomInt(0, 9))];
}

int hitAndShowBar(NPC& boss, NpcHPView* bar, float maxHp, float damage, int id, bool byPlayer) {
    // The qualified calls bypass virtual dispatch, so an override of getHits can call this helper
    // without recursing into itself.
    const int shown = byPlayer ? boss.NPC::getHits(damage, id) : boss.NPC::getHitsByAI(damage, id);
    if (bar) bar->setProgress(maxHp > 0 ? boss.hp / maxHp : 0.f);
    return shown;
}

int moveAndBounceIn(engine::Node& node, engine::Vec2& velocity, float dt, float left, float right, float bottom,
                    float top) {
    const engine::Vec2 at = node.getPosition();
    node.setPosition(at.x + velocity.x * dt, at.y + velocity.y * dt);
    const float x = node.getPositionX(), y = node.getPositionY();
    // The sign flips only while the node is still heading out. At x 155 with speed -100 it turns
    // to 100, and at 157 on the next step it keeps that course instead of flipping again. The
    // position itself is not pulled back.
    if (x < left && velocity.x < 0)
        velocity.x = -velocity.x;
    else if (x > right && velocity.x > 0)
        velocity.x = -velocity.x;
    if (y < bottom && velocity.y < 0) {
        velocity.y = -velocity.y;
        return -1;
    }
    if (y > top && velocity.y > 0) {
        velocity.y = -velocity.y;
        return 1;
    }
    return 0;
}

bool turnDue(float& timer, float& interval, int longestCentis) {
    // The caller advances timer. A draw of 250 makes the next interval 2.5 s, and a draw of 0
    // makes the next turn due as soon as timer is above zero.
    if (!(timer > interval)) return false;
    interval = static_cast<float>(engine::Random::randomInt(0, longestCentis)) * 0.01f;
    timer = 0;
    return true;
}

}  // namespace boss_wander
