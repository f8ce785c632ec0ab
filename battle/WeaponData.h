#pragma once
// One gun's battle values: a slot of the battle set-up. The profile fills it
// from the weapon table row of the family's current weapon and the
// character's skill factor; the battle scene hands each gun a copy.
// A default record is an empty slot: disabled, every number 0, every text
// empty.

#include <string>

struct WeaponData {
    int type = 0;          // 0 machine gun, 1 shotgun, 2 sniper rifle, 3 rocket launcher
    int nameId = 0;        // the weapon family; recorded with every kill the gun makes
    bool enabled = false;  // the slot holds a gun
    float wAtk = 0;        // damage per bullet, skill factor included
    int wNumber = 0;       // bullets per trigger pull
    float wRate = 0;       // pulls per minute: the fire interval is 60 / wRate seconds
    float wAngle = 0;      // spread in degrees
    float wAoe = 0;        // shotgun range or rocket blast radius, pixels
    float hotAdd = 0;      // heat per pull; 1.0 overheats
    float hotCd = 0;       // heat lost per logic second
    float hotTime = 0;     // overheat lock, seconds
    std::string gunFrame;    // image + "_1.png"
    std::string iconPath;    // "Textures/Weapons/Icons/" + image + "_0.pvr.ccz"
    std::string fireName;    // muzzle animation
    std::string sfxName;     // fire sound
    std::string bulletName;  // bullet art
};
