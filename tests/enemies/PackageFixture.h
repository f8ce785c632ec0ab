#pragma once
// A fixture of the enemy tests (EnemyFixture or FamilyFixture) switched to
// the built sample package: the engine searches the package only, with
// empty frame and texture caches, and the class-wide enemy art is let go at
// the end while the renderer lives. Skips outside ctest, which names the
// build. Pictures for a person to look at go under the build's artefacts.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FamilyFixture.h"
#include "battle/BattleWave.h"
#include "battle/EnemyWave.h"
#include "enemies/NpcDefenser.h"
#include "enemies/NpcStander.h"
#include "enemies/NpcThrower.h"
#include "enemies/NpcTitan.h"
#include "enemies/ThrowerItem.h"
#include "engine/GLRenderer.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "support/SamplePackage.h"
#include "support/SpecialWorld.h"
#include "support/Screen.h"

namespace enemy_test {

template <class Fixture>
class PackageFixture : public Fixture {
protected:
    void SetUp() override {
        Fixture::SetUp();
        std::filesystem::path package;
        holdline_test::searchBuiltPackage("Textures", &oldPaths, &package);
        if (this->IsSkipped() || this->HasFatalFailure()) return;
        buildDir = package.parent_path();
        NPC::_textureBIG.reset();
    }
    void TearDown() override {
        holdline_test::leaveBuiltPackage(oldPaths);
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
        NpcTitan::allStyles.clear();
        NpcTitan::_hp_frames = {};
        NpcDefenser::allStyles.clear();
        NpcDefenser::allEffects.clear();
        NpcStander::allStyles.clear();
        NpcThrower::allStyles.clear();
        ThrowerItem::allStyles.clear();
        ThrowerItemStyle::_animBoom.reset();
        holdline_test::dropSpecialArt();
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

    // A scene on stage with a plain ground (kGround) and an empty field
    // node on it, one frame on; enemies go on the field.
    static constexpr engine::Color4B kGround{70, 74, 66, 255};
    engine::Node* openField() {
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(engine::LayerColor::create(kGround), -10);
        engine::Node* field = engine::Node::create();
        scene->addChild(field);
        this->director()->runWithScene(scene);
        this->frame();
        return field;
    }
    // The enemy at (x, y) on the field in the draw order of its height.
    template <class T>
    static T* putOn(engine::Node* field, T* npc, float x, float y) {
        if (npc) {
            npc->setPosition(x, y);
            field->addChild(npc, NPC::depthOrder(y));
        }
        return npc;
    }

    // The waves of the package's level, read whole, that `is` accepts.
    static int countWaves(const std::string& level, const std::function<bool(EnemyWave*)>& is) {
        BattleOptions options;
        EnemyWave::loadWave(level, options);
        int found = 0;
        for (EnemyWave* w : EnemyWave::currentBattleList) found += is(w);
        return found;
    }

    // Saves the picture on the screen as artefacts/<file> in the build.
    void savePicture(const std::string& file) { holdline_test::savePicture(buildDir / "artefacts", file); }

    std::filesystem::path buildDir;
    std::vector<std::string> oldPaths;
    std::unique_ptr<engine::GLRenderer> renderer;
};

}  // namespace enemy_test
