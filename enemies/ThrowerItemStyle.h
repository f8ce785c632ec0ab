#pragma once
// One look of a thrower's item: the falling object and its shadow, both
// repeated without end, and a copy of its enemy row. A record is shared by
// the items that wear it and keeps its animations alive.

#include "data/EnemyInfo.h"
#include "engine/Animation.h"

struct ThrowerItemStyle {
    engine::RefPtr<engine::Animation> itemAnim;    // the falling object
    engine::RefPtr<engine::Animation> shadowAnim;  // its ground shadow
    EnemyInfo info;  // its id is the kill id, its point the score

    // The explosion of every item, rebuilt by ThrowerItem::preloadStyles.
    static engine::RefPtr<engine::Animation>& _animBoom;
};
