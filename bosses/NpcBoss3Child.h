#pragma once
// A minion of boss 3: it drops 320 px into its place over 0.4 s while it
// fades in (not hittable meanwhile), then stands and, every 1 to 3 s,
// throws a spinning stone (NpcBoss3ChildStone, 10 hit points, its own
// damage) after a 0.4 s throw. Shot down it scores 1000 under id 1049,
// drops no coin and floats up as it fades. It keeps a plain link to the
// boss that summoned it: the boss clears it when it dies or goes, and a
// minion that dies or goes empties its place on the boss.

#include "enemies/NPC.h"
#include "engine/SkeletonNode.h"

class NpcBoss3;

class NpcBoss3Child : public NPC {
public:
    // Hit points, damage of its stones, place 0..11. Null when the enemy
    // cannot be made.
    static NpcBoss3Child* create(float hp, float damage, int slot);
    // Once: the stone's frame and the minion's skeleton (scale 0.6).
    static void preloadStyles();
    // Gives back the minion's skeleton references; minions on the field keep theirs.
    static void removeStyles();

    static engine::SkeletonAtlas* _atlas;
    static engine::SkeletonAttachmentLoader* _attachmentLoader;
    static engine::SkeletonData* _skeletonData;
    static engine::SkeletonStateData* _stateData;

    using NPC::init;
    bool checkBullethit(const engine::Vec2& point) override;
    void goHurt() override;
    void goDeath() override;
    void activeMotion() override;
    void deactiveMotion() override;
    void publishHitView() override;
    virtual bool init(float hp, float damage, int slot);

    void bornStep(float dt);
    void motionStep(float dt);
    void activeAttack();
    void attackStep(float dt);
    void boomOut();
    void whiteBack(float dt);

    engine::SkeletonNode* skeleton = nullptr;  // a child; null only when its data failed to load
    bool hittable = false;                     // the drop is over
    float dropTimer = 0;                       // s
    int slotIndex = 0;
    float attackDelay = 0;  // s
    float stateTimer = 0;   // s
    NpcBoss3* owner = nullptr;  // not owned; cleared by the boss

protected:
    NpcBoss3Child() = default;
    ~NpcBoss3Child() override;
    // Tells the owner its place is free and forgets it.
    void leaveOwner();

    bool _hittableView = false;  // hittable at the last publication; under npcMutex
};
