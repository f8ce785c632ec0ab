#pragma once
// Adds a freshly made node to its parent at a point, in one step, the way
// the pages build their art: a null node (a create that failed) is passed
// through and nothing is added.

#include "engine/Node.h"

namespace ui {

template <class T>
T* placed(T* node, engine::Node* parent, const engine::Vec2& at, int z = 0) {
    if (!node) return nullptr;
    node->setPosition(at);
    parent->addChild(node, z);
    return node;
}

// The same with an anchor point set first.
template <class T>
T* placed(T* node, engine::Node* parent, const engine::Vec2& at, const engine::Vec2& anchor, int z = 0) {
    if (!node) return nullptr;
    node->setAnchorPoint(anchor);
    node->setPosition(at);
    parent->addChild(node, z);
    return node;
}

}  // namespace ui
