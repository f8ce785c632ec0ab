#pragma once
// A puff of boss 8's rocket trail: the rockets' smoke frame at half size,
// growing 0.8 and fading 256 a second on the logic clock, so it lives about
// a second also in slow motion.

#include "bosses/BossPuff.h"

class NpcBoss8Smoke : public BossPuff {
public:
    // Null when the puff cannot be made.
    static NpcBoss8Smoke* create();
    static const Values values;

    bool init() override;

protected:
    NpcBoss8Smoke() = default;
};
