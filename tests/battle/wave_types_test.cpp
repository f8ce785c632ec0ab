// What each wave class reads and hands to its enemy's create, the boss art
// it loads and releases, and the five one-shot events.

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include "BattleFixture.h"
#include "app/LogicTimer.h"
#include "battle/BattleRunningData.h"
#include "battle/BattleScene.h"
#include "battle/EnemyBoss17.h"
#include "battle/EnemyBoss4.h"
#include "battle/EnemyBoss6.h"
#include "battle/EnemyBoss7.h"
#include "battle/EnemyFlyItem.h"
#include "battle/EnemyGameOver.h"
#include "battle/EnemyWarning.h"
#include "bosses/NpcBoss1.h"
#include "bosses/NpcBoss1Egg.h"
#include "bosses/NpcBoss10.h"
#include "bosses/NpcBoss10Item.h"
#include "bosses/NpcBoss11.h"
#include "bosses/NpcBoss11Fly.h"
#include "bosses/NpcBoss12.h"
#include "bosses/NpcBoss13.h"
#include "bosses/NpcBoss14.h"
#include "bosses/NpcBoss15.h"
#include "bosses/NpcBoss16.h"
#include "bosses/NpcBoss17.h"
#include "bosses/NpcBoss18.h"
#include "bosses/NpcBoss19.h"
#include "bosses/NpcBoss19Item.h"
#include "bosses/NpcBoss2.h"
#include "bosses/NpcBoss20.h"
#include "bosses/NpcBoss21.h"
#include "bosses/NpcBoss3.h"
#include "bosses/NpcBoss3Child.h"
#include "bosses/NpcBoss4.h"
#include "bosses/NpcBoss5.h"
#include "bosses/NpcBoss5Child.h"
#include "bosses/NpcBoss6.h"
#include "bosses/NpcBoss7.h"
#include "bosses/NpcBoss8.h"
#include "bosses/NpcBoss8Item.h"
#include "bosses/NpcBoss9.h"
#include "enemies/NpcBatMan.h"
#include "enemies/NpcCivilian.h"
#include "enemies/NpcCommander.h"
#include "enemies/NpcDefenser.h"
#include "enemies/NpcItemUfo.h"
#include "enemies/NpcRunner.h"
#include "enemies/NpcStander.h"
#include "enemies/NpcTaller.h"
#include "enemies/NpcThrower.h"
#include "enemies/NpcTitan.h"
#include "enemies/NpcTrain.h"
#include "enemies/NpcWalker.h"
#include "support/LogCapture.h"
#include "ui/GuideUI.h"
#include "weapons/WeaponController.h"

namespace {

// Gives null after reporting the failure when the enemy is of another class, so callers must test
// the result before they read a member.
template <class T>
T* as(NPC* npc) {
    T* typed = dynamic_cast<T*>(npc);
    EXPECT_NE(typed, nullptr) << "not the enemy the wave should make";
    return typed;
}

// A check of the enemy as the class its wave should make; nothing more
// when it is another.
template <class T, class Check>
std::function<void(NPC*)> checkAs(Check check) {
    // The check is captured by value because the returned function is stored in a table and runs
    // long after this call has ended.
    return [check](NPC* npc) {
        if (T* n = as<T>(npc)) check(n);
    };
}

// The values most enemies take from the wave's "Hp", "Damage" and "Speed".
template <class T>
void expectBody(const T* n) {
    EXPECT_EQ(n->hp, 101.f);
    EXPECT_EQ(n->damage, 102.f);
    EXPECT_EQ(n->speed, 103.f);
}

// A boss's three phase action times, "ActionTime0" to "ActionTime2".
template <class T>
void expectActionTimes(const T* n) {
    EXPECT_EQ(*n->actionTime0, (EnemyWave::Pair{1, 2}));
    EXPECT_EQ(*n->actionTime1, (EnemyWave::Pair{3, 4}));
    EXPECT_EQ(*n->actionTime2, (EnemyWave::Pair{5, 6}));
}

// The same as a skeletal boss keeps them.
template <class T>
void expectSkeletalActionTimes(const T* n) {
    // The keys "ActionTime0" to "ActionTime2" hold 1;2, 3;4 and 5;6, so a swapped phase or a
    // swapped bound shows up as a wrong number.
    EXPECT_EQ(n->phaseActionTimes[0], (EnemyWave::Pair{1, 2}));
    EXPECT_EQ(n->phaseActionTimes[1], (EnemyWave::Pair{3, 4}));
    EXPECT_EQ(n->phaseActionTimes[2], (EnemyWave::Pair{5, 6}));
}

// "Hp", "Damage", "Speed" and the action times as a skeletal boss keeps them.
template <class T>
void expectSkeletalBody(const T* n) {
    // The numbers are those of kEveryKey. Hit points and their maximum must both be 101: a boss
    // enters with its full bar.
    EXPECT_EQ(n->hp, 101.f);
    EXPECT_EQ(n->maxHp, 101.f);
    EXPECT_EQ(n->attackDamage, 102.f);
    EXPECT_EQ(n->moveSpeed, 103.f);
    expectSkeletalActionTimes(n);
}

// "AttackType0" to "AttackType2".
template <class T>
void expectAttackTypes(const T* n) {
    EXPECT_EQ(*n->attackType0, (EnemyWave::Pair{9, 10}));
    EXPECT_EQ(*n->attackType1, (EnemyWave::Pair{11, 12}));
    EXPECT_EQ(*n->attackType2, (EnemyWave::Pair{13, 14}));
}

// "ChildHp" and the children's factors, "ChildWeapon".
template <class T>
void expectChildren(const T* n) {
    EXPECT_EQ(n->childHp, 201.f);
    EXPECT_EQ(*n->childWeapon, (EnemyWave::Factors{0.5f, 0.6f, 0.7f, 0.8f}));
}

// Every key any wave class reads, each with its own value, so an argument
// in the wrong place shows. A row's own keys come first and win.
const char* const kEveryKey = R"("Hp": 101, "Damage": 102, "Speed": 103, "Skin": 4, "Weapon": "100;200;300;400",
    "WaveType": 1, "WaveInfo": "0:0",
    "ActionTime0": "1;2", "ActionTime1": "3;4", "ActionTime2": "5;6", "AttackType": "7;8",
    "AttackType0": "9;10", "AttackType1": "11;12", "AttackType2": "13;14", "EggTime": "15;16",
    "ChildActionTime": "17;18", "AttackTime0": "19;20", "AttackTime1": "21;22", "AttackTime2": "23;24",
    "DefenceTime0": "25;26", "DefenceTime1": "27;28", "DefenceTime2": "29;30", "DashTime": "31;32",
    "AttackTime": "33;34", "DefenceTime": "35;36", "HoldTime": "37;38", "CopyTime": "39;40",
    "ActionTime": "41;42", "AttackDefence": "43;44",
    "ChildHp": 201, "ChildSpeed": 202, "ChildDamage": 203, "ChildNumber": 204, "BlockDamage": 205,
    "HitSpeed": 206, "StandY": 207, "BlockerHp": 208, "SideHp": 209, "RocketHp": 210, "RocketDamage": 211,
    "ActiveDis": 212, "ItemHp": 213, "ItemSpeed": 214, "CopyNumber": 215, "BodyNumber": 216, "RushY": 217,
    "HealHp": 218, "Circle0": 5, "Circle1": 0, "DizzyDamage": 1500, "StayTime": 2500, "SwitchTime": 1250,
    "ItemType": "1;2;3;4", "ChildWeapon": "500;600;700;800", "BlockerWeapon": "1100;1200;1300;1400",
    "SideWeapon": "2100;2200;2300;2400", "RocketWeapon": "3100;3200;3300;3400",
    "ShootSpeed0": "30;60", "ShootSpeed1": "120;240", "ShootSpeed2": "15;20")";

