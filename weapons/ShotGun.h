#pragma once
// The shotgun, so far in the gun base's plain form (see PlainGun.h).

#include "weapons/PlainGun.h"

class ShotGun : public PlainGun<ShotGun> {};
