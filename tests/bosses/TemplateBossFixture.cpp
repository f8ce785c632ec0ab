/*
 * Extends the sprite boss field with bosses 11, 21, 14 and 15. SetUp, preloadArt and TearDown each
 * run the base version first and then add the work for these four, so the weapon effects are
 * already loaded when the new classes take theirs. The makers boss11, boss21, ball and tank turn
 * an argument struct into a create call and place the boss.
 */
#include "TemplateBossFixture.h"

namespace boss_test {

void TemplateBossFixture::SetUp() {
    SpriteBossFixture::SetUp();
    // The base may have skipped or failed; without its field and effects the loading below would
    // report errors that are not its own.
    if (IsSkipped() || HasFatalFailure()) return;
    addEnemyRow(NpcBoss11::kEnemyId, kBoss11Point);
    addEnemyRow(NpcBoss21::kEnemyId, kBoss21Point);
    addEnemyRow(NpcBoss14::kEnemyId, kBoss14Point);
    addEnemyRow(NpcBoss15::kEnemyId, kBoss15Point);
    NpcBoss11::preloadStyles();
    NpcBoss21::preloadStyles();
    NpcBoss14::preloadStyles();
    NpcBoss15::preloadStyles();
    // The base SetUp has already reported and cleared its own lines, so what is left here comes
    // from the four classes of this fixture.
    for (const std::string& line : log.lines) ADD_FAILURE() << "loading the package: " << line;
    log.clear();
}

void TemplateBossFixture::preloadArt() {
    SpriteBossFixture::preloadArt();
    NpcBoss11::preloadStyles();
    NpcBoss21::preloadStyles();
    NpcBoss14::preloadStyles();
    NpcBoss15::preloadStyles();
}

namespace {

// Bosses 11 and 21 keep their art under the same static names, so one template empties both sets:
// the boss class, its escort and its bullet. A static added to one of them has to exist in the
// other as well, or this no longer compiles for both.
template <class C, class Fly, class Bullet>
void dropFortress() {
    C::_frame_hp_back.reset();
    C::_frame_hp_bar.reset();
    C::_frame_body.reset();
    C::_frame_dead.reset();
    C::_frame_door = {};
    C::_frame_heart.reset();
    C::_frame_back.reset();
    C::_frame_gun.reset();
    C::_frame_shadow.reset();
    C::_fire_effect.reset();
    C::_blood_effect.reset();
    C::_boom_effect.reset();
    Fly::_frame_body.reset();
    Fly::_frame_shadow.reset();
    Fly::_anim_boom.reset();
    Fly::_fire_effect.reset();
    Bullet::_frame_body.reset();
    Bullet::_anim_boom.reset();
}

}  // namespace

// The art is static and would otherwise be carried over into the next test, whose SetUp loads it
// anew.
void TemplateBossFixture::TearDown() {
    SpriteBossFixture::TearDown();
    dropFortress<NpcBoss11, NpcBoss11Fly, NpcBoss11Bullet>();
    dropFortress<NpcBoss21, NpcBoss21Fly, NpcBoss21Bullet>();
    NpcBoss14::_frame_hp_back.reset();
    NpcBoss14::_frame_hp_bar.reset();
    NpcBoss14::_frame_body = {};
    NpcBoss14::_frame_shadow.reset();
    NpcBoss14::_fire_effect.reset();
    NpcBoss14::_boom_effect.reset();
    NpcBoss14Bullet::_frame_body.reset();
    NpcBoss14Bullet::_anim_boom.reset();
    NpcBoss15::_frame_hp_back.reset();
    NpcBoss15::_frame_hp_bar.reset();
    NpcBoss15::_frame_body.reset();
    NpcBoss15::_frame_dead.reset();
    NpcBoss15::_frame_hand.reset();
    NpcBoss15::_frame_gun.reset();
    NpcBoss15::_fire_effect.reset();
    NpcBoss15::_boom_effect.reset();
    NpcBoss15Rocket::_frame_body.reset();
    NpcBoss15Rocket::_anim_boom.reset();
    NpcBoss15Smoke::smokeFrame.reset();
}

// The fourth argument, 0 here, is the place where ball passes its size.
NpcBoss11* TemplateBossFixture::boss11(float x, float y, const FortressArgs& a) {
    return place(NpcBoss11::create(a.hp, a.damage, a.speed, 0, &a.actionTime0, &a.actionTime1, &a.actionTime2,
                                   a.childHp, a.childDamage, &a.childWeapon, &a.childActionTime),
                 x, y);
}

NpcBoss21* TemplateBossFixture::boss21(float x, float y, const FortressArgs& a) {
    return place(NpcBoss21::create(a.hp, a.damage, a.speed, 0, &a.actionTime0, &a.actionTime1, &a.actionTime2,
                                   a.childHp, a.childDamage, &a.childWeapon, &a.childActionTime),
                 x, y);
}

NpcBoss14* TemplateBossFixture::ball(float x, float y, const BallArgs& a) {
    return place(NpcBoss14::create(a.hp, a.damage, a.speed, a.size, &a.actionTime0, &a.actionTime1, &a.actionTime2),
                 x, y);
}

// The three shootSpeed arrays go in as pointers, like the time pairs, and belong to the caller's
// struct.
NpcBoss15* TemplateBossFixture::tank(float x, float y, const TankArgs& a) {
    return place(NpcBoss15::create(a.hp, a.damage, a.speed, 0, &a.actionTime0, &a.actionTime1, &a.actionTime2,
                                   &a.shootSpeed0, &a.shootSpeed1, &a.shootSpeed2),
                 x, y);
}

}  // namespace boss_test
