#pragma once
// A battle HUD on stage for each test: the built sample package's HUD atlas,
// a profile with battle items in a temporary data directory, a running
// weapon controller with machine guns in chosen set-up slots, a world layer
// and a stand-in battle scene for the skills, and the battle clock ticked
// every frame as the battle scene ticks it. No enemy is needed, and no world
// batch is placed, so the guns pull their triggers without bullets.
//
// Header only, so the weapons tests can host the HUD too.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/LogicTimer.h"
#include "battle/BattleRunningData.h"
#include "battle/BattleScene.h"
#include "battle/GamePlayUI.h"
#include "data/CharacterInfo.h"
#include "enemies/NpcItemUfo.h"
#include "engine/AnimationCache.h"
#include "engine/AudioEngine.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "profile/UserInfo.h"
#include "support/EngineFixture.h"
#include "support/StageRoot.h"
#include "support/TempDir.h"
#include "support/WeaponArt.h"
#include "ui/ClickButton.h"
#include "weapons/AirRush.h"
#include "weapons/AutoMachineGun.h"
#include "weapons/Bullet.h"
#include "weapons/CrazyLaser.h"
#include "weapons/DamageView.h"
#include "weapons/GUN.h"
#include "weapons/GunSelectButton.h"
#include "weapons/GunSelecter.h"
#include "weapons/ItemSlot.h"
#include "weapons/MachineGun.h"
#include "weapons/RocketGun.h"
#include "weapons/RocketSkillGun.h"
#include "weapons/UFO.h"
#include "weapons/WeaponController.h"

namespace hud_test {

namespace fs = std::filesystem;
using engine::Vec2;

// Item ids of the four slots, top to bottom of the list.
constexpr int kAirStrike = 1003, kSlowMotion = 1001, kFlyer = 1002, kMedicalKit = 1000;

class HudFixture : public holdline_test::EngineFixture {
protected:
    using Phase = engine::Director::TouchPhase;

    void SetUp() override {
        EngineFixture::SetUp();
        const char* build = std::getenv("HOLDLINE_BUILD_DIR");
        package = fs::path(build ? build : ".") / "assets";
        if (!fs::exists(package / "UI" / "Game_Play_UI.plist"))
            GTEST_SKIP() << "the built sample package is needed (run through ctest)";
        engine::SpriteFrameCache::destroyInstance();
        engine::TextureCache::destroyInstance();
        engine::AudioEngine::getInstance()->reset();
        engine::FileUtils::getInstance()->setSearchPaths({package.string()});
        ASSERT_TRUE(engine::FileUtils::getInstance()->setWritablePath((tmp / "data").string() + "/"));
        engine::Random::seed(7);

        BattleRunningData::data = BattleRunningData();
        LogicTimer::clearTimer();
        LogicTimer::setTimeScale(1);
        LogicTimer::setLogicScale(1);
        LogicTimer::setTimerAvailable(true);
        GUN::clearGunShoot();
        Bullet::_crity_chance = 30;
        AirRush::calls.clear();
        UFO::calls.clear();
        CrazyLaser::created = 0;
        setRole(0);
        setItems(5, 5, 5, 5);

        scene = engine::Scene::create();
        director()->runWithScene(scene);
        // The battle clock, ticked first in every frame as the battle does.
        clock = engine::Node::create();
        scene->addChild(clock, -10);
        clock->schedule([](float dt) { LogicTimer::timerUpdate(dt); }, "battle clock");
        world = engine::Node::create();
        world->setPosition(320, 480);
        scene->addChild(world, 1);
        BattleScene::_worldHolder = world;
        BattleScene::runningBattle = &battle;
        // The bridge the summoned gunners stand on.
        battle.bridge = engine::Sprite::create();
        world->addChild(battle.bridge, 5);
        step(1);
    }

