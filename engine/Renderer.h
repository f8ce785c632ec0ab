#pragma once
// What nodes hand to a renderer when drawn. Node::visit walks the tree in
// draw order and each node's draw() turns itself into commands here, with
// vertices already in world (design) coordinates. A concrete renderer (the
// OpenGL ES one) batches consecutive commands that share texture, program
// and blend into one draw call.

#include <cstddef>
#include <cstdint>

#include "engine/Geometry.h"

namespace engine {

class Texture2D;
class GLProgramState;

struct Vertex {
    float x = 0.f, y = 0.f, z = 0.f;
    uint8_t r = 255, g = 255, b = 255, a = 255;
    float u = 0.f, v = 0.f;
};

// Corners of a textured quad; u/v in 0..1 texture space, v = 0 at the top
// row of the image.
struct Quad {
    Vertex bl, br, tl, tr;
};

class Renderer {
public:
    virtual ~Renderer() = default;

    // texture null = untextured (solid colour).
    virtual void drawQuads(Texture2D* texture, const Quad* quads, size_t count, const BlendFunc& blend,
                           GLProgramState* program) = 0;
    // A triangle list (count vertices, a multiple of 3).
    virtual void drawTriangles(Texture2D* texture, const Vertex* vertices, size_t count, const BlendFunc& blend,
                               GLProgramState* program) = 0;
    // Line segments (count vertices, a multiple of 2), untextured, blended
    // as premultiplied colour.
    virtual void drawLines(const Vertex* vertices, size_t count, float width) = 0;
    // Clipping: a world-space rectangle; nested clips intersect.
    virtual void pushScissor(const Rect& worldRect) = 0;
    virtual void popScissor() = 0;

    // Around the drawing of one frame: the director calls beginFrame before
    // it visits the running scene and endFrame after.
    virtual void beginFrame() {}
    virtual void endFrame() {}
};

}  // namespace engine
