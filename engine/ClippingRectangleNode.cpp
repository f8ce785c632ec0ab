/*
 * Wraps the normal node visit in a scissor push and pop, so the node and its children draw inside
 * the region.
 */
#include "engine/ClippingRectangleNode.h"

#include "engine/Renderer.h"

namespace engine {

ClippingRectangleNode* ClippingRectangleNode::create() { return create(Rect::ZERO); }

ClippingRectangleNode* ClippingRectangleNode::create(const Rect& clippingRegion) {
    auto* node = new (std::nothrow) ClippingRectangleNode;
    node = finishCreate(node, node && node->init());
    if (node) node->_clippingRegion = clippingRegion;
    return node;
}

Rect ClippingRectangleNode::getWorldClippingRect(const Mat4& parentTransform) const {
    // The node's own transform applies first, then the parent's.
    return rectApplyTransform(_clippingRegion, parentTransform * getNodeToParentTransform());
}

void ClippingRectangleNode::visit(Renderer* renderer, const Mat4& parentTransform) {
    if (!_visible) return;
    // Decided once, so push and pop stay paired even if a child toggles clipping during the visit.
    bool clip = renderer && _clippingEnabled;
    if (clip) renderer->pushScissor(getWorldClippingRect(parentTransform));
    Node::visit(renderer, parentTransform);
    if (clip) renderer->popScissor();
}

}  // namespace engine
