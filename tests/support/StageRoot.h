#pragma once
// A node that stands in for the running scene: once entered, listeners on it
// and on its children hear touches. Enter it in SetUp and leave it in
// TearDown, before the engine is reset. And where a node of the running tree
// stands on the screen, for touches at it and for checks of a layout.

#include "engine/Geometry.h"
#include "engine/Node.h"
#include "engine/Ref.h"

namespace holdline_test {

// A new node, held by the caller and entered.
inline engine::Node* enterStageRoot() {
    engine::Node* root = engine::Node::create();
    root->retain();
    root->onEnter();
    return root;
}

// Exits, cleans up and lets go of a root from enterStageRoot, then drains the
// release pool so what the test made goes now.
inline void leaveStageRoot(engine::Node*& root) {
    if (!root) return;
    if (root->isRunning()) root->onExit();
    root->cleanup();
    root->release();
    root = nullptr;
    engine::PoolManager::getInstance()->drain();
}

// The node's position carried from its parent's space to the world's, which
// is the screen's while its tree runs; a node without a parent stands at its
// position.
inline engine::Vec2 onScreen(const engine::Node* node) {
    const engine::Node* parent = node->getParent();
    return parent ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
}

}  // namespace holdline_test
