#pragma once
// What the widgets that take touches (buttons, edit boxes) ask of a node.

#include "engine/Geometry.h"

namespace engine {

class Node;

// The node and each of its ancestors are visible.
bool isShownWithAncestors(const Node* node);

// `worldPoint` lies in the node's content box as placed in the world.
bool contentContainsWorldPoint(const Node* node, const Vec2& worldPoint);

}  // namespace engine
