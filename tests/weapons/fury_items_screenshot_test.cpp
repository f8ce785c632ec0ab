// Pictures of the gunners, the fury laser, the air strike and the rescue
// flyer over the field, drawn by the renderer with the built package's art.
// Kept in the build folder's artefacts.

#include <gtest/gtest.h>

#include <memory>

#include "GunnerFixture.h"
#include "engine/GLRenderer.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "support/SamplePackage.h"
#include "support/Screen.h"
#include "support/TempDir.h"
#include "weapons/AirRush.h"
#include "weapons/CrazyLaser.h"
#include "weapons/MachineGun.h"
#include "weapons/Rocket.h"
#include "weapons/RocketGun.h"
#include "weapons/ShotGun.h"
#include "weapons/SniperGun.h"
#include "weapons/UFO.h"

namespace {

using namespace weapon_test;
using engine::Vec2;

// Each test opens a field on a real renderer, places its subject, steps some frames and saves the
// picture. Where it can, it first checks a count of shots, passes or rockets, so that a picture
// without the effect fails. Without a graphics context the tests are skipped.
class FuryPicture : public GunnerFixture {
protected:
    void SetUp() override {
        GunnerFixture::SetUp();
        holdline_test::searchBuiltPackage("Textures", &oldPaths);
        // A skip or fatal failure inside a called function returns only from that function, so it
        // has to be checked here before the art is loaded.
        if (IsSkipped() || HasFatalFailure()) return;
        preloadAllGunArt();
    }
    void TearDown() override {
        // The nodes go first, and then the workers are waited for, while the package's search
        // paths are still set. The renderer is let go last, after the base fixture has finished
        // its own clean-up.
        if (engine::Scene* running = director()->getRunningScene()) running->removeAllChildrenWithCleanup(true);
        settleWorkers();
        holdline_test::leaveBuiltPackage(oldPaths);
        GunnerFixture::TearDown();
        renderer.reset();
    }
    // A scene like the battle's: background, the world holder at (320, 480)
    // with the world batch inside at screen coordinates, a bridge.
    bool openField(const char* title) {
        renderer = holdline_test::openScreen(title);
        if (!renderer) return false;
        engine::Scene* scene = engine::Scene::create();
        director()->runWithScene(scene);
        scene->addChild(engine::LayerColor::create(engine::Color4B(40, 44, 52, 255)), -1);
        holder = Rocket::createWorldHolder();
        holder->setPosition(320, 480);
        scene->addChild(holder, 1);
        field = GUN::createWorldBatch();
        // Cancels the holder's (320, 480): an enemy placed at (200, 600) in the field appears at
        // (200, 600) on the screen.
        field->setPosition(-320, -480);
        holder->addChild(field, 2);
        bridge = engine::Node::create();
        field->addChild(bridge, 5);
        step(1);
        return true;
    }
    void save(const char* file) {
        // An ASSERT leaves only this function, which has to return void for it; the test itself
        // goes on.
        ASSERT_NE(std::getenv("HOLDLINE_BUILD_DIR"), nullptr);
        holdline_test::savePicture(holdline_test::artefactsDir(tmp.path()), file);
    }
    TestEnemy* fieldEnemy(float x, float y) {
        TestEnemy* e = TestEnemy::create(x, y, 1e9f);
        field->addChild(e);
        return e;
    }
    // Filled in SetUp and handed back in TearDown to restore the search paths.
    std::vector<std::string> oldPaths;
    std::unique_ptr<engine::GLRenderer> renderer;
    // Holder, field and bridge belong to the scene tree. They are null until openField has
    // succeeded.
    engine::Node* holder = nullptr;
    engine::Node* field = nullptr;
    holdline_test::TempDir tmp{"fury"};
};

TEST_F(FuryPicture, ScreenshotOfGunnersFiringAtEnemies) {
    if (!openField("gunners")) GTEST_SKIP() << "no OpenGL ES context here";
    fieldEnemy(200, 600);
    fieldEnemy(460, 700);
    place<BridgeGunner>(128, 103)->setForce(0.1f, 1);
    place<SuperGunner>(512, 103);
    frames(60 * 2);
    int shots = 0;
    // The cast is unchecked, so this holds only while the bridge has nothing but gunners as
    // children.
    for (engine::Node* n : bridge->getChildren()) shots += static_cast<AutoMachineGun*>(n)->shots;
    EXPECT_GT(shots, 0);
    save("gunners_firing.png");
}

TEST_F(FuryPicture, ScreenshotOfTheLaserBeam) {
    if (!openField("laser")) GTEST_SKIP() << "no OpenGL ES context here";
    fieldEnemy(320, 640);
    CrazyLaser* beam = CrazyLaser::create();
    ASSERT_NE(beam, nullptr);
    // In the holder's space, so on the screen this is (320, -80), below the bottom edge and
    // straight under the enemy. Its order of 4 draws it over the field at 2.
    beam->setPosition(0, -560);
    holder->addChild(beam, 4);
    frames(20);
    EXPECT_GT(beam->passes, 0);
    save("laser_beam.png");
}

TEST_F(FuryPicture, ScreenshotOfTheAirStrike) {
    if (!openField("air strike")) GTEST_SKIP() << "no OpenGL ES context here";
    AirRush::ActiveOnce(holder);
    frames(90);  // the plane halfway, the first volleys blowing up
    int blasts = 0;
    // The field also holds the bridge, so the rockets are picked out by type.
    for (engine::Node* n : field->getChildren()) blasts += dynamic_cast<Rocket*>(n) ? 1 : 0;
    EXPECT_GT(blasts, 0);
    save("air_strike_volleys.png");
}

TEST_F(FuryPicture, ScreenshotOfTheRescueFlyer) {
    if (!openField("flyer")) GTEST_SKIP() << "no OpenGL ES context here";
    // This test places no civilian, so the flyer crosses empty. At 400 px a second, 40 frames take
    // it about 267 px along.
    UFO::ActiveOnce(holder);
    frames(40);
    save("flyer_crossing.png");
}

}  // namespace
