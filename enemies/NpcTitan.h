#pragma once
// The titan: the big frame-animated zombie and the base of its family (the
// shield bearer, the shadow copier with its clones and the thrower). Its
// own sprite shows a ground shadow; a child sprite shows the body, standing
// on the shadow's centre, and a health bar floats above the head. It walks
// straight down, showing the next walk frame on each step that brings more
// than 0.032 s; a hit tints the body red until the next frame change. Below
// y 180 it gathers speed by 3 % a step, and below y -140 it takes its
// damage from the player's hit points and goes 0.1 s later, with no coins
// or score. Killed, it plays its dying frames, bursts in its blood colour,
// drops ten coins and leaves a fading stain.
//
// The hit box is 72 px wide and 118 px tall, standing on the position (the
// shadow's centre). Every member of the family plays "sfx_boss_dead" when
// it dies.
//
// Main thread only, apart from checkBullethit (see NPC).

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "enemies/BossStyle.h"
#include "enemies/NPC.h"
#include "ui/NpcHPView.h"

class NpcTitan : public NPC {
public:
    using Styles = std::vector<std::shared_ptr<const BossStyle>>;
    using BarFrames = std::pair<engine::RefPtr<engine::SpriteFrame>, engine::RefPtr<engine::SpriteFrame>>;

    // The five titan looks, rebuilt by each preloadStyles; the wave's
    // "Skin" indexes them.
    static Styles& allStyles;
    // Background and bar of every health bar of the family.
    static BarFrames& _hp_frames;

    // Style index, hit points, damage (taken at arrival), speed (px/s).
    // Null with a log line when the style is not one of the five loaded,
    // before anything registers.
    static NpcTitan* create(int style, float hp, float damage, float speed);
    // Once per battle load, after NpcTaller::preloadStyles (whose death
    // "zombie_dead_size_0" is the family's burst) and before the other
    // three titan-family preloads.
    static void preloadStyles();
    // The family's animations: the animation of the frames "<stem><j>.png", j below count, `delay` s
    // each, played `loops` times, cached under `name`; the cached one of
    // that name where the frames cannot be had.
    static engine::RefPtr<engine::Animation> cacheFrames(const std::string& stem, int count, float delay,
                                                         unsigned loops, const std::string& name);

    using NPC::init;
    bool checkBullethit(const engine::Vec2& point) override;
    void goHurt() override;
    void goDeath() override;
    void activeMotion() override;
    void deactiveMotion() override;

    // Takes the bar away (from whatever holds it).
    virtual void clearHpBar();
    virtual bool init(int style, float hp, float damage, float speed);
    virtual void motionStep(float dt);

    // The death show, 0.1 s after the killing hit: bar gone, dying frames,
    // then deadBoom.
    void deadStep(float dt);
    // The burst in the blood colour, the coins and the stain.
    void deadBoom();

    float moveSpeed = 0;      // px/s
    float arrivalDamage = 0;  // taken from the player at arrival
    std::shared_ptr<const BossStyle> style;
    engine::Sprite* bodySprite = nullptr;  // the body (the burst once it plays), a child at z 2
    float frameTimer = 0;     // s since the last body frame change
    int frameIndex = 0;       // the body frame shown next
    NpcHPView* hpBar = nullptr;
    float maxHp = 0;
    int stopLine = 0;  // the line of the family's second state; the titan never reads it

protected:
    NpcTitan();

    // The looks of a family's preload: the shadow, stains and burst they
    // share, and the frames of one look. Look frames are named
    // "<stem><part><j>.png", stem like "boss_big_0"; its dying frames
    // "<stem>_die_<j>.png" make an animation cached as "<stem>_die".
    struct SharedArt {
        engine::RefPtr<engine::SpriteFrame> shadow;
        std::array<engine::RefPtr<engine::SpriteFrame>, 3> blood;
        engine::RefPtr<engine::Animation> death;
    };
    static SharedArt loadSharedArt(const std::string& shadow, const std::array<std::string, 3>& blood,
                                   const std::string& death);
    // The shared art of the slimmer members (shield bearer, copier,
    // thrower): that shadow, the big walker's stains "blood_size_1_<k>" and
    // its death "zombie_dead_size_0" as the burst.
    static SharedArt loadBigWalkerArt(const std::string& shadow);
    struct LookRecipe {
        int infoId;
        std::string stem;
        int moveFrames;
        const char* actionPart;  // "_defense_", "_shadow_", "_attack_"; null for none
        int actionFrames;
        int dieFrames;
        int burstX;
    };
    // A look standing on the shared shadow's centre, its bar 16 px above
    // the head.
    static std::shared_ptr<BossStyle> newLook(const SharedArt& art, const LookRecipe& recipe);
    static engine::SpriteFrame* frameNamed(const std::string& name);

    // The first half of every family member's init: look `index` of
    // `styles`, refused with a log line naming `family` before anything
    // registers; then NPC::init and the shadow.
    bool enterStyle(int index, const Styles& styles, const char* family);
    // The body showing the first walk frame on the shadow, a child at z 2.
    bool addBody();
    // A full bar at the look's bar place, a child at z 3; null where the
    // frames are missing.
    NpcHPView* addBar();
    // The titan's frame change: the next walk frame (wrapping), the timer
    // back to 0, the body white.
    void nextMoveFrame();
    // The body shows that entry of the list (when there is one).
    void showFrame(const std::vector<engine::RefPtr<engine::SpriteFrame>>& frames, int index);
    // A drawn state time: (shortest + u (longest - shortest)) / 1000 s, u in
    // [0, 1) one raw draw of the engine's random engine times 2^-32, so
    // equal bounds give exactly that time.
    static float drawnSeconds(float shortestMs, float longestMs);
    // One step of the look's second frame set played forwards, each frame
    // at a frame change, the body white; true at the frame change after the
    // last frame (the set is over; the caller goes on).
    bool actionFramesStep(float dt);
    // The kill id and the score from the look's row.
    void scoreAsStyle();
    // The titan's arrival: the damage, the way out and removal 0.1 s later.
    void arrive();
};
