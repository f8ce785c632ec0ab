// A picture of rockets over the field, drawn by the renderer with the built
// package's art: two in flight with their smoke trails and target marks,
// one blowing up. Kept in the build folder's artefacts.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>

#include "WeaponFixture.h"
#include "engine/GLRenderer.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "support/SamplePackage.h"
#include "support/Screen.h"
#include "support/TempDir.h"
#include "weapons/MachineGun.h"
#include "weapons/RSmoke.h"
#include "weapons/Rocket.h"
#include "weapons/RocketGun.h"
#include "weapons/ShotGun.h"
#include "weapons/SniperGun.h"

namespace {

using namespace weapon_test;
using engine::Vec2;

// Draws three rockets with the art of the built package, checks the number of puffs, blasts and
// rockets in flight, and saves the screen as a picture. SetUp points the search paths at the
// package before it fills the weapons' art registries, and TearDown restores them. The test is
// skipped where no renderer can be opened.
class RocketPicture : public WeaponFixture {
protected:
    void SetUp() override {
        WeaponFixture::SetUp();
        holdline_test::searchBuiltPackage("Textures", &oldPaths);
        // A skip or fatal failure raised inside the helper returns from the helper alone, so SetUp
        // has to look for it and stop before it loads art.
        if (IsSkipped() || HasFatalFailure()) return;
        GUN::preloadEffects();
        MachineGun::preloadEffects();
        SniperGun::preloadEffects();
        ShotGun::preloadEffects();
        RocketGun::preloadEffects();
    }
    void TearDown() override {
        held.clear();
        // There is no running scene if the test was skipped before it made one.
        if (engine::Scene* running = director()->getRunningScene()) running->removeAllChildrenWithCleanup(true);
        settleWorkers();
        holdline_test::leaveBuiltPackage(oldPaths);
        WeaponFixture::TearDown();
        // Comes last, so that the nodes and the fixture's own state are released while the
        // renderer still exists.
        renderer.reset();
    }
    std::vector<std::string> oldPaths;
    std::unique_ptr<engine::GLRenderer> renderer;
    std::vector<engine::RefPtr<RocketGun>> held;
    holdline_test::TempDir tmp{"rockets"};
};

TEST_F(RocketPicture, ScreenshotOfRocketsInFlightAndABlast) {
    renderer = holdline_test::openScreen("rockets");
    if (!renderer) GTEST_SKIP() << "no OpenGL ES context here";
    engine::Scene* scene = engine::Scene::create();
    director()->runWithScene(scene);
    scene->addChild(engine::LayerColor::create(engine::Color4B(40, 44, 52, 255)), -1);
    engine::Node* holder = Rocket::createWorldHolder();
    holder->setPosition(320, 480);
    scene->addChild(holder, 1);
    engine::Node* field = GUN::createWorldBatch();
    // Cancels the holder's offset, so field and screen coordinates agree, while a shake that
    // scales the holder turns about (320, 480) instead of the corner.
    field->setPosition(-320, -480);
    holder->addChild(field, 2);
    step(1);

    WeaponData d = gunSlot(3, 140);
    RocketGun* launcher = RocketGun::create(d);
    held.emplace_back(launcher);
    const std::pair<float, float> shots[] = {{-30, 260}, {0, 900}, {25, 820}};
    for (const auto& [angle, distance] : shots) {
        GUN::_targetRotation = angle;
        const float r = angle * 3.14159265f / 180;
        // Sine for x and cosine for y, as angles run clockwise from straight up: -30 degrees at
        // 260 px is about (-130, 225) from the muzzle.
        GUN::aimPoint = GUN::getFirePoint() + Vec2(std::sin(r), std::cos(r)) * distance;
        launcher->openFireType();
        // With the wait after the loop, the first rocket gets 42 frames, or 0.7 s. At 600 px/s its
        // 260 px take about 0.43 s, and its blast lasts about 0.9 s, so it is still showing; 820
        // px would take nearly 1.4 s.
        frames(6);
    }
    // The short shot has blown up; the two long ones still fly.
    frames(24);
    size_t puffs = 0, blasts = 0, flying = 0;
    for (engine::Node* n : field->getChildren()) {
        puffs += dynamic_cast<RSmoke*>(n) != nullptr;
        // A blowing rocket is enlarged to at least 1.44 and a flying one keeps 1, so the scale
        // sorts them.
        if (auto* rocket = dynamic_cast<Rocket*>(n)) (rocket->getScale() > 1.f ? blasts : flying) += 1;
    }
    EXPECT_GT(puffs, 20u);
    EXPECT_EQ(blasts, 1u);
    EXPECT_EQ(flying, 2u);

    holdline_test::Screen screen;
    ASSERT_TRUE(holdline_test::readScreen(*renderer, &screen));
    ASSERT_EQ(screen.w, 640);
    const uint8_t* corner = screen.pixel(600, 1100);
    EXPECT_TRUE(corner[0] == 40 && corner[1] == 44 && corner[2] == 52) << "an empty corner is the background";
    ASSERT_NE(std::getenv("HOLDLINE_BUILD_DIR"), nullptr);
    holdline_test::savePicture(holdline_test::artefactsDir(tmp.path()), "rockets_blast.png");
}

}  // namespace
