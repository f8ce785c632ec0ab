#pragma once
// The gun base of every player weapon: when a trigger pull happens (the fire
// interval on the logic clock, which slow motion does not slow), how a pull
// spreads into pellets with their muzzle flashes, the recoil of gun and
// body, heat per pull and the overheat lock, and the battle-wide shot
// records the star checks read.
//
// The weapon controller owns the guns (they sit on its aiming node), writes
// the aim into _targetRotation and steps the current gun every frame while
// the trigger is held. coolingStep runs every frame for every gun, shown or
// hidden. Bullets, flashes, hit effects and damage numbers go to the world
// batch, a plain node the battle places with screen coordinates.
//
// Table values are taken as they come, except what would make no sense to
// a clock or a bar: a pull count of 0 or below fires no pellet (the pull is
// still recorded), a rate of 0 or below makes a gun that is never due, an
// overheat lock of 0 or below ends at the next cooling step, and a value
// that is not a number counts as 0.
//
// Main thread only.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/LogicTimer.h"
#include "battle/WeaponData.h"
#include "engine/Animation.h"
#include "engine/NodeHandle.h"
#include "engine/Sprite.h"
#include "weapons/GunShoot.h"

class Bullet;

class GUN : public engine::Sprite, public LogicTimer {
public:
    // --- class-wide ------------------------------------------------------------
    // Aim in degrees, 0 straight up, positive to the right, within [-60, 60].
    static float _targetRotation;
    // The aiming finger on the screen; (-100, -100) once a controller is built.
    static engine::Vec2 aimPoint;
    // The muzzle's offset from the gun's pivot.
    static const engine::Vec2 bulletPoint;
    static engine::NodeHandle<engine::Node> worldBatch;
    static engine::RefPtr<engine::Texture2D> bulletTexture;
    static std::vector<std::shared_ptr<GunShoot>> _hit_count;
    // A machine-gun bullet, a shotgun pellet, a sniper bullet, a rocket was
    // fired in this battle.
    static bool _used_M;
    static bool _used_S;
    static bool _used_R;
    static bool _used_B;
    // Bound by the HUD; they do nothing until then.
    static std::function<void()> _on_over_hot;
    static std::function<void(const engine::Vec2&, float)> _on_touch_reload;
    static void emptyOverHot() {}
    static void emptyTouchReload(const engine::Vec2&, float) {}

    static constexpr float kPivotX = 320, kPivotY = 143;
    static constexpr float kMuzzle = 39;
    static constexpr int kBulletZ = 1280, kFlashZ = 1440, kNumberZ = 1250;
    // Seconds of wait above which a fresh trigger shows the reload ring.
    static constexpr float kReloadNotice = 0.4f;

    // Loads the world atlas; bulletTexture is the texture its frames use.
    static void preloadEffects();
    // A new plain node, kept as the world batch; the caller places it.
    static engine::Node* createWorldBatch();
    static void setPerson(const std::string& name);
    // Percent of the pulls that hit, truncated; 100 with no pull at all.
    static int getHitRate();
    // Frees every record and clears the four family flags.
    static void clearGunShoot();
    // The muzzle on the screen for the current aim.
    static engine::Vec2 getFirePoint();

    // --- per gun -----------------------------------------------------------------
    engine::Node* hotMark = nullptr;  // the selector button's overheat mark, not owned
    float heat = 0;
    float hotAdd = 0.2f;
    float hotCd = 1.0f;
    float hotTime = 2.0f;
    float hotTimer = 0;
    bool usable = true;
    std::string iconPath;
    int weaponId = 0;
    // Pellets a pull fires; a table or server value above the cap is cut to
    // it, so one pull cannot start bullets (and their workers) without end.
    static constexpr unsigned kMaxPellets = 64;
    unsigned pellets = 1;
    float spread = 0;
    float fireInterval = 0.1f;  // 0 or below: never due
    float nextFire = 0;
    engine::Node* bodyNode = nullptr;  // the player's body, a sibling on the aiming node
    engine::RefPtr<engine::Animation> fireAnimation;
    float damage = 0;
    std::string fireSound;

    // 1 when the next pull is due, below while waiting, above when idle; 0
    // for a gun that is never due.
    float getBulletProgress() const;
    float getCoolingProgress() const { return heat; }
    // After an overheat switch: not ready for another 0.4 s at least.
    void autoSwitchByHot();
    void resetFireTime();
    void coolingStep(float dt);

    bool init() override;
    // One trigger pull: a record, then one pellet each spread degrees apart,
    // centred on the aim, each with its flash.
    virtual void openFireType();
    // The per-frame fire step; all timing is on the logic clock.
    virtual void motionStep(float dt);
    // One pellet's bullet; the base makes none.
    virtual void gunFire(float sinA, float cosA, float angle, const std::shared_ptr<GunShoot>& shoot, const engine::Vec2& firePoint);
    // Firing starts or the gun becomes current.
    virtual void openFire();

protected:
    GUN() = default;
    ~GUN() override = default;
    // The common loading steps of every gun made from a table slot.
    bool initWithData(const WeaponData& data);
    // A new record for one trigger pull, kept in _hit_count.
    static std::shared_ptr<GunShoot> newPull();
    // One pellet flying at angle degrees: its bullet, then its flash.
    void firePellet(float angle, const std::shared_ptr<GunShoot>& shoot, const engine::Vec2& firePoint);
    // Puts a bullet of this gun's pull on the world batch at z, rotated by
    // angle, mirrored at random when asked, at firePoint, with the gun's
    // weapon id and the pull's record: true. Without a batch (or a bullet)
    // the bullet goes, only its maker held it: false.
    bool placeBullet(Bullet* b, const std::shared_ptr<GunShoot>& shoot, float angle, const engine::Vec2& firePoint,
                     bool mirror, int z = kBulletZ);
    // One muzzle flash at p, rotated by angle.
    void showFlash(const engine::Vec2& p, float angle);
    // A registry's art for a key; none for a key it lacks (which stays out).
    template <class Art>
    static Art artFor(const std::map<std::string, Art>& registry, const std::string& key) {
        const auto found = registry.find(key);
        return found == registry.end() ? Art() : found->second;
    }
    // A table length as whole px, truncated; one that is no number is 0.
    static int wholePixels(float v);
    bool neverDue() const { return !(fireInterval > 0); }
};