// ownKeys is pasted in as it stands, so it must be empty or end with a comma. With "Skin": 2 as
// own key the object holds "Skin" twice, first 2 and then the 4 of kEveryKey, and the wave reads
// the first.
std::string waveOf(const std::string& type, const std::string& ownKeys = "") {
    return R"({"Type": ")" + type + R"(", )" + ownKeys + kEveryKey + "}";
}

// Lists the bosses for which the table test also checks countsAsEnemy. False means only that the
// flag is not checked there, not that the enemy doesn't count.
bool countsByItsWave(const std::string& type) {
    for (const char* boss : {"boss14", "boss15", "boss16", "boss17", "boss18", "boss20"})
        if (type == boss) return true;
    return false;
}

// Checks shared by the classes whose waves hand on the same values.

// A walker-family look: style 4 of its own list, hit points, damage and speed.
template <class T>
void expectWalkerLook(NPC* npc) {
    // Takes a plain NPC and casts it itself, so an instance of this template can stand in the
    // table of cases without checkAs.
    auto* n = as<T>(npc);
    if (!n) return;
    // "Skin" is 4 in kEveryKey and serves as an index into the list of the class itself, so a wave
    // that made the right numbers with another family's look would fail.
    EXPECT_EQ(n->style, T::allStyles[4]);
    // The qualified names read the members of the NPC base, whatever the derived class may declare
    // under the same name.
    EXPECT_EQ(n->NPC::hp, 101.f);
    EXPECT_EQ(n->NPC::damage, 102.f);
    EXPECT_EQ(n->moveSpeed, 103.f);
}

// A titan-family member's hit points, arrival damage and speed.
template <class T>
void expectTitanBody(const T* n) {
    EXPECT_EQ(n->NPC::hp, 101.f);
    EXPECT_EQ(n->maxHp, 101.f);
    // For this family the wave's "Damage" ends up as arrivalDamage, not in a general attack value.
    EXPECT_EQ(n->arrivalDamage, 102.f);
    EXPECT_EQ(n->moveSpeed, 103.f);
}

// The phase tables of a sprite-built boss: AttackType0 to 2 give 9, 10 (all)
// and 13 (all) zeros.
template <class T>
void expectPhaseTables(const T* n) {
    // "AttackType0" is 9;10, which gives nine slots of 0 and one of 1. The first numbers of the
    // other two, 11 and 13, exceed the ten slots, so those tables are 0 throughout.
    EXPECT_EQ(n->actionTable[0], (std::array<int, 10>{0, 0, 0, 0, 0, 0, 0, 0, 0, 1}));
    EXPECT_EQ(n->actionTable[1], (std::array<int, 10>{}));
    EXPECT_EQ(n->actionTable[2], (std::array<int, 10>{}));
}

// A sprite-built boss's parts and rockets: their hit points and factors
// (the parts' fourth factor, blasts, is 0).
template <class T>
void expectRocketsOf(const T* n) {
    EXPECT_EQ(n->rocketHp, 210.f);
    // Factors are written in thousandths: "RocketWeapon" 3100;3200;3300;3400 becomes 3.1, 3.2, 3.3
    // and 3.4.
    EXPECT_EQ(n->rocketWeaponFactors, (EnemyWave::Factors{3.1f, 3.2f, 3.3f, 3.4f}));
    EXPECT_EQ(n->rocketDamage, 211.f);
    for (const auto* side : n->sides) {
        // A failed ASSERT leaves this helper only, which is enough to keep the next lines from
        // reading through null. The calling test goes on.
        ASSERT_NE(side, nullptr);
        EXPECT_EQ(side->hp, 209.f);
        // "SideWeapon" ends in 2400, yet the fourth factor must be 0 and not 2.4, so the part
        // replaces that value itself.
        EXPECT_EQ(side->weaponFactors, (EnemyWave::Factors{2.1f, 2.2f, 2.3f, 0.f}));
    }
}

// Boss 8: its body, blockers, wings, plates and rockets.
void expectBoss8(NPC* npc) {
    auto* n = as<NpcBoss8>(npc);
    if (!n) return;
    expectSkeletalBody(n);
    expectPhaseTables(n);
    for (const NpcBoss8Item* blocker : n->blockers) {
        ASSERT_NE(blocker, nullptr);
        EXPECT_EQ(blocker->hp, 208.f);
        // The blockers follow the same rule as the sides: 1100;1200;1300 become factors and the
        // fourth number, 1400, gives way to 0.
        EXPECT_EQ(blocker->weaponFactors, (EnemyWave::Factors{1.1f, 1.2f, 1.3f, 0.f}));
    }
    for (const NpcBoss8Item* plate : n->bodyPlates) {
        ASSERT_NE(plate, nullptr);
        // The plates share the "SideHp" of 209 with the sides, but all their factors are 0, so
        // "SideWeapon" must not reach them.
        EXPECT_EQ(plate->hp, 209.f);
        EXPECT_EQ(plate->weaponFactors, (EnemyWave::Factors{}));
    }
    expectRocketsOf(n);
}

// Boss 19: its body, pods, guns and rockets ("Speed" and the blocker keys
// change nothing: see SpriteBoss19IgnoresSpeedAndBlockers).
void expectBoss19(NPC* npc) {
    auto* n = as<NpcBoss19>(npc);
    if (!n) return;
    // The fields are checked one by one, because expectSkeletalBody would also expect a moveSpeed
    // of 103, and this boss does not take "Speed".
    EXPECT_EQ(n->hp, 101.f);
    EXPECT_EQ(n->maxHp, 101.f);
    EXPECT_EQ(n->attackDamage, 102.f);
    expectSkeletalActionTimes(n);
    expectPhaseTables(n);
    for (const NpcBoss19Item* gun : n->guns) {
        ASSERT_NE(gun, nullptr);
        // The guns get the same "SideHp" and "SideWeapon" as the sides checked in expectRocketsOf.
        EXPECT_EQ(gun->hp, 209.f);
        EXPECT_EQ(gun->weaponFactors, (EnemyWave::Factors{2.1f, 2.2f, 2.3f, 0.f}));
    }
    expectRocketsOf(n);
}

// Boss 9 or 13 as its wave makes it: the one that will split.
template <class T>
void expectSplittingBoss(NPC* npc) {
    auto* n = as<T>(npc);
    if (!n) return;
    expectSkeletalBody(n);
    // The child values wait in the boss until it splits, so they are read from the boss here and
    // not from any children.
    EXPECT_EQ(n->childDamage, 203.f);
    EXPECT_EQ(n->childHp, 201.f);
    EXPECT_EQ(n->childWeaponFactors, (EnemyWave::Factors{0.5f, 0.6f, 0.7f, 0.8f}));
    EXPECT_EQ(n->blockDamage, 205.f);
    EXPECT_EQ(n->attackType, (EnemyWave::Pair{7, 8}));
    // AttackType 7: the first seven of the ten action slots are throws.
    EXPECT_EQ(n->actionTable, (std::array<int, 10>{0, 0, 0, 0, 0, 0, 0, 1, 1, 1}));
    // A boss made by its wave still has its split ahead of it and counts as an enemy.
    EXPECT_TRUE(n->splitPending);
    EXPECT_TRUE(n->countsAsEnemy);
}

