#pragma once
// The sniper rifle, so far in the gun base's plain form (see PlainGun.h).

#include "weapons/PlainGun.h"

class SniperGun : public PlainGun<SniperGun> {};
