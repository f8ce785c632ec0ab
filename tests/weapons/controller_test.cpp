// Touch aiming and the held trigger: the bearing of the finger from the gun
// pivot, the bottom band, two fingers, cutting the held finger, and the guns
// on the aiming node.

#include <gtest/gtest.h>

#include "WeaponFixture.h"
#include "weapons/WeaponController.h"

namespace {

using namespace weapon_test;

// The fixture has one controller holding one FanGun. The tests feed it fingers by id with down,
// move and up, let time pass with frames, and read the outcome from GUN's static aim, the
// rotations of the controller's nodes and the pulls the gun recorded.
class Aiming : public WeaponFixture {
protected:
    void SetUp() override {
        WeaponFixture::SetUp();
        controller = placeController();
        gun = FanGun::create(machineGunSlot());
        // Pushed before any other gun, so it is the current one; the tests that push more guns
        // rely on that.
        controller->pushWeapon(gun);
    }
    // The tests compare this count before and after a stretch of frames, or with zero, so the
    // gun's rate of fire does not matter to them.
    size_t pulls() const { return gun->pullTimes.size(); }

    WeaponController* controller = nullptr;
    FanGun* gun = nullptr;
};

TEST_F(Aiming, TheAimIsTheBearingFromThePivotClampedTo60) {
    struct Case {
        float x, y, aim;
    };
    // The pivot is at (320, 143) and the bearing runs from straight up, positive to the right.
    // (420, 243) is 100 right and 100 up, so 45. (700, 170) is 380 right and 27 up, about 86, cut
    // to 60. (440, 100) is below the pivot at about 110 and is cut to the same 60.
    const Case cases[] = {
        {320, 700, 0},     // straight up
        {420, 243, 45},    // up and right
        {220, 243, -45},   // up and left
        {1000, 143, 60},   // far right at the pivot's height: 90 clamped
        {-400, 143, -60},  // far left at the pivot's height
        {200, 100, -60},   // below the pivot on the left
        {440, 100, 60},    // below on the right
        {700, 170, 60},
    };
    // The pivot's height is in the bottom band: fingers get there by moving.
    down(0, 320, 700);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
        move(0, c.x, c.y);
        EXPECT_NEAR(GUN::_targetRotation, c.aim, 1e-4);
        EXPECT_NEAR(controller->aimingNode()->getRotation(), c.aim, 1e-4);
        // The two rotations cancel out: at an aim of 45 the body holds -45.
        EXPECT_NEAR(controller->body()->getRotation(), -c.aim, 1e-4) << "the body stays upright";
        // The aim point is the raw finger position. For (1000, 143) it stays there although the
        // angle is clamped.
        EXPECT_EQ(GUN::aimPoint, engine::Vec2(c.x, c.y));
    }
}

TEST_F(Aiming, AFingerMovedOntoThePivotKeepsTheAim) {
    down(0, 420, 243);
    // Starts from 45 and not 0, so an aim that fell back to zero on the pivot would show.
    ASSERT_NEAR(GUN::_targetRotation, 45, 1e-4);
    move(0, 320, 143);  // exactly on the pivot: no bearing
    EXPECT_NEAR(GUN::_targetRotation, 45, 1e-4);
    EXPECT_NEAR(controller->aimingNode()->getRotation(), 45, 1e-4);
    EXPECT_TRUE(controller->isFiring());
}

TEST_F(Aiming, TheBottomBandBelongsToTheSelectorBar) {
    // The band ends at y = 160, which itself already counts as the field: 159.9 is refused, 160
    // fires.
    down(0, 320, 159.9f);
    EXPECT_FALSE(controller->isFiring());
    frames(10);
    EXPECT_EQ(pulls(), 0u);
    EXPECT_EQ(GUN::aimPoint, engine::Vec2(-100, -100)) << "a refused finger does not aim";

    // Finger 0 is still down here, so a refused finger must not block the next one.
    down(1, 320, 160);
    EXPECT_TRUE(controller->isFiring());
    frames(10);
    EXPECT_GT(pulls(), 0u);
}

TEST_F(Aiming, TheNewestFingerAimsAndItsLiftStopsFiring) {
    down(0, 220, 243);  // -45
    frames(3);
    down(1, 420, 243);  // takes over: 45
    EXPECT_NEAR(GUN::_targetRotation, 45, 1e-4);
    // If this were heard, the aim would go to about -16: 220 left of the pivot and 757 above it.
    move(0, 100, 900);  // not the aiming finger: changes nothing
    EXPECT_NEAR(GUN::_targetRotation, 45, 1e-4);

    up(1, 420, 243);
    EXPECT_FALSE(controller->isFiring()) << "the first finger is still down, but it does not aim";
    const size_t before = pulls();
    frames(20);
    EXPECT_EQ(pulls(), before);

    // The takeover comes with the finger's next move, not with the lift of the other one, so the
    // gun is silent in between.
    move(0, 320, 700);  // the remaining finger takes over aim and trigger
    EXPECT_TRUE(controller->isFiring());
    EXPECT_NEAR(GUN::_targetRotation, 0, 1e-4);
    frames(20);
    EXPECT_GT(pulls(), before);
}

