#pragma once
// Layers: a full-screen node (origin at its position), and a layer that
// fills its rectangle with one colour.

#include "engine/Node.h"

namespace engine {

class Layer : public Node {
public:
    static Layer* create();
    bool init() override;

protected:
    Layer() = default;
};

// Fills (0, 0)..content size with its colour; the colour's alpha is the
// node's opacity, so fades work through setOpacity.
class LayerColor : public Layer {
public:
    static LayerColor* create();  // transparent black, visible size
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    bool init() override;
    bool initWithColor(const Color4B& color);
    bool initWithColor(const Color4B& color, float width, float height);

    void setBlendFunc(const BlendFunc& blend) { _blend = blend; }
    const BlendFunc& getBlendFunc() const { return _blend; }

    void draw(Renderer* renderer, const Mat4& transform) override;

protected:
    LayerColor() = default;
    BlendFunc _blend = BlendFunc::ALPHA_NON_PREMULTIPLIED;
};

}  // namespace engine
