#pragma once
// The battle set-up: what the profile hands to the battle when the player
// starts one. The profile keeps one and gives out copies; each set-up
// rewrites the fields it owns (endless and farm runs leave the level copy
// and the title pair as the last campaign set-up wrote them).

#include <array>
#include <cstddef>
#include <string>

#include "battle/WeaponData.h"
#include "data/LevelInfo.h"

struct BattleData {
    static constexpr size_t kSlots = 4;

    int treasureBox = 0;    // the victory's treasure box; 0 for none (endless, farm)
    std::string levelFile;  // the level loaded from "Levels/" + levelFile + ".level"
    LevelInfo level;        // copy of the campaign level's table row
    int character = 0;
    std::string bodyFrame;      // the character's image + "_2.png", drawn behind the gun
    std::string portraitFrame;  // the character's image + "_3.png"
    int chapterIndex = 0;       // the level title: chapter ...
    int levelIndex = 0;         // ... and position in it, as the chapter page set them
    std::array<WeaponData, kSlots> spareWeapons{};  // never filled
    std::array<WeaponData, kSlots> slots{};         // slot i: the character's i-th equipped weapon;
                                                    // the battle builds guns from slots 0 to 2
};
