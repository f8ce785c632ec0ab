// The set-up records and the running data start empty, whatever memory they
// are built in, and the endless multipliers are stored unscaled.

#include <gtest/gtest.h>

#include <cstring>
#include <new>

#include "battle/BattleData.h"
#include "battle/BattleRunningData.h"
#include "battle/BattleWave.h"
#include "battle/WeaponData.h"

namespace {

// Builds a T by default-initialisation in memory full of junk, so a member
// that lacks its initialiser shows up as junk instead of a lucky zero.
template <typename T>
class OnJunk {
public:
    // Placement new without parentheses or braces leaves a member with no initialiser untouched.
    // Such a 32-bit int would read 0xA5A5A5A5, or -1515870811. Writing T() or T{} could zero the
    // members first and hide the omission.
    OnJunk() {
        std::memset(_bytes, 0xA5, sizeof _bytes);
        _object = new (_bytes) T;
    }
    // Memory of the object itself belongs to the array, so there is nothing to delete, but the
    // destructor must be called by hand to release what its members own.
    ~OnJunk() { _object->~T(); }
    // A copied wrapper would carry a pointer into the other wrapper's bytes and destroy that
    // object a second time.
    OnJunk(const OnJunk&) = delete;
    OnJunk& operator=(const OnJunk&) = delete;
    T& operator*() { return *_object; }
    T* operator->() { return _object; }

private:
    // A plain byte array may start at any address, so it is given the alignment T requires.
    alignas(T) unsigned char _bytes[sizeof(T)];
    T* _object;
};

void expectEmptySlot(const WeaponData& w) {
    EXPECT_FALSE(w.enabled);
    EXPECT_EQ(w.type, 0);
    EXPECT_EQ(w.nameId, 0);
    EXPECT_EQ(w.wNumber, 0);
    // Exact comparison suits these floats, since they should hold a plain zero and not the result
    // of a calculation.
    EXPECT_EQ(w.wAtk, 0.f);
    EXPECT_EQ(w.wRate, 0.f);
    EXPECT_EQ(w.wAngle, 0.f);
    EXPECT_EQ(w.wAoe, 0.f);
    EXPECT_EQ(w.hotAdd, 0.f);
    EXPECT_EQ(w.hotCd, 0.f);
    EXPECT_EQ(w.hotTime, 0.f);
    EXPECT_TRUE(w.gunFrame.empty());
    EXPECT_TRUE(w.iconPath.empty());
    EXPECT_TRUE(w.fireName.empty());
    EXPECT_TRUE(w.sfxName.empty());
    EXPECT_TRUE(w.bulletName.empty());
}

TEST(BattleRecords, SetUpStartsWithNoBoxNoLevelAndEmptySlots) {
    OnJunk<BattleData> setUp;
    EXPECT_EQ(setUp->treasureBox, 0);
    EXPECT_TRUE(setUp->levelFile.empty());
    // No level is marked by -1, unlike the other numbers here, which start at 0.
    EXPECT_EQ(setUp->level.id, -1);
    EXPECT_EQ(setUp->character, 0);
    EXPECT_TRUE(setUp->bodyFrame.empty());
    EXPECT_TRUE(setUp->portraitFrame.empty());
    EXPECT_EQ(setUp->chapterIndex, 0);
    EXPECT_EQ(setUp->levelIndex, 0);
    for (size_t i = 0; i < BattleData::kSlots; ++i) {
        SCOPED_TRACE("slot " + std::to_string(i));
        expectEmptySlot(setUp->spareWeapons[i]);
        expectEmptySlot(setUp->slots[i]);
    }
}

TEST(BattleRecords, LevelHeaderStartsWithoutGunners) {
    OnJunk<BattleOptions> header;
    EXPECT_EQ(header->sceneType, 0);
    EXPECT_FALSE(header->leftSoldier);
    EXPECT_FALSE(header->rightSoldier);
    EXPECT_EQ(header->leftInterval, 0.f);
    EXPECT_EQ(header->leftDamage, 0.f);
    EXPECT_EQ(header->rightInterval, 0.f);
    EXPECT_EQ(header->rightDamage, 0.f);
}

TEST(BattleRecords, RunningDataStartsZeroWithCallbacksThatDoNothing) {
    OnJunk<BattleRunningData> run;
    for (int value : {run->totalEnemies, run->enemiesLeft, run->combo, run->score, run->droppedCoins, run->coinTop,
                      run->farmTarget, run->scoreMultiplier, run->chapterNumber, run->spawnedEnemies})
        EXPECT_EQ(value, 0);
    for (float value : {run->hp, run->maxHp, run->rageDefault, run->rageAdd, run->furyCost, run->fury})
        EXPECT_EQ(value, 0.f);
    EXPECT_FALSE(run->hitMark);
    EXPECT_FALSE(run->furyReady);
    EXPECT_TRUE(run->itemUses.empty());
    EXPECT_TRUE(run->normalChapterOf.empty());
    EXPECT_TRUE(run->eliteChapterOf.empty());
    // A hit or a game over before the HUD and the scene register theirs
    // must not throw.
    EXPECT_NO_THROW(run->progressCall(0.5f));
    EXPECT_NO_THROW(run->hitCall());
    EXPECT_NO_THROW(run->gameOverCall());
}

// The four values differ, so a setter that wrote to a neighbouring member would change a number
// checked below.
TEST(BattleRecords, CapsLandInTheirOwnMembers) {
    BattleRunningData run;
    run.scoreMultiplier = 2;
    run.chapterNumber = 4;
    run.setCoinTop(300);
    run.setFarm(45);
    EXPECT_EQ(run.coinTop, 300);
    EXPECT_EQ(run.farmTarget, 45);
    EXPECT_EQ(run.scoreMultiplier, 2);
    EXPECT_EQ(run.chapterNumber, 4);
    EXPECT_EQ(run.totalEnemies, 0);
    EXPECT_EQ(run.enemiesLeft, 0);
}

// A table value of 10000 means one: 15000 gives 1.5 and 32500 gives 3.25. Zero and negative values
// pass through unclamped, so -5000 gives -0.5.
TEST(BattleRecords, EndlessMultipliersAreTableValuesOverTenThousand) {
    const struct {
        float attack, hitPoints, attackFactor, hitPointFactor;
    } cases[] = {
        {10000, 10000, 1.f, 1.f},
        {15000, 32500, 1.5f, 3.25f},
        {12345, 0, 1.2345f, 0.f},
        {-5000, 500, -0.5f, 0.05f},
    };
    for (const auto& c : cases) {
        // The factors are static, so each call replaces the previous pair and the last row's
        // values remain after the loop.
        BattleWave::setPointsMultiple(c.attack, c.hitPoints);
        // Compared with a float tolerance because a quotient such as 1.2345 has no exact binary
        // form.
        EXPECT_FLOAT_EQ(BattleWave::_attack_m, c.attackFactor) << c.attack;
        EXPECT_FLOAT_EQ(BattleWave::_hp_m, c.hitPointFactor) << c.hitPoints;
    }
}

}  // namespace