// Bosses 11 and 21: their body, their escorts and what each escort takes.
template <class T>
void expectFortress(NPC* npc) {
    auto* n = as<T>(npc);
    if (!n) return;
    expectSkeletalBody(n);
    EXPECT_EQ(n->childHp, 201.f);
    EXPECT_EQ(n->childWeaponFactors, (EnemyWave::Factors{0.5f, 0.6f, 0.7f, 0.8f}));
    // Without this the loop below would pass on a boss that came with no escorts at all.
    ASSERT_FALSE(n->escorts.empty());
    for (const NpcBoss11Fly* escort : n->escorts) {
        // The escorts are made together with the boss, so each must already hold "ChildHp",
        // "ChildDamage", "ChildActionTime" and "ChildWeapon" on the first frame.
        EXPECT_EQ(escort->hp, 201.f);
        EXPECT_EQ(escort->damage, 203.f);
        EXPECT_EQ(escort->childActionTime, (EnemyWave::Pair{17, 18}));
        EXPECT_EQ(escort->weaponFactors, (EnemyWave::Factors{0.5f, 0.6f, 0.7f, 0.8f}));
    }
}

// A boss with a skin and three shooting speed ranges.
template <class T>
void expectShootingBoss(NPC* npc) {
    auto* n = as<T>(npc);
    if (!n) return;
    expectBody(n);
    EXPECT_EQ(n->skin, 4);
    expectActionTimes(n);
    EXPECT_EQ(*n->shootSpeed0, (std::array<float, 2>{2.f, 1.f}));
    EXPECT_EQ(*n->shootSpeed1, (std::array<float, 2>{0.5f, 0.25f}));
    EXPECT_EQ(*n->shootSpeed2, (std::array<float, 2>{4.f, 3.f}));
}

// Adds the looks of the titan family to the battle fixture. The test bodies then load one level
// per case and look at what appears in the world.
class WaveTypes : public battle_test::BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        // The titan family's looks, on the cache's placeholder frames.
        holdline_test::LogCapture quiet;
        // Fills the allStyles lists that the checks index by skin. They have to be ready before a
        // wave spawns one of these enemies.
        NpcTitan::preloadStyles();
        NpcThrower::preloadStyles();
        NpcStander::preloadStyles();
        NpcDefenser::preloadStyles();
    }
};

