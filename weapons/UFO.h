#pragma once
// The rescue flyer, so far only its entry, which records the layer it was
// called on until the flyer comes.

#include <vector>

namespace engine {
class Node;
}

class UFO {
public:
    // One flyer over the battle world `world`.
    static void ActiveOnce(engine::Node* world) { calls.push_back(world); }
    static inline std::vector<engine::Node*> calls;
};
