#pragma once
// A fixture of the enemy tests (EnemyFixture or FamilyFixture) switched to
// the built sample package: the engine searches the package only, with
// empty frame and texture caches, and the class-wide enemy art is let go at
// the end while the renderer lives. Skips outside ctest, which names the
// build. Pictures for a person to look at go under the build's artefacts.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "FamilyFixture.h"
#include "engine/FileUtils.h"
#include "engine/GLRenderer.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "support/Screen.h"

namespace enemy_test {

template <class Fixture>
class PackageFixture : public Fixture {
protected:
    void SetUp() override {
        Fixture::SetUp();
        const char* build = std::getenv("HOLDLINE_BUILD_DIR");
        if (!build) GTEST_SKIP() << "run through ctest to check the built package";
        buildDir = build;
        const std::filesystem::path package = buildDir / "assets";
        ASSERT_TRUE(std::filesystem::exists(package / "Textures")) << "build the assets target";
        // The package's frames, not the fixture's.
        engine::SpriteFrameCache::destroyInstance();
        engine::TextureCache::destroyInstance();
        NPC::_textureBIG.reset();
        oldPaths = engine::FileUtils::getInstance()->getSearchPaths();
        engine::FileUtils::getInstance()->setSearchPaths({package.string()});
    }
    void TearDown() override {
        engine::SpriteFrameCache::getInstance()->setStrict(false);
        if (!oldPaths.empty()) engine::FileUtils::getInstance()->setSearchPaths(oldPaths);
        Fixture::TearDown();
        // The class-wide art lets its textures go while their renderer lives.
        NpcWalker::allStyles.clear();
        NpcRunner::allStyles.clear();
        NpcTaller::allStyles.clear();
        NpcTaller::_hp_frames = {};
        NpcCivilian::allStyles.clear();
        NpcCivilian::_civilian_pops.clear();
        NpcCivilian::_warning_frame.reset();
        NpcCommander::allStyles.clear();
        NpcCommander::_hp_frames = {};
        NpcSoldier::allStyles.clear();
        NPC::_monster_pops.clear();
        NPC::_gold_coin_frame.reset();
        NPC::_gold_coin_efc.reset();
        NPC::_textureBIG.reset();
        renderer.reset();
    }

    // A 640 x 1136 window drawn by a renderer; false where there is no
    // OpenGL ES context (the caller skips).
    bool openScreen(const char* title) {
        renderer = holdline_test::openScreen(title);
        return renderer != nullptr;
    }

    // The screen as drawn; pixel(x, y) counts y from the bottom.
    using Screen = holdline_test::Screen;
    bool readScreen(Screen* screen) { return holdline_test::readScreen(*renderer, screen); }

    // Saves the picture on the screen as artefacts/<file> in the build.
    void savePicture(const std::string& file) { holdline_test::savePicture(buildDir / "artefacts", file); }

    std::filesystem::path buildDir;
    std::vector<std::string> oldPaths;
    std::unique_ptr<engine::GLRenderer> renderer;
};

}  // namespace enemy_test