// Each row loads a level with a single wave holding all keys, runs one frame and finds the enemy
// in the world. The row's check compares the class's own fields, and the lines after it what every
// enemy shares.
TEST_F(WaveTypes, EachSpawningClassHandsItsValuesToCreateInOrder) {
    // The check is either a template instance that casts for itself or a lambda wrapped by
    // checkAs. Own keys replace those values of kEveryKey that the class cannot use or that would
    // not fit its case.
    const struct {
        const char* type;
        const char* ownKeys;
        std::function<void(NPC*)> check;
    } cases[] = {
        {"civilian", R"()", expectWalkerLook<NpcCivilian>},
        {"normal", R"()", expectWalkerLook<NpcWalker>},
        {"quick", R"()", expectWalkerLook<NpcRunner>},
        {"big", R"()", expectWalkerLook<NpcTaller>},
        {"titan", R"()",
         checkAs<NpcTitan>([](auto* n) {
             EXPECT_EQ(n->style, NpcTitan::allStyles[4]);
             expectTitanBody(n);
         })},
        {"group", R"()",
         checkAs<NpcCommander>([](auto* n) {
             EXPECT_EQ(n->styleIndex, 4);
             EXPECT_EQ(n->style, NpcCommander::allStyles[4]);
             // "Circle0" is 5 and "Circle1" is 0: any number but 0 turns a ring on, it need not be
             // 1.
             EXPECT_TRUE(n->ring0On);
             EXPECT_FALSE(n->ring1On);
             EXPECT_EQ(n->moveSpeed, 103.f);
             EXPECT_EQ(n->NPC::hp, 101.f);
             EXPECT_EQ(n->maxHp, 101.f);
             EXPECT_EQ(n->NPC::damage, 102.f);
             EXPECT_EQ(n->soldierHp, 201.f);
             // Only "ChildHp" reaches the soldiers. Their speed is 0 although "ChildSpeed" holds
             // 202.
             EXPECT_EQ(n->soldierSpeed, 0.f);
         })},
        {"thrower", R"("Skin": 3, )",
         checkAs<NpcThrower>([](auto* n) {
             EXPECT_EQ(n->style, NpcThrower::allStyles[3]);
             EXPECT_EQ(n->styleIndex, 3);
             EXPECT_EQ(n->NPC::hp, 101.f);
             EXPECT_EQ(n->maxHp, 101.f);
             EXPECT_EQ(n->itemDamage, 102.f);
             EXPECT_EQ(n->moveSpeed, 103.f);
             // "ActiveDis" gives way to the drawn stop line.
             EXPECT_EQ(n->stopLine % 10, 0);
             // The line is drawn at random, so the test knows just its grid of 10 and its range
             // from 540 to 800. The 212 of "ActiveDis" lies outside both and would be noticed.
             EXPECT_GE(n->stopLine, 540);
             EXPECT_LE(n->stopLine, 800);
             EXPECT_EQ(n->attackTimeMin, 33.f);
             EXPECT_EQ(n->attackTimeMax, 34.f);
             EXPECT_EQ(n->itemHp, 213.f);
             EXPECT_EQ(n->itemSpeed, 214.f);
         })},
        {"defender", R"("Skin": 1, )",
         checkAs<NpcDefenser>([](auto* n) {
             EXPECT_EQ(n->style, NpcDefenser::allStyles[1]);
             // The one skin number chooses the body's look and the shield's animation together, so
             // both lists are read at index 1.
             EXPECT_EQ(n->shieldAnim.get(), NpcDefenser::allEffects[1].get());
             expectTitanBody(n);
             // Unlike the thrower, this class does stop at the line given by "ActiveDis".
             EXPECT_EQ(n->stopLine, 212);
             EXPECT_EQ(n->defenceTimeMin, 35.f);
             EXPECT_EQ(n->defenceTimeMax, 36.f);
             EXPECT_EQ(n->holdTimeMin, 37.f);
             EXPECT_EQ(n->holdTimeMax, 38.f);
             // The hit box belongs to the class: neither 46 nor 128 appears among the wave's keys.
             EXPECT_EQ(n->hitHalfWidth, 46.f);
             EXPECT_EQ(n->hitHeight, 128.f);
             // The shield starts down, so the defender can be hurt when it enters.
             EXPECT_FALSE(n->invulnerable);
         })},
        {"copier", R"("Skin": 1, "CopyNumber": 5, )",
         checkAs<NpcStander>([](auto* n) {
             EXPECT_EQ(n->style, NpcStander::allStyles[1]);
             expectTitanBody(n);
             EXPECT_EQ(n->stopLine, 212);
             EXPECT_EQ(n->copyTimeMin, 39.f);
             EXPECT_EQ(n->copyTimeMax, 40.f);
             // The row's own "CopyNumber" of 5 comes ahead of the 215 in kEveryKey.
             EXPECT_EQ(n->copyNumber, 5);
             // The bar stands on the world, made by the wave.
             ASSERT_NE(n->hpBar, nullptr);
             // The bar is a sibling of the copier and not its child, which is why the loop below
             // expects two nodes in the world for this row.
             EXPECT_EQ(n->hpBar->getParent(), EnemyWave::world);
         })},
        {"batman", R"()",
         checkAs<NpcBatMan>([](auto* n) {
             EXPECT_EQ(n->NPC::hp, 101.f);
             EXPECT_EQ(n->maxHp, 101.f);
             EXPECT_EQ(n->attackDamage, 102.f);
             EXPECT_EQ(n->moveSpeed, 103.f);
             // The pair "ActionTime" 41;42 is split into a least and a greatest value, as is
             // "HoldTime" below.
             EXPECT_EQ(n->actionTimeMin, 41);
             EXPECT_EQ(n->actionTimeMax, 42);
             EXPECT_EQ(n->holdTimeMin, 37);
             EXPECT_EQ(n->holdTimeMax, 38);
             // "AttackDefence" 43;44: more attacks than slots fill the table.
             EXPECT_EQ(n->actionTable, (std::array<int, 10>{1, 1, 1, 1, 1, 1, 1, 1, 1, 1}));
             EXPECT_EQ(n->childNumber, 204);
             EXPECT_EQ(n->childHp, 201.f);
             EXPECT_EQ(n->childSpeed, 202.f);
         })},
        {"flyitem", R"()",
         checkAs<NpcItemUfo>([](auto* n) {
             // "StayTime" 2500 and "SwitchTime" 1250 are milliseconds in the wave and seconds in
             // the enemy: 2.5 and 1.25.
             EXPECT_EQ(n->stayTime, 2.5f);
             EXPECT_EQ(n->moveSpeed, 103.f);
             EXPECT_EQ(n->switchTime, 1.25f);
             // "ItemType" has four numbers, of which only the first three become thresholds. The
             // wave itself keeps all four, as a later test shows.
             EXPECT_EQ(n->typeThresholds, (std::array<int, 3>{1, 2, 3}));
         })},
        {"train", R"("BodyNumber": 6, )",
         checkAs<NpcTrain>([](auto* n) {
             EXPECT_EQ(n->moveSpeed, 103.f);
             // The length grows with "BodyNumber": 552 + 6 * 220 = 1872.
             EXPECT_EQ(n->trainLength, 552.f + 6 * 220.f);
             EXPECT_EQ(n->NPC::damage, 102.f);
             // The lane comes from "RushY", which is 217.
             EXPECT_EQ(n->laneY, 217);
         })},
        {"boss1", R"()",
         checkAs<NpcBoss1>([](auto* n) {
             expectSkeletalBody(n);
             EXPECT_EQ(n->childHp, 201.f);
             EXPECT_EQ(n->childSpeed, 202.f);
             EXPECT_EQ(n->childWeaponFactors, (EnemyWave::Factors{0.5f, 0.6f, 0.7f, 0.8f}));
             // AttackType 7: the first seven of the ten action slots are 0.
             EXPECT_EQ(n->actionTable, (std::array<int, 10>{0, 0, 0, 0, 0, 0, 0, 1, 1, 1}));
             // The pair "EggTime" is kept as it is, 15 and 16.
             EXPECT_EQ(n->eggTime, (EnemyWave::Pair{15, 16}));
         })},
        {"boss2", R"()",
         checkAs<NpcBoss2>([](auto* n) {
             expectSkeletalBody(n);
             // AttackType 7: the first seven of the ten action slots are 0.
             EXPECT_EQ(n->actionTable, (std::array<int, 10>{0, 0, 0, 0, 0, 0, 0, 1, 1, 1}));
             // The orb takes its hit points from the key "BlockDamage", 205. The names differ, so
             // don't look for a key of its own.
             EXPECT_EQ(n->orbHp, 205.f);
         })},
        {"boss4", R"()",
         checkAs<NpcBoss4>([](auto* n) {
             expectSkeletalBody(n);
             EXPECT_EQ(n->actionTable, (std::array<int, 10>{0, 0, 0, 0, 0, 0, 0, 1, 1, 1}));
         })},
        {"boss3", R"()",
         checkAs<NpcBoss3>([](auto* n) {
             expectSkeletalBody(n);
             // AttackType0 to 2 give 9, 10 (all) and 13 (all) zeros to the phase tables.
             EXPECT_EQ(n->actionTable[0], (std::array<int, 10>{0, 0, 0, 0, 0, 0, 0, 0, 0, 1}));
             EXPECT_EQ(n->actionTable[1], (std::array<int, 10>{}));
             EXPECT_EQ(n->actionTable[2], (std::array<int, 10>{}));
             // This boss hands on "ChildHp" for its minions. The table checks above use three
             // phases, where bosses 1, 2, 4 and 5 have one table for the whole fight.
             EXPECT_EQ(n->childHp, 201.f);
         })},
        {"boss5", R"()",
         checkAs<NpcBoss5>([](auto* n) {
             expectSkeletalBody(n);
             EXPECT_EQ(n->childHp, 201.f);
             // AttackType 7: the first seven of the ten action slots are 0.
             EXPECT_EQ(n->actionTable, (std::array<int, 10>{0, 0, 0, 0, 0, 0, 0, 1, 1, 1}));
             // Number, speed and damage of the brood are 204, 202 and 203. Numbers this close but
             // never equal make a swap of two arguments visible.
             EXPECT_EQ(n->childNumber, 204);
             EXPECT_EQ(n->childSpeed, 202.f);
             EXPECT_EQ(n->childDamage, 203.f);
             EXPECT_EQ(n->blockDamage, 205.f);
         })},
        {"boss6", R"()",
         checkAs<NpcBoss6>([](auto* n) {
             // Checked by hand and not with expectSkeletalBody, because this boss fills its phase
             // times from other keys.
             EXPECT_EQ(n->hp, 101.f);
             EXPECT_EQ(n->maxHp, 101.f);
             EXPECT_EQ(n->attackDamage, 102.f);
             EXPECT_EQ(n->moveSpeed, 103.f);
             EXPECT_EQ(n->childHp, 201.f);
             EXPECT_EQ(n->childWeaponFactors, (EnemyWave::Factors{0.5f, 0.6f, 0.7f, 0.8f}));
             EXPECT_EQ(n->childDamage, 203.f);
             // Here the phases come from "AttackTime0" to "AttackTime2", 19;20 to 23;24, and not
             // from the "ActionTime" keys with 1;2 to 5;6.
             EXPECT_EQ(n->phaseActionTimes[0], (EnemyWave::Pair{19, 20}));
             EXPECT_EQ(n->phaseActionTimes[1], (EnemyWave::Pair{21, 22}));
             EXPECT_EQ(n->phaseActionTimes[2], (EnemyWave::Pair{23, 24}));
             // The second set of phases, "DefenceTime0" to "DefenceTime2", must not be mixed up
             // with the attack times above.
             EXPECT_EQ(n->defenceTimes[0], (EnemyWave::Pair{25, 26}));
             EXPECT_EQ(n->defenceTimes[1], (EnemyWave::Pair{27, 28}));
             EXPECT_EQ(n->defenceTimes[2], (EnemyWave::Pair{29, 30}));
         })},
        {"boss7", R"("Skin": 2, )",
         checkAs<NpcBoss7>([](auto* n) {
             expectSkeletalBody(n);
             // The row sets skin 2 because the 4 of kEveryKey is outside this boss's four skins,
             // and such a boss would not be made.
             EXPECT_EQ(n->skin, 2);
             EXPECT_EQ(n->enemyId, 92073);
             EXPECT_EQ(n->childHp, 201.f);
             EXPECT_EQ(n->childWeaponFactors, (EnemyWave::Factors{0.5f, 0.6f, 0.7f, 0.8f}));
             EXPECT_EQ(n->standY, 207.f);
         })},
        {"boss8", R"()", expectBoss8},
        {"boss19", R"()", expectBoss19},
        {"boss9", R"()", expectSplittingBoss<NpcBoss9>},
        {"boss13", R"()", expectSplittingBoss<NpcBoss13>},
        {"boss10", R"()",
         checkAs<NpcBoss10>([](auto* n) {
             expectSkeletalBody(n);
             EXPECT_EQ(n->childDamage, 203.f);
             expectPhaseTables(n);
             EXPECT_EQ(n->childHp, 201.f);
             EXPECT_EQ(n->childWeaponFactors, (EnemyWave::Factors{0.5f, 0.6f, 0.7f, 0.8f}));
             // "HitSpeed" is passed on unchanged as 206, with no conversion as for the shooting
             // speeds.
             EXPECT_EQ(n->hitSpeed, 206.f);
         })},
        {"boss11", R"()", expectFortress<NpcBoss11>},
        {"boss21", R"()", expectFortress<NpcBoss21>},
        {"boss12", R"()",
         checkAs<NpcBoss12>([](auto* n) {
             // The fields are listed one by one and moveSpeed is left out, so this row says
             // nothing about "Speed" for boss 12.
             EXPECT_EQ(n->hp, 101.f);
             EXPECT_EQ(n->maxHp, 101.f);
             EXPECT_EQ(n->attackDamage, 102.f);
             expectSkeletalActionTimes(n);
             EXPECT_EQ(n->childHp, 201.f);
             EXPECT_EQ(n->childWeaponFactors, (EnemyWave::Factors{0.5f, 0.6f, 0.7f, 0.8f}));
             EXPECT_EQ(n->dizzyDamage, 1500.f);
             EXPECT_EQ(n->dizzyTime, 1.5f);
         })},
        {"boss14", R"()",
         checkAs<NpcBoss14>([](auto* n) {
             expectSkeletalBody(n);
             EXPECT_EQ(n->sizeLevel, 0) << "skin 4 is no size: the small ball";
         })},
        {"boss15", R"()",
         checkAs<NpcBoss15>([](auto* n) {
             expectSkeletalBody(n);
             // Shooting speeds are shots per minute and become seconds between shots: 30;60 gives
             // 60 / 30 = 2 and 60 / 60 = 1, 120;240 gives 0.5 and 0.25, and 15;20 gives 4 and 3.
             EXPECT_EQ(n->shootIntervals[0], (std::array<float, 2>{2.f, 1.f}));
             EXPECT_EQ(n->shootIntervals[1], (std::array<float, 2>{0.5f, 0.25f}));
             EXPECT_EQ(n->shootIntervals[2], (std::array<float, 2>{4.f, 3.f}));
         })},
        {"boss18", R"()",
         checkAs<NpcBoss18>([](auto* n) {
             expectSkeletalBody(n);
             // The same conversion as for boss 15, kept in this class's own type. A higher
             // shooting speed gives the shorter interval.
             EXPECT_EQ(n->shotIntervals[0], (NpcBoss18::Intervals{2.f, 1.f}));
             EXPECT_EQ(n->shotIntervals[1], (NpcBoss18::Intervals{0.5f, 0.25f}));
             EXPECT_EQ(n->shotIntervals[2], (NpcBoss18::Intervals{4.f, 3.f}));
         })},
        {"boss16", R"("ShootSpeed0": 30, "ShootSpeed1": 120, "ShootSpeed2": 15, )",
         checkAs<NpcBoss16>([](auto* n) {
             expectSkeletalBody(n);
             // This class takes one speed per phase and not a pair, so the row replaces the pairs
             // by single numbers: 60 / 30 = 2, 60 / 120 = 0.5 and 60 / 15 = 4.
             EXPECT_EQ(n->shotIntervals, (std::array<float, 3>{2.f, 0.5f, 4.f}));
             EXPECT_EQ(n->childHp, 201.f);
             EXPECT_EQ(n->childWeaponFactors, (EnemyWave::Factors{0.5f, 0.6f, 0.7f, 0.8f}));
             EXPECT_EQ(n->childSpeed, 202.f);
             EXPECT_EQ(n->childDamage, 203.f);
             EXPECT_EQ(n->childNumber, 204);
         })},
        {"boss17", R"("ShootSpeed0": 30, "ShootSpeed1": 120, "ShootSpeed2": 15, )",
         checkAs<NpcBoss17>([](auto* n) {
             expectSkeletalBody(n);
             EXPECT_EQ(n->shotIntervals, (std::array<float, 3>{2.f, 0.5f, 4.f}));
             // Boss 17 shares the single speeds of boss 16, but of the child values only hit
             // points and factors are checked here.
             EXPECT_EQ(n->childHp, 201.f);
             EXPECT_EQ(n->childWeaponFactors, (EnemyWave::Factors{0.5f, 0.6f, 0.7f, 0.8f}));
         })},
        {"boss20", R"("ShootSpeed0": 30, "ShootSpeed1": 120, "ShootSpeed2": 15, )",
         checkAs<NpcBoss20>([](auto* n) {
             expectSkeletalBody(n);
             EXPECT_EQ(n->shotIntervals, (std::array<float, 3>{2.f, 0.5f, 4.f}));
             EXPECT_EQ(n->childHp, 201.f);
             EXPECT_EQ(n->childWeaponFactors, (EnemyWave::Factors{0.5f, 0.6f, 0.7f, 0.8f}));
             EXPECT_EQ(n->childSpeed, 202.f);
             EXPECT_EQ(n->childDamage, 203.f);
             EXPECT_EQ(n->childNumber, 204);
             // "HealHp" is read for this boss alone among the rows.
             EXPECT_EQ(n->healHp, 218.f);
         })},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        load(levelOf({waveOf(c.type, c.ownKeys)}));
        ASSERT_EQ(waves().size(), 1u);
        // One frame is enough: "WaveType" 1 with "0:0" is a formation of a single enemy, which
        // enters on the first step.
        frame();
        const bool copier = std::string(c.type) == "copier";
        // A copier's bar stands beside it on the world.
        ASSERT_EQ(world->getChildrenCount(), copier ? 2u : 1u);
        NPC* npc = nullptr;
        // Searches by type instead of taking the first child, since for the copier one of the two
        // nodes is the bar.
        for (engine::Node* child : world->getChildren())
            if (auto* found = dynamic_cast<NPC*>(child)) npc = found;
        ASSERT_NE(npc, nullptr);
        c.check(npc);
        // Checked for every row: "Weapon" 100;200;300;400 in thousandths reaches each enemy,
        // bosses included.
        EXPECT_EQ(npc->weaponFactors, (EnemyWave::Factors{0.1f, 0.2f, 0.3f, 0.4f}));
        // The offset 0:0 puts the enemy at the origin of formations, (320, 1140). The check comes
        // after the first frame, so no enemy may have moved yet.
        EXPECT_EQ(npc->getPosition(), engine::Vec2(320, 1140));
        if (countsByItsWave(c.type)) {
            EXPECT_TRUE(npc->countsAsEnemy);
        }
        if (std::string(c.type) == "flyitem") {
            // Item carriers are no enemies, so letting one fly past must not change how many are
            // left.
            EXPECT_FALSE(npc->countsAsEnemy);
        }
        // The next row counts the children of the same world, so this row's enemy has to go first.
        world->removeAllChildren();
    }
}

