#pragma once
// Rockets, so far only the battle world they hold and shake: the world
// holder the battle scene builds its field in, and the short scale shake
// that blasts and boss strikes give it.

#include "engine/Node.h"
#include "engine/NodeHandle.h"

class Rocket {
public:
    // The battle world node; empty once it has left the stage.
    static inline engine::NodeHandle<engine::Node> _worldNode;
    // A new plain node, kept as the battle world; the caller places it.
    static engine::Node* createWorldHolder() {
        engine::Node* holder = engine::Node::create();
        _worldNode = engine::NodeHandle<engine::Node>(holder);
        return holder;
    }
    // A 0.15 s shake of the battle world: its actions stopped (a shake in
    // progress ends there), then scalings to 1.05, 1.0125, 1.025, 1.075
    // and 1.0 of 0.03 s each. Nothing without a world on stage. Main thread.
    static void worldShake();
};
