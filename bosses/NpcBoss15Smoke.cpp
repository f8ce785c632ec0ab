/*
 * Makes one smoke puff by handing a fixed set of values and the frame to BossPuff.
 */
#include "bosses/NpcBoss15Smoke.h"

#include <new>

engine::RefPtr<engine::SpriteFrame> NpcBoss15Smoke::smokeFrame;

// At 512 a second an opacity of 255 lasts about 0.498 s, by when the scale is 0.2 + 1.6 * 0.498,
// close to 1.
const BossPuff::Values NpcBoss15Smoke::values = [] {
    Values v;
    v.startScale = 0.2f;
    v.growth = 1.6f;
    v.fading = 512;
    v.ratesOnBattleClock = true;
    v.colourFirst = true;
    v.purple = true;
    return v;
}();

NpcBoss15Smoke* NpcBoss15Smoke::create() {
    auto* puff = new (std::nothrow) NpcBoss15Smoke;
    return engine::finishCreate(puff, puff && puff->init());
}

bool NpcBoss15Smoke::init() {
    // The frame is required: a puff of nothing is no puff.
    return smokeFrame && initPuff(values, smokeFrame.get());
}
