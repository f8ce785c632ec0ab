/*
 * Fixes the look and rates of one smoke puff and hands them, with the smoke frame that Rocket
 * holds, to BossPuff for the actual work.
 */
#include "bosses/NpcBoss8Smoke.h"

#include <new>

#include "weapons/Rocket.h"

const BossPuff::Values NpcBoss8Smoke::values = [] {
    Values v;
    v.startScale = 0.5f;
    v.growth = 0.8f;
    v.fading = 256;
    v.ratesOnBattleClock = false;
    v.colourFirst = false;
    return v;
}();

NpcBoss8Smoke* NpcBoss8Smoke::create() {
    auto* puff = new (std::nothrow) NpcBoss8Smoke;
    return engine::finishCreate(puff, puff && puff->init());
}

bool NpcBoss8Smoke::init() { return initPuff(values, Rocket::smokeFrame.get()); }
