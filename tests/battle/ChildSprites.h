#pragma once
// A node's sprite children found by the frame they show, for the battle's
// scene-graph tests.

#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/Sprite.h"

namespace battle_test {

// The children of `parent` that show frame `name`, in child order.
inline std::vector<engine::Sprite*> childrenShowing(const engine::Node* parent, const std::string& name) {
    std::vector<engine::Sprite*> found;
    for (engine::Node* child : parent->getChildren()) {
        auto* sprite = dynamic_cast<engine::Sprite*>(child);
        if (sprite && sprite->getSpriteFrame() && sprite->getSpriteFrame()->getName() == name) found.push_back(sprite);
    }
    return found;
}

// The first of them, or null.
inline engine::Sprite* childShowing(const engine::Node* parent, const std::string& name) {
    const std::vector<engine::Sprite*> found = childrenShowing(parent, name);
    return found.empty() ? nullptr : found.front();
}

}  // namespace battle_test
