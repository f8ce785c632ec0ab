/*
 * Builds nodes that cover the visible area and paints the coloured one as a single quad. The
 * colour layer's creates and inits end in the initWithColor that takes a size, which splits the
 * colour into node colour and opacity. Drawing reads the displayed values instead, so a parent's
 * cascade and fades take effect.
 */
#include "engine/Layer.h"

#include "engine/Director.h"
#include "engine/Renderer.h"

namespace engine {

Layer* Layer::create() {
    auto* layer = new (std::nothrow) Layer;
    return finishCreate(layer, layer && layer->init());
}

bool Layer::init() { return initCoveringVisibleArea(); }

LayerColor* LayerColor::create() {
    auto* layer = new (std::nothrow) LayerColor;
    return finishCreate(layer, layer && layer->init());
}

LayerColor* LayerColor::create(const Color4B& color) {
    Size size = Director::getInstance()->getVisibleSize();
    return create(color, size.width, size.height);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    auto* layer = new (std::nothrow) LayerColor;
    return finishCreate(layer, layer && layer->initWithColor(color, width, height));
}

bool LayerColor::init() { return initWithColor(Color4B(0, 0, 0, 0)); }

bool LayerColor::initWithColor(const Color4B& color) {
    Size size = Director::getInstance()->getVisibleSize();
    return initWithColor(color, size.width, size.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    // The qualified call matters: a plain init() would dispatch to LayerColor::init and come back
    // here without end. The base sets the visible size, which the size given below replaces.
    if (!Layer::init()) return false;
    setColor(Color3B(color.r, color.g, color.b));
    setOpacity(color.a);
    setContentSize(Size(width, height));
    return true;
}

void LayerColor::draw(Renderer* renderer, const Mat4& transform) {
    if (!renderer || _displayedOpacity == 0 || _contentSize.width <= 0.f || _contentSize.height <= 0.f) return;
    // Corners are transformed here, so the quad already holds positions in the space transform
    // leads to.
    auto corner = [&](float x, float y) {
        Vertex v;
        Vec3 p = transform.transformPoint(Vec3(x, y, 0.f));
        v.x = p.x;
        v.y = p.y;
        v.z = p.z;
        v.r = _displayedColor.r;
        v.g = _displayedColor.g;
        v.b = _displayedColor.b;
        v.a = _displayedOpacity;
        return v;
    };
    Quad quad;
    quad.bl = corner(0.f, 0.f);
    quad.br = corner(_contentSize.width, 0.f);
    quad.tl = corner(0.f, _contentSize.height);
    quad.tr = corner(_contentSize.width, _contentSize.height);
    renderer->drawQuads(nullptr, &quad, 1, _blend, nullptr);
}

}  // namespace engine
