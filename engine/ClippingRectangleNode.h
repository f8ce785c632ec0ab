#pragma once
// Shows its children only inside a rectangle given in its own space (the
// renderer clips to the rectangle's world bounding box).

#include "engine/Node.h"

namespace engine {

class ClippingRectangleNode : public Node {
public:
    static ClippingRectangleNode* create();
    static ClippingRectangleNode* create(const Rect& clippingRegion);

    const Rect& getClippingRegion() const { return _clippingRegion; }
    void setClippingRegion(const Rect& region) { _clippingRegion = region; }
    bool isClippingEnabled() const { return _clippingEnabled; }
    void setClippingEnabled(bool enabled) { _clippingEnabled = enabled; }
    // The region in world coordinates under the given parent transform.
    Rect getWorldClippingRect(const Mat4& parentTransform) const;

    void visit(Renderer* renderer, const Mat4& parentTransform) override;

protected:
    ClippingRectangleNode() = default;
    Rect _clippingRegion;
    bool _clippingEnabled = true;
};

}  // namespace engine
