#pragma once
// The ordinary zombie and the base of the walker family (runner, big walker,
// civilian, commander and soldiers). Its own sprite shows a ground shadow; a
// child sprite shows the body, which sways between about -4 and +4 degrees
// while the walker goes straight down the field, faster by 3 % a step below
// y 180. Below y -120 it takes its damage from the player's hit points and
// goes. A hit flashes the body red and pushes the walker 5 px back up; a
// kill plays the death sound and, 0.1 s later, the death animation in the
// blood colour, a fading stain and the coins.
//
// The hit box is 36 px wide and 64 px tall, standing on the walker's
// position (the shadow's centre), which is where the body's feet are.
//
// Main thread only, apart from checkBullethit (see NPC).

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "enemies/NPC.h"
#include "enemies/WalkerStyle.h"
#include "ui/NpcHPView.h"

class NpcWalker : public NPC {
public:
    // The walker's 21 looks, rebuilt by each preloadStyles; the wave's
    // "Skin" indexes them. A walker shares its style, so one still dying
    // when the next battle loads keeps the look it had.
    static std::vector<std::shared_ptr<const WalkerStyle>>& allStyles;

    // Style index, hit points, damage, speed (px/s). Null when the style is
    // not loaded (logged) or the sprite cannot be made.
    static NpcWalker* create(int style, float hp, float damage, float speed);
    // Once per battle load, after NPC::preloadTextures: the coin and bubble
    // art of every enemy, the death animation "zombie_dead_size_1" that the
    // other families take from the animation cache, and the 21 styles.
    static void preloadStyles();

    using NPC::init;
    bool checkBullethit(const engine::Vec2& point) override;
    void goHurt() override;
    void goDeath() override;
    void activeMotion() override;
    void deactiveMotion() override;

    virtual bool init(int style, float hp, float damage, float speed);
    // At arrival; nothing for the walker.
    virtual void touchTarget() {}
    // The per-step extras of walking: bubbles and sway.
    virtual void walkStep(float dt);
    // The death show, 0.1 s after the killing hit.
    virtual void deadStep(float dt);

    // The walking state's step.
    void motionStep(float dt);
    // Counts down to the next speech bubble and shows it; the one after
    // comes 3 s to longestTenths / 10 s later.
    void popStep(float dt, int longestTenths);
    // Tilts the body at rate degrees per second, turning back past 4
    // degrees either side.
    void swayStep(float dt, float rate);
    // A full health bar of the two frames (back, bar) at the style's bar
    // place, a child at z 3; null where it cannot be made. Kept in hpBar, it
    // shows hp / maxHp after each hit.
    NpcHPView* addBar(const std::pair<engine::RefPtr<engine::SpriteFrame>, engine::RefPtr<engine::SpriteFrame>>& frames);
    // Ends the red flash.
    void whiteBack(float dt);

    float moveSpeed = 0;  // px/s
    std::shared_ptr<const WalkerStyle> style;
    engine::Sprite* bodySprite = nullptr;
    float frameTimer = 0;
    float swayRate = 0;  // degrees per second
    int frameIndex = 0;
    NpcHPView* hpBar = nullptr;  // the families with a bar: a child at z 3
    float maxHp = 0;

protected:
    NpcWalker() = default;
    // The looks init picks from, and the family's name for its log line;
    // each family of the walker's kind has its own list.
    virtual const std::vector<std::shared_ptr<const WalkerStyle>>& styleList() const { return allStyles; }
    virtual const char* familyName() const { return "walker"; }

    // A frame of the sprite frame cache; null where the package lacks it.
    static engine::SpriteFrame* frameNamed(const std::string& name);
    // The 16-frame death "dead_size_<size>_<k>.png", cached as
    // "zombie_dead_size_<size>"; the cached one where it cannot be built.
    static engine::RefPtr<engine::Animation> loadDeath(int size);

    // How a family's bodies stand on their shadows.
    enum class Stand {
        kFeet,            // feet on the shadow's centre
        kFeetUnderBar,    // the same, with a health bar above the head
        kCentreUnderBar,  // the body's centre bodyLift above the shadow's centre, a bar above the head
    };
    // What a family's preload names for its looks. Look i takes the table
    // row firstInfoId + i and the body frames "<body><i>_<k>.png": k below
    // walkFrames(i), or the standing frame alone where walkFrames is null.
    struct StyleRecipe {
        int count;
        int firstInfoId;
        const char* shadow;  // the shadow's frame
        int bloodSize;       // the stains "blood_size_<bloodSize>_<k>.png"
        engine::RefPtr<engine::Animation> death;
        const char* body;
        Stand stand;
        int (*walkFrames)(int look);
    };
    // Replaces the looks in `styles` with the recipe's.
    static void buildStyles(const StyleRecipe& recipe, std::vector<std::shared_ptr<const WalkerStyle>>& styles);
};
