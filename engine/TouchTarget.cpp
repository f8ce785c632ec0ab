/*
 * Tests visibility up the parent chain, and points against a node's box in world space.
 */
#include "engine/TouchTarget.h"

#include "engine/Node.h"

namespace engine {

bool isShownWithAncestors(const Node* node) {
    for (; node; node = node->getParent())
        if (!node->isVisible()) return false;
    return true;
}

// A rotated node is tested by the upright rectangle around it.
bool contentContainsWorldPoint(const Node* node, const Vec2& worldPoint) {
    const Size& size = node->getContentSize();
    return rectApplyTransform(Rect(0.f, 0.f, size.width, size.height), node->getNodeToWorldTransform())
        .containsPoint(worldPoint);
}

}  // namespace engine