TEST_F(Aiming, LiftingAFingerThatDoesNotAimKeepsFiringAndTheAim) {
    down(0, 220, 243);
    down(1, 420, 243);
    up(0, 220, 243);
    EXPECT_TRUE(controller->isFiring());
    EXPECT_NEAR(GUN::_targetRotation, 45, 1e-4);
}

TEST_F(Aiming, AfterBlockTouchTheHeldFingerDoesNothingUntilPutDownAgain) {
    down(0, 420, 243);
    frames(3);
    controller->blockTouch();
    EXPECT_FALSE(controller->isFiring());
    const size_t before = pulls();
    // From here the bearing would be -45, so an aim that stays at 45 proves the move was dropped.
    move(0, 220, 243);
    frames(20);
    EXPECT_FALSE(controller->isFiring());
    EXPECT_EQ(pulls(), before);
    EXPECT_NEAR(GUN::_targetRotation, 45, 1e-4);
    up(0, 220, 243);

    down(0, 220, 243);
    EXPECT_TRUE(controller->isFiring());
    EXPECT_NEAR(GUN::_targetRotation, -45, 1e-4);
}

TEST_F(Aiming, ActiveStandsEverythingUprightButKeepsTheAim) {
    down(0, 420, 243);
    controller->active();
    EXPECT_FALSE(controller->isFiring());
    // The nodes and the stored aim differ after this call: both nodes are at 0 while
    // _targetRotation still holds 45.
    EXPECT_EQ(controller->aimingNode()->getRotation(), 0.f);
    EXPECT_EQ(controller->body()->getRotation(), 0.f);
    EXPECT_NEAR(GUN::_targetRotation, 45, 1e-4);
}

TEST_F(Aiming, DeactiveAndRemoveTouchHearNoFinger) {
    for (int removeIt = 0; removeIt < 2; ++removeIt) {
        SCOPED_TRACE(removeIt ? "removeTouch" : "deactive");
        controller->active();
        if (removeIt)
            controller->removeTouch();
        else
            controller->deactive();
        // deactive keeps the listener object and only stops it hearing; removeTouch leaves a null
        // pointer.
        EXPECT_EQ(controller->touchListener() == nullptr, removeIt == 1);
        down(0, 320, 700);
        EXPECT_FALSE(controller->isFiring());
        up(0, 320, 700);
    }
}

TEST_F(Aiming, OfThreeGunsOnlyTheFirstIsShownAndCurrent) {
    FanGun* second = FanGun::create(machineGunSlot());
    FanGun* third = FanGun::create(machineGunSlot());
    controller->pushWeapon(second);
    controller->pushWeapon(third);
    EXPECT_EQ(controller->currentGun(), gun);
    EXPECT_TRUE(gun->isVisible());
    EXPECT_FALSE(second->isVisible());
    EXPECT_FALSE(third->isVisible());
    // Hidden guns hang on the aiming node too and share the one body, so a switch only has to
    // change which gun is visible and current. The casts give the list a single element type.
    for (GUN* g : {static_cast<GUN*>(gun), static_cast<GUN*>(second), static_cast<GUN*>(third)}) {
        EXPECT_EQ(g->getParent(), controller->aimingNode());
        EXPECT_EQ(g->bodyNode, controller->body());
    }
    controller->switchWeapon(third);
    EXPECT_FALSE(gun->isVisible());
    EXPECT_TRUE(third->isVisible());
    EXPECT_EQ(controller->currentGun(), third);
}

TEST_F(Aiming, TheRunningControllerIsClearedOnlyByItsOwnExit) {
    ASSERT_EQ(WeaponController::_running_controller, controller);
    WeaponController* next = WeaponController::create();
    world->addChild(next);
    ASSERT_EQ(WeaponController::_running_controller, next);
    // The leaving controller may clear the static pointer only if it still points to itself;
    // otherwise this removal would wipe out the newer one.
    controller->removeFromParentAndCleanup(true);
    EXPECT_EQ(WeaponController::_running_controller, next) << "an older controller leaving keeps the newer one";
    next->removeFromParentAndCleanup(true);
    EXPECT_EQ(WeaponController::_running_controller, nullptr);
}

}  // namespace