    void TearDown() override {
        engine::SpriteFrameCache::getInstance()->setStrict(false);
        engine::Clock::runDueWorkers();
        EngineFixture::TearDown();
        BattleScene::_worldHolder = nullptr;
        BattleScene::runningBattle = nullptr;
        GamePlayUI::_running_ui = nullptr;
        GUN::_on_over_hot = [] {};
        GUN::_on_touch_reload = [](const Vec2&, float) {};
        NpcItemUfo::setItemCall(nullptr);
        BattleRunningData::data = BattleRunningData();
        LogicTimer::setTimeScale(1);
        // The class-wide art lets its texture go while a renderer may still
        // live.
        if (GamePlayUI::_bigTexture) GamePlayUI::_bigTexture->release();
        GamePlayUI::_bigTexture = nullptr;
        for (engine::SpriteFrame** frame : {&GunSelectButton::_frame_normal, &GunSelectButton::_frame_selected}) {
            if (*frame) (*frame)->release();
            *frame = nullptr;
        }
        ClickButton::setRedPointFrame(nullptr);
        holdline_test::dropWeaponArt();
        engine::AnimationCache::destroyInstance();
        engine::SpriteFrameCache::destroyInstance();
        engine::TextureCache::destroyInstance();
        engine::FileUtils::getInstance()->setSearchPaths({});
    }

    // The battle character: one role row with that fury skill.
    static void setRole(int specialskill) {
        CharacterInfo role;
        role.id = 1000;
        role.image = "role_1000";
        role.specialskill = specialskill;
        CharacterInfo::infoList = {role};
        CharacterInfo::searchMap.clear();
        CharacterInfo::searchMap[1000] = 0;
        UserInfo* profile = UserInfo::getInstance();
        profile->_battle_setup.character = 1000;
        profile->_battle_setup.portraitFrame = "role_1000_3.png";
    }

    // The player's counts of the four battle items.
    static void setItems(int airStrike, int slowMotion, int flyer, int medicalKit) {
        UserInfo* profile = UserInfo::getInstance();
        profile->_items = {{kMedicalKit, medicalKit}, {kSlowMotion, slowMotion}, {kFlyer, flyer},
                           {kAirStrike, airStrike}};
        profile->_item_index.clear();
        for (size_t i = 0; i < profile->_items.size(); ++i)
            profile->_item_index[profile->_items[i].id] = static_cast<int>(i);
    }
    static int itemCount(int id) { return UserInfo::getInstance()->getItemNumber(id); }

    // One machine gun's values: 600 pulls a minute, no spread.
    static WeaponData gunData(float hotAdd = 0.f, float hotTime = 2.f, int image = 101) {
        WeaponData d;
        d.type = 0;
        d.nameId = image;
        d.enabled = true;
        d.wAtk = 10;
        d.wNumber = 1;
        d.wRate = 600;
        d.hotAdd = hotAdd;
        d.hotCd = 0;
        d.hotTime = hotTime;
        d.iconPath = "Textures/Weapons/Icons/weapon_" + std::to_string(image) + "_0.pvr.ccz";
        d.gunFrame = "weapon_" + std::to_string(image) + "_1.png";
        d.fireName = "fire_m_0";
        d.bulletName = "bullet_m_0";
        return d;
    }

    // The controller and the HUD as the battle scene builds them, with one
    // machine gun per listed set-up slot; the first gun is selected and the
    // HUD slides in as at a battle start.
    void buildBattle(const std::map<int, WeaponData>& slots = {{0, gunData()}}) {
        makeGuns(slots);
        makeHud();
    }

    // The controller on the bridge with one machine gun per set-up slot.
    void makeGuns(const std::map<int, WeaponData>& slots) {
        GUN::preloadEffects();
        MachineGun::preloadEffects();
        controller = WeaponController::create();
        controller->setPosition(320, 143);
        scene->addChild(controller, 3);
        guns.clear();
        for (const auto& [slot, data] : slots) {
            MachineGun* gun = MachineGun::create(data);
            controller->pushWeapon(gun);
            guns[slot] = gun;
        }
    }