TEST_F(WaveTypes, ABoss7WithASkinOutsideItsFourIsLeftOutCountedAsSpawnedAndOut) {
    // The valid skins are 0 to 3. These two lie just outside at either end.
    for (const char* skin : {R"("Skin": 4, )", R"("Skin": -1, )"}) {
        SCOPED_TRACE(skin);
        load(levelOf({waveOf("boss7", skin)}));
        // Read after the load, which sets up the counters for the new level, and compared by
        // difference below.
        const int left = BattleRunningData::data.enemiesLeft;
        const int spawned = BattleRunningData::data.spawnedEnemies;
        // Starts listening only after the load, so the single line expected below comes from the
        // frame in which the boss is refused.
        holdline_test::LogCapture log;
        frame();
        EXPECT_EQ(world->getChildrenCount(), 0u);
        EXPECT_EQ(BattleRunningData::data.spawnedEnemies, spawned + 1);
        // The boss that was left out is taken off the number of enemies left. Otherwise that
        // number would keep waiting for an enemy that never came.
        EXPECT_EQ(BattleRunningData::data.enemiesLeft, left - 1);
        EXPECT_EQ(log.lines.size(), 1u);
        world->removeAllChildren();
    }
}

TEST_F(WaveTypes, KeysReadThatAreNotPassedOnStayInTheWave) {
    load(levelOf({waveOf("boss7"), waveOf("flyitem"), waveOf("boss4"), waveOf("boss6"), waveOf("boss17")}));
    ASSERT_EQ(waves().size(), 5u);
    // The waves stand in the order of the level's list, so the indexes below follow the load
    // above. A cast to a reference throws when the class is wrong, so no null check is needed.
    EXPECT_EQ(dynamic_cast<EnemyBoss7&>(*waves()[0]).childSpeed, 202.f);
    EXPECT_EQ(dynamic_cast<EnemyFlyItem&>(*waves()[1]).itemType, (std::array<int, 4>{1, 2, 3, 4}));
    EXPECT_EQ(dynamic_cast<EnemyBoss4&>(*waves()[2]).blockDamage, 205.f) << "boss 4 takes it and uses none of it";
    // Boss 6 takes these two and uses neither.
    EXPECT_EQ(dynamic_cast<EnemyBoss6&>(*waves()[3]).dashTime, (EnemyWave::Pair{31, 32}));
    EXPECT_EQ(dynamic_cast<EnemyBoss6&>(*waves()[3]).blockDamage, 205.f);
    // Boss 17 takes its skin and uses none of it.
    EXPECT_EQ(dynamic_cast<EnemyBoss17&>(*waves()[4]).skin, 4);
}

