#pragma once
// Rockets, so far only the battle world they shake: the world holder the
// battle scene builds its field in.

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
};