    // A HUD for the guns already made (the one before leaves the stage).
    void makeHud() {
        if (hud) hud->removeFromParentAndCleanup(true);
        GamePlayUI::preloadTexture();
        hud = GamePlayUI::create();
        ASSERT_NE(hud, nullptr);
        scene->addChild(hud, 7);
        for (const auto& [slot, gun] : guns) hud->getGunSelecter()->pushWeapon(gun, slot);
        hud->getGunSelecter()->reSelect();
        BattleRunningData::data.maxHp = 1000;
        BattleRunningData::data.hp = 1000;
        hud->resetUI();
        hud->deactiveCrit(0);
        step(30);
    }

    // The button of a set-up slot.
    GunSelectButton* slotButton(int slot) const {
        for (GunSelectButton* b : hud->getGunSelecter()->getButtons())
            if (b->getGun() == guns.at(slot)) return b;
        return nullptr;
    }

    // Where a node is on the screen.
    static Vec2 onScreen(const engine::Node* node) { return holdline_test::onScreen(node); }
    static void touch(Phase phase, const Vec2& at, int finger = 0) {
        director()->queueDesignTouch(phase, finger, at);
    }
    static void down(const Vec2& at, int finger = 0) {
        touch(Phase::Began, at, finger);
        step(1);
    }
    static void move(const Vec2& at, int finger = 0) {
        touch(Phase::Moved, at, finger);
        step(1);
    }
    static void up(const Vec2& at, int finger = 0) {
        touch(Phase::Ended, at, finger);
        step(1);
    }
    static void tap(const Vec2& at) {
        down(at);
        up(at);
    }
    // Whether a touch put down there reaches the field: the controller
    // fires while it is held.
    bool reachesTheField(const Vec2& at) {
        down(at);
        const bool firing = controller->isFiring();
        up(at);
        return firing;
    }
    // A world batch on the world layer, for the skills that launch on it.
    void placeWorldBatch() {
        engine::Node* batch = GUN::createWorldBatch();
        batch->setPosition(-320, -480);
        world->addChild(batch, 2);
    }
    // The rocket barrages on the world batch; they, their rockets and
    // everything else on the batch are then taken off, and the frames run
    // until the rockets' workers have ended.
    static int takeBarrages() {
        engine::Node* batch = GUN::worldBatch.get();
        if (!batch) return 0;
        int n = 0;
        for (engine::Node* child : batch->getChildren()) n += dynamic_cast<RocketSkillGun*>(child) != nullptr;
        batch->removeAllChildrenWithCleanup(true);
        for (int i = 0; i < 30 && engine::Clock::liveWorkers() > 0; ++i) step(1);
        return n;
    }
    // Stepped frames covering `seconds` of engine time (60 a second).
    static void run(float seconds) { step(static_cast<int>(seconds * 60.f + 0.5f)); }

    // Times a sound effect was played, after the sound workers' turns.
    static int played(const std::string& name) {
        engine::Clock::runDueWorkers();
        int n = 0;
        for (const auto& call : engine::AudioEngine::getInstance()->getRecord())
            if (call.call == "playEffect" && call.arguments.find("ost/sfx/" + name + ".mp3") != std::string::npos) ++n;
        return n;
    }

    holdline_test::TempDir tmp{"holdline-hud"};
    fs::path package;
    engine::Scene* scene = nullptr;
    engine::Node* clock = nullptr;
    engine::Node* world = nullptr;
    BattleScene battle;

    // The summoned gunners of one kind standing on the bridge.
    template <class Kind>
    int summoned() const {
        int n = 0;
        for (engine::Node* child : battle.bridge->getChildren()) n += dynamic_cast<Kind*>(child) ? 1 : 0;
        return n;
    }
    void clearSummoned() { battle.bridge->removeAllChildrenWithCleanup(true); }
    WeaponController* controller = nullptr;
    std::map<int, MachineGun*> guns;
    GamePlayUI* hud = nullptr;
};

}  // namespace hud_test