TEST_F(WaveTypes, SpriteBoss19IgnoresSpeedAndBlockers) {
    // The same boss whatever "Speed", "BlockerHp" and "BlockerWeapon" hold.
    load(levelOf({waveOf("boss19"), waveOf("boss19", R"("Speed": 1, "BlockerHp": 2, "BlockerWeapon": "5;5;5;5", )")}));
    ASSERT_EQ(waves().size(), 2u);
    // A few frames let both bosses move, so a speed that was used after all would show in their
    // position or entrance offset.
    for (int i = 0; i < 3; ++i) frame();
    // Collects the bosses by type in the order of the world's children. The lambda lets the result
    // be const.
    const std::vector<NpcBoss19*> bosses = [this] {
        std::vector<NpcBoss19*> found;
        for (engine::Node* child : world->getChildren())
            if (auto* b = dynamic_cast<NpcBoss19*>(child)) found.push_back(b);
        return found;
    }();
    ASSERT_EQ(bosses.size(), 2u);
    const NpcBoss19 &a = *bosses[0], &b = *bosses[1];
    EXPECT_EQ(a.getPosition(), b.getPosition());
    // Compares how far each has come in its entrance, which the position alone need not tell.
    EXPECT_EQ(a.entranceOffset, b.entranceOffset);
    EXPECT_EQ(a.hp, b.hp);
    // The sides and guns come in pairs, and both are compared, as wrongly used blocker keys would
    // change hit points or factors of a part.
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(a.sides[i]->hp, b.sides[i]->hp);
        EXPECT_EQ(a.guns[i]->hp, b.guns[i]->hp);
        EXPECT_EQ(a.sides[i]->weaponFactors, b.sides[i]->weaponFactors);
        EXPECT_EQ(a.guns[i]->weaponFactors, b.guns[i]->weaponFactors);
    }
}

TEST_F(WaveTypes, SpriteBosses11And21And15AreTheSameWhateverTheSkin) {
    for (const char* type : {"boss11", "boss21", "boss15"}) {
        SCOPED_TRACE(type);
        // The first wave keeps skin 4 of kEveryKey and the second has 0, while all other keys are
        // the same.
        load(levelOf({waveOf(type), waveOf(type, R"("Skin": 0, )")}));
        ASSERT_EQ(waves().size(), 2u);
        frame();
        std::vector<SpriteBoss*> bosses;
        for (engine::Node* child : world->getChildren())
            if (auto* b = dynamic_cast<SpriteBoss*>(child)) bosses.push_back(b);
        ASSERT_EQ(bosses.size(), 2u);
        const SpriteBoss &a = *bosses[0], &b = *bosses[1];
        // typeid of a reference gives the class of the object itself, so two different subclasses
        // of SpriteBoss would not pass.
        EXPECT_EQ(typeid(a), typeid(b));
        EXPECT_EQ(a.getPosition(), b.getPosition());
        EXPECT_EQ(a.hp, b.hp);
        EXPECT_EQ(a.velocity, b.velocity);
        EXPECT_EQ(a.enemyId, b.enemyId);
        // A look that changed with the skin could add or drop parts, which the number of children
        // would show.
        EXPECT_EQ(a.getChildrenCount(), b.getChildrenCount());
        world->removeAllChildren();
    }
}

TEST_F(WaveTypes, Boss18IsTheSameBossWhateverItsSkin) {
    // Skins 4, 0 and -3: the negative one must neither be refused, as for boss 7, nor used as an
    // index.
    load(levelOf({waveOf("boss18"), waveOf("boss18", R"("Skin": 0, )"), waveOf("boss18", R"("Skin": -3, )")}));
    ASSERT_EQ(waves().size(), 3u);
    frame();
    const std::vector<NpcBoss18*> bosses = [this] {
        std::vector<NpcBoss18*> found;
        for (engine::Node* child : world->getChildren())
            if (auto* b = dynamic_cast<NpcBoss18*>(child)) found.push_back(b);
        return found;
    }();
    ASSERT_EQ(bosses.size(), 3u);
    // The first boss, with skin 4, is the model for the other two.
    for (const NpcBoss18* b : {bosses[1], bosses[2]}) {
        const NpcBoss18& a = *bosses[0];
        EXPECT_EQ(a.enemyId, b->enemyId);
        EXPECT_EQ(a.score, b->score);
        EXPECT_EQ(a.coinCount, b->coinCount);
        EXPECT_EQ(a.maxHp, b->maxHp);
        EXPECT_EQ(a.attackDamage, b->attackDamage);
        EXPECT_EQ(a.moveSpeed, b->moveSpeed);
        EXPECT_EQ(a.phaseActionTimes, b->phaseActionTimes);
        EXPECT_EQ(a.shotIntervals, b->shotIntervals);
        EXPECT_EQ(a.shotInterval, b->shotInterval);
        ASSERT_NE(b->skeleton, nullptr);
        // Compares addresses: the three skeletons share one set of data, so the art does not
        // depend on the skin.
        EXPECT_EQ(a.skeleton->getSkeletonData(), b->skeleton->getSkeletonData());
    }
}

