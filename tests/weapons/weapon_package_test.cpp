// The built sample package: the weapon preloads find every frame they ask
// for in strict mode, and every weapon and role row names art the world
// atlas holds; every gun row names registered fire and bullet keys.

#include <gtest/gtest.h>

#include <sstream>

#include "WeaponFixture.h"
#include "data/CharacterInfo.h"
#include "data/CodedForms.h"
#include "data/WeaponInfo.h"
#include "engine/AnimationCache.h"
#include "engine/FileUtils.h"
#include "engine/SpriteFrameCache.h"
#include "support/SamplePackage.h"
#include "weapons/CrazyLaser.h"
#include "weapons/MachineGun.h"
#include "weapons/RocketGun.h"
#include "weapons/ShotGun.h"
#include "weapons/SniperGun.h"

namespace {

// Runs the weapon preloads against the built package's art and tables, with the search paths
// switched for the length of each test and put back afterwards.
class WeaponPackage : public weapon_test::WeaponFixture {
protected:
    void SetUp() override {
        WeaponFixture::SetUp();
        holdline_test::searchBuiltPackage("Textures", &oldPaths);
        // A skip or fatal failure inside the helper returns only from the helper, so it has to be
        // looked for here before going on.
        if (IsSkipped() || HasFatalFailure()) return;
        // Dropped so that the texture the tests find later is one the preloads have set.
        GUN::bulletTexture.reset();
    }
    void TearDown() override {
        holdline_test::leaveBuiltPackage(oldPaths);
        WeaponFixture::TearDown();
    }
    // The rows of a packaged table, header skipped.
    static std::vector<std::string> rows(const std::string& table) {
        const std::string text =
            coded::decodeTable(engine::FileUtils::getInstance()->getStringFromFile("Tables/" + table));
        std::vector<std::string> out;
        std::istringstream in(text);
        std::string line;
        std::getline(in, line);
        while (std::getline(in, line)) {
            // getline removes only the newline, so a file with Windows line ends would leave a
            // carriage return in the last cell. It is cut before the empty check, which then drops
            // blank lines of that kind too.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (!line.empty()) out.push_back(line);
        }
        return out;
    }
    std::vector<std::string> oldPaths;
};

TEST_F(WeaponPackage, ThePreloadsFindEveryFrameInStrictMode) {
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    cache->setStrict(true);
    // Emptied after the fixture's own setup, so the lines checked below come from the preloads
    // alone.
    log.clear();
    GUN::preloadEffects();
    MachineGun::preloadEffects();
    SniperGun::preloadEffects();
    ShotGun::preloadEffects();
    RocketGun::preloadEffects();
    CrazyLaser::preloadLaser();
    // Any logged line fails the test, whatever it says. The failure is not fatal, so one run lists
    // them all.
    for (const std::string& line : log.lines) ADD_FAILURE() << line;
    for (const auto& [name, animation] : RocketGun::rocketAnimations) {
        ASSERT_TRUE(animation) << name;
        EXPECT_EQ(animation->getFrames().size(), 2u) << name;
    }
    for (const char* name : {"weapon_boom_rocket_0", "weapon_boom_airrush_0", "weapon_boom_boss_effect_0",
                             "rocket_ai_defult_body", "bullet_r_npc", "fire_s_1", "fire_s_3", "fire_b_0", "fire_r_1"}) {
        engine::Animation* a = engine::AnimationCache::getInstance()->getAnimation(name);
        ASSERT_NE(a, nullptr) << name;
        EXPECT_FALSE(a->getFrames().empty()) << name;
    }

    ASSERT_TRUE(GUN::bulletTexture);
    const std::string key = GUN::bulletTexture->getKey();
    // substr throws if the key has fewer than four characters.
    EXPECT_EQ(key.substr(key.size() - 4), ".png") << "the package ships PNG";
    for (const auto& [name, frame] : MachineGun::bulletFrames) {
        ASSERT_TRUE(frame) << name;
        EXPECT_EQ(frame->getTexture(), GUN::bulletTexture.get()) << "bullets share the world texture";
    }
    ASSERT_TRUE(CrazyLaser::_shoot_effect);
    EXPECT_EQ(CrazyLaser::_shoot_effect->getFrames().size(), 2u);
    // Compares pointers: the cache must hold the very animation the laser keeps, not an equal
    // copy.
    EXPECT_EQ(engine::AnimationCache::getInstance()->getAnimation(CrazyLaser::kEffectName),
              CrazyLaser::_shoot_effect.get());
}

TEST_F(WeaponPackage, EveryRowNamesArtTheAtlasHolds) {
    // The preloads fill the maps and the animation cache that the rows are looked up in, so they
    // have to run first.
    GUN::preloadEffects();
    MachineGun::preloadEffects();
    SniperGun::preloadEffects();
    ShotGun::preloadEffects();
    RocketGun::preloadEffects();
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    const std::vector<std::string> weapons = rows("static_table_weapon.csv");
    ASSERT_FALSE(weapons.empty());
    // Counts the rows of each type, so that a table without any row of some type fails instead of
    // passing unnoticed.
    int byType[4] = {0, 0, 0, 0};
    for (const std::string& line : weapons) {
        const WeaponInfo row(line);
        SCOPED_TRACE(row.id);
        EXPECT_NE(cache->findSpriteFrame(row.image + "_1.png"), nullptr) << "the gun's frame";
        bool art = false;
        switch (row.type) {
            // count comes first because [] would add an empty entry for a missing key; the second
            // half then rejects a key that is there but holds no art.
            case 0: art = MachineGun::bulletFrames.count(row.bullet) && MachineGun::bulletFrames[row.bullet]; break;
            case 1: art = ShotGun::bulletFrames.count(row.bullet) && ShotGun::bulletFrames[row.bullet]; break;
            case 2: art = SniperGun::bulletFrames.count(row.bullet) && SniperGun::bulletFrames[row.bullet]; break;
            case 3: art = RocketGun::rocketAnimations.count(row.bullet) && RocketGun::rocketAnimations[row.bullet]; break;
            // Inside the switch, continue goes on with the next row, which keeps an unknown type
            // from indexing past the four counters.
            default: ADD_FAILURE() << "type " << row.type; continue;
        }
        ++byType[row.type];
        EXPECT_TRUE(art) << row.bullet;
        // The fire key is looked up in the shared animation cache for all four types, unlike the
        // bullet key, which belongs to the map of its gun's class.
        EXPECT_NE(engine::AnimationCache::getInstance()->getAnimation(row.fire), nullptr) << row.fire;
    }
    for (int type = 0; type < 4; ++type) EXPECT_GT(byType[type], 0) << "type " << type;
    const std::vector<std::string> roles = rows("static_table_role.csv");
    ASSERT_FALSE(roles.empty());
    for (const std::string& line : roles) {
        // Cell 2 of a role row is the stem of its frame names; adding _2.png gives the body.
        const std::string name = table::Cells(line, CharacterInfo::kFile, CharacterInfo::kCells).text(2);
        EXPECT_NE(cache->findSpriteFrame(name + "_2.png"), nullptr) << name << ": the role's body";
    }
}

}  // namespace
