#pragma once
// The air strike, so far only its entry, which records the layer it was
// called on until the strike comes.

#include <vector>

namespace engine {
class Node;
}

class AirRush {
public:
    // One strike over the battle world `world`.
    static void ActiveOnce(engine::Node* world) { calls.push_back(world); }
    static inline std::vector<engine::Node*> calls;
};