TEST_F(WaveTypes, BossArtLoadsWithTheLevelAndGoesWithTheList) {
    std::vector<std::string> level;
    // Each boss comes twice, to show that the second wave reuses the art of the first. With the
    // batman wave added below that makes 21 * 2 + 1 = 43 waves.
    for (int boss = 1; boss <= 21; ++boss)
        for (int twice = 0; twice < 2; ++twice) level.push_back(waveOf("boss" + std::to_string(boss)));
    level.push_back(waveOf("batman"));
    // Emptied first, so that any art found at the end would have been loaded by the wave list.
    NpcBatMan::_animMove.clear();
    load(levelOf(level));
    ASSERT_EQ(waves().size(), 43u);
    // Boss 1 holds its real art: the skeleton of both waves, loaded once.
    ASSERT_NE(NpcBoss1::_skeletonData, nullptr);
    // Keeps the address. If a later preload loaded the art anew, the pointer would change, and
    // comparing addresses reveals it.
    const engine::SkeletonData* boss1Data = NpcBoss1::_skeletonData;
    NpcBoss1::preloadStyles();
    EXPECT_EQ(NpcBoss1::_skeletonData, boss1Data) << "loaded once however many waves";
    EXPECT_NE(NpcBoss1Egg::_skeletonData[0], nullptr);
    EXPECT_NE(NpcBoss1Egg::_skeletonData[1], nullptr);
    // So do bosses 2, 3 (with its minions), 4, 5 (with its brood), 6, 7 (four skins), 9, 12, 13, 16, 17, 18
    // and 20.
    const std::array<engine::SkeletonData* const*, 18> skeletons = {
        &NpcBoss2::_skeletonData,  &NpcBoss3::_skeletonData, &NpcBoss3Child::_skeletonData,
        &NpcBoss4::_skeletonData,  &NpcBoss5::_skeletonData, &NpcBoss5Child::_skeletonData,
        &NpcBoss6::_skeletonData,  &NpcBoss12::_skeletonData, &NpcBoss17::_skeletonData,
        &NpcBoss7::_skeletonData[0], &NpcBoss7::_skeletonData[1], &NpcBoss7::_skeletonData[2],
        &NpcBoss7::_skeletonData[3], &NpcBoss16::_skeletonData, &NpcBoss18::_skeletonData,
        &NpcBoss20::_skeletonData, &NpcBoss9::_skeletonData, &NpcBoss13::_skeletonData};
    std::array<const engine::SkeletonData*, 18> loaded{};
    // The list holds the addresses of the static pointers, not their values, so the same list can
    // be read again after each step. The values found now are kept in loaded for comparison.
    for (size_t i = 0; i < skeletons.size(); ++i) {
        ASSERT_NE(*skeletons[i], nullptr) << i;
        loaded[i] = *skeletons[i];
    }
    // These calls repeat what the load has already done and must change nothing. A preload that
    // always loaded would leave a new pointer in one of the places checked below.
    NpcBoss2::preloadStyles();
    NpcBoss3::preloadStyles();
    NpcBoss4::preloadStyles();
    NpcBoss5::preloadStyles();
    NpcBoss6::preloadStyles();
    NpcBoss12::preloadStyles();
    NpcBoss17::preloadStyles();
    NpcBoss7::preloadStyles();
    NpcBoss16::preloadStyles();
    NpcBoss18::preloadStyles();
    NpcBoss20::preloadStyles();
    NpcBoss9::preloadStyles();
    NpcBoss13::preloadStyles();
    for (size_t i = 0; i < skeletons.size(); ++i) EXPECT_EQ(*skeletons[i], loaded[i]) << "loaded once: " << i;
    // The sprite-built bosses 8, 10, 19, 11, 21, 14 and 15 hold frames, which stay for the next level.
    const std::array<const engine::RefPtr<engine::SpriteFrame>*, 7> spriteBossFrames = {
        &NpcBoss8::_frame_shadow, &NpcBoss10::_frame_body,   &NpcBoss19::_frame_center, &NpcBoss11::_frame_body,
        &NpcBoss21::_frame_body,  &NpcBoss14::_frame_shadow, &NpcBoss15::_frame_body};
    // The frames are held by counted references, unlike the skeleton data, which clearWave gives
    // back.
    for (const auto* frame : spriteBossFrames) EXPECT_NE(frame->get(), nullptr);
    // Each wave is done after its first frame, so by now every one has long finished. The art
    // belongs to the list of waves and must not go when a single wave ends.
    for (int i = 0; i < 200; ++i) frame();  // the bosses come and the waves finish: the art stays
    EXPECT_EQ(NpcBoss1::_skeletonData, boss1Data);
    for (size_t i = 0; i < skeletons.size(); ++i) EXPECT_EQ(*skeletons[i], loaded[i]) << i;

    // Clearing the list is the point at which the skeleton art is released. The checks after it
    // need the statics to be reset to null, or the next level's preload could take a dead pointer
    // for loaded art.
    EnemyWave::clearWave();
    for (size_t i = 0; i < skeletons.size(); ++i) EXPECT_EQ(*skeletons[i], nullptr) << "released: " << i;
    for (const auto* frame : spriteBossFrames) EXPECT_NE(frame->get(), nullptr) << "frames are not released";
    // Art consists of several handles: atlas, attachment loader, skeleton data and state data. The
    // lines below sample one of the others for each class, and for boss 1 check all four.
    EXPECT_EQ(NpcBoss5Child::_atlas, nullptr);
    EXPECT_EQ(NpcBoss6::_stateData, nullptr);
    EXPECT_EQ(NpcBoss17::_attachmentLoader, nullptr);
    EXPECT_EQ(NpcBoss16::_atlas, nullptr);
    EXPECT_EQ(NpcBoss18::_stateData, nullptr);
    EXPECT_EQ(NpcBoss20::_attachmentLoader, nullptr);
    EXPECT_EQ(NpcBoss2::_atlas, nullptr);
    EXPECT_EQ(NpcBoss3Child::_stateData, nullptr);
    EXPECT_EQ(NpcBoss4::_stateData, nullptr);
    EXPECT_EQ(NpcBoss12::_attachmentLoader, nullptr);
    EXPECT_EQ(NpcBoss9::_atlas, nullptr);
    EXPECT_EQ(NpcBoss13::_stateData, nullptr);
    // Boss 7 keeps a separate set for each of its four skins, so the release has to go through
    // them all.
    for (size_t skin = 0; skin < 4; ++skin) {
        EXPECT_EQ(NpcBoss7::_atlas[skin], nullptr) << skin;
        EXPECT_EQ(NpcBoss7::_stateData[skin], nullptr) << skin;
    }
    EXPECT_EQ(NpcBoss1::_atlas, nullptr);
    EXPECT_EQ(NpcBoss1::_attachmentLoader, nullptr);
    EXPECT_EQ(NpcBoss1::_skeletonData, nullptr);
    EXPECT_EQ(NpcBoss1::_stateData, nullptr);
    EXPECT_EQ(NpcBoss1Egg::_skeletonData[0], nullptr);
    EXPECT_EQ(NpcBoss1Egg::_skeletonData[1], nullptr);
    EXPECT_TRUE(NpcBatMan::_animMove.empty()) << "the battle scene loads the final boss with the other enemies";
}

