#pragma once
// Keeps a list of simple shapes in its own space and draws them: filled
// shapes as triangles, outlines as lines. The list can be read back.

#include <vector>

#include "engine/Node.h"
#include "engine/Renderer.h"

namespace engine {

class DrawNode : public Node {
public:
    struct Shape {
        enum class Kind { Dot, Segment, Rect, SolidRect, Polygon, Line, Circle };
        Kind kind = Kind::Dot;
        std::vector<Vec2> points;  // Dot/Circle: centre; Segment/Line/Rect/SolidRect: two corners; Polygon: all
        float radius = 0.f;        // Dot, Segment (half width), Circle
        Color4F color;             // the fill, or the line colour
        float borderWidth = 0.f;   // Polygon
        Color4F borderColor;       // Polygon
        float angle = 0.f;         // Circle, radians
        unsigned segments = 0;     // Circle
        bool lineToCenter = false; // Circle
    };

    static DrawNode* create();

    void drawDot(const Vec2& position, float radius, const Color4F& color);
    void drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color);
    void drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    void drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    // A convex polygon (fan-filled), with a border when borderWidth > 0.
    void drawPolygon(const Vec2* vertices, int count, const Color4F& fillColor, float borderWidth,
                     const Color4F& borderColor);
    void drawLine(const Vec2& origin, const Vec2& destination, const Color4F& color);
    void drawCircle(const Vec2& center, float radius, float angle, unsigned segments, bool drawLineToCenter,
                    const Color4F& color);
    void clear();

    const std::vector<Shape>& getShapes() const { return _shapes; }
    void setBlendFunc(const BlendFunc& blend) { _blend = blend; }
    const BlendFunc& getBlendFunc() const { return _blend; }
    void setLineWidth(float width) { _lineWidth = width; }
    float getLineWidth() const { return _lineWidth; }

    // What draw() hands to the renderer, in world coordinates.
    void tessellate(const Mat4& transform, std::vector<Vertex>& triangles, std::vector<Vertex>& lines) const;
    void draw(Renderer* renderer, const Mat4& transform) override;

protected:
    DrawNode() = default;
    std::vector<Shape> _shapes;
    BlendFunc _blend = BlendFunc::ALPHA_PREMULTIPLIED;
    float _lineWidth = 1.f;
};

}  // namespace engine
