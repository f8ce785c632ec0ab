/*
 * Supplies BossPuff with the smoke frame and one set of rates shared by the puffs.
 */
#include "bosses/NpcBoss19Smoke.h"

#include <new>

engine::RefPtr<engine::SpriteFrame> NpcBoss19Smoke::smokeFrame;

const BossPuff::Values NpcBoss19Smoke::values = [] {
    Values v;
    v.startScale = 0.2f;
    // Over the 0.5 s of fading the scale goes from 0.2 to about 0.2 + 1.6 * 0.5 = 1.
    v.growth = 1.6f;
    v.fading = 512;
    v.ratesOnBattleClock = true;
    v.colourFirst = true;
    return v;
}();

NpcBoss19Smoke* NpcBoss19Smoke::create() {
    auto* puff = new (std::nothrow) NpcBoss19Smoke;
    return engine::finishCreate(puff, puff && puff->init());
}

bool NpcBoss19Smoke::init() { return initPuff(values, smokeFrame.get()); }