// One-shot waves make no enemy but act on the scene, the overlay or a callback. The fixture
// supplies those targets and writes down what reached them and at what battle time.
class OneShotWaves : public battle_test::BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        // The waves find the scene through this static pointer, so it must point to the fixture's
        // own scene before a level runs.
        BattleScene::runningBattle = &scene;
        controller = WeaponController::create();
        // Creating the controller also registers it as the running one. The test relies on that,
        // because the waves look it up there.
        ASSERT_EQ(WeaponController::_running_controller, controller.get());
        // Both callbacks note their name with the battle time, so a single list shows the order,
        // the moment and any repetition.
        EnemyWarning::_warning_step = [this] { events.push_back("warning " + now()); };
        BattleRunningData::data.setGameOverCall([this] { events.push_back("gameover " + now()); });
    }
    // Times are compared as text. That is exact enough, as both sides print the same clock value
    // of the same frame.
    static std::string now() { return std::to_string(LogicTimer::getCurrentS()); }
    // The scene's smoke settings in the smoke wave's order.
    std::array<int, 7> smoke() const {
        return {scene.smokeFrameIndex, scene.smokeChance, scene.smokeLifeMin, scene.smokeLifeMax,
                scene.smokeYMin,       scene.smokeYMax,   scene.smokeDrift};
    }
    // Every belt speed the scene's setters were given, one list per belt.
    void recordBelts() {
        // Empties the lists and puts recorders in place of the scene's setters. Each recorder
        // keeps its own copy of k, since the loop variable is gone when it runs.
        belts = {};
        for (size_t k = 0; k < 3; ++k) scene.beltSpeed[k] = [this, k](float v) { belts[k].push_back(v); };
    }

    void TearDown() override {
        // The controller goes before the base fixture takes down the battle around it.
        controller.reset();
        BattleFixture::TearDown();
    }

    BattleScene scene;
    engine::RefPtr<WeaponController> controller;
    std::vector<std::string> events;
    std::array<std::vector<float>, 3> belts;
};

TEST_F(OneShotWaves, EachRunsItsEventInTheFirstFramePastItsBeginOncePerStart) {
    load(levelOf({
        R"({"Type": "guide", "Begin": 500, "Id": 7, "WaveType": 0, "WaveInfo": "0;0;0;0"})",
        R"({"Type": "smoke", "Begin": 1000, "Skin": 2, "Level": 3, "TimeMin": 4, "TimeMax": 5, "PosMin": 6,
            "PosMax": 7, "MoveDis": 8, "WaveType": 0, "WaveInfo": "0;0;0;0"})",
        R"({"Type": "factoryboard", "Begin": 1500, "BoardSpeed0": 10, "BoardSpeed1": -20, "BoardSpeed2": 30,
            "WaveType": 0, "WaveInfo": "0;0;0;0"})",
        R"({"Type": "gameover", "Begin": 2000, "WaveType": 0, "WaveInfo": "0;0;0;0"})",
        R"({"Type": "warning", "Begin": 2500, "WaveType": 0, "WaveInfo": "3;0;0;0"})",
    }));
    // Only the warning wave declares a count, the 3 in "3;0;0;0"; the other four declare 0. No
    // enemy follows from it, as the spawn count at the end shows.
    EXPECT_EQ(BattleRunningData::data.totalEnemies, 3) << "a one-shot wave's declared count joins the total";

    GuideUI* guide = GuideUI::create();  // the tutorial overlay is asked, and never starts
    ASSERT_NE(guide, nullptr);
    // Holds the overlay for both starts, until the release at the end of the test.
    guide->retain();
    // The second round shows that a restart arms each event again and that nothing is left over
    // from the first.
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE("start " + std::to_string(start + 1));
        // The begins are measured on the battle clock, so it has to return to zero first.
        // Otherwise all five would be past at once in the second round.
        LogicTimer::clearTimer();
        restart();
        events.clear();
        // Resets the scene to values that differ from the wave's. Without this the second round
        // would start with the smoke of the first, and its arrival could not be noticed.
        scene.setSceneSmoke(0, 0, 0, 0, 0, 1136, 0);
        const std::array<int, 7> noSmoke = smoke();
        recordBelts();
        std::vector<std::string> framesPast;  // battle time of the first frame past each begin
        std::string smokeAt, beltsAt;
        float before = 0;
        // 240 frames are 4 s, well past the last begin at 2.5 s, so an event that fired again
        // would also be seen.
        for (int i = 0; i < 240; ++i) {
            frame();
            const float t = LogicTimer::getCurrentS();
            // Finds for each begin the one frame in which the clock goes past it. Reaching it
            // exactly is not enough: at t = 0.5 the first has not passed, and the next frame
            // counts. The begins ascend, so framesPast is in the order of the waves.
            for (float begin : {0.5f, 1.f, 1.5f, 2.f, 2.5f})
                if (before <= begin && t > begin) framesPast.push_back(now());
            before = t;
            // Records only the first frame that shows a change. Whether the values are right is
            // checked after the loop.
            if (smokeAt.empty() && smoke() != noSmoke) smokeAt = now();
            if (beltsAt.empty() && !belts[0].empty()) beltsAt = now();
        }
        ASSERT_EQ(framesPast.size(), 5u);
        EXPECT_EQ(smokeAt, framesPast[1]);
        EXPECT_EQ(beltsAt, framesPast[2]);
        // Compares the whole list, so an event that came twice, out of order or a frame late would
        // fail.
        EXPECT_EQ(events, (std::vector<std::string>{"gameover " + framesPast[3], "warning " + framesPast[4]}));
        // The wave's keys in order: "Skin" 2, "Level" 3, "TimeMin" 4, "TimeMax" 5, "PosMin" 6,
        // "PosMax" 7 and "MoveDis" 8.
        EXPECT_EQ(smoke(), (std::array<int, 7>{2, 3, 4, 5, 6, 7, 8}));
        // One entry per belt means each speed was set exactly once. The negative speed of the
        // second belt passes through with its sign.
        EXPECT_EQ(belts, (std::array<std::vector<float>, 3>{{{10.f}, {-20.f}, {30.f}}}));
        EXPECT_EQ(controller->touchListener(), nullptr) << "the held trigger was never cut";
        for (EnemyWave* wave : waves()) EXPECT_TRUE(wave->finished);
        EXPECT_EQ(world->getChildrenCount(), 0u);
        // The warning wave declared 3, yet none may be counted as spawned.
        EXPECT_EQ(BattleRunningData::data.spawnedEnemies, 0);
    }
    guide->release();
}

TEST_F(OneShotWaves, WithoutTheirTargetTheyOnlyFinish) {
    // Takes the targets away after the set-up has put them in place, so the waves must cope with
    // null pointers.
    BattleScene::runningBattle = nullptr;
    WeaponController::_running_controller = nullptr;
    // No overlay exists unless a test makes one, so the guide wave has no target here either.
    ASSERT_EQ(GuideUI::getInstance(), nullptr);
    load(levelOf({R"({"Type": "guide", "Id": 7})", R"({"Type": "smoke", "Level": 3})",
                  R"({"Type": "factoryboard", "BoardSpeed0": 10})"}));
    // The scene still exists and is only no longer reachable, so recorders on it would show a wave
    // that got to it by another way.
    recordBelts();
    // The waves name no "Begin", so the first frame is already past it and they must finish at
    // once.
    frame();
    for (EnemyWave* wave : waves()) EXPECT_TRUE(wave->finished);
    // "Level" 3 would have become the smoke chance, so the 0 shows that the wave changed nothing.
    EXPECT_EQ(scene.smokeChance, 0);
    EXPECT_TRUE(belts[0].empty());
}

}  // namespace
