/*
 * Records shapes as plain data and turns them into vertices only when the node is drawn. Each draw
 * call appends one Shape through addShape; tessellate walks the list in insertion order, sending
 * fills to a triangle list and outlines to a line list, and draw hands both to the renderer.
 * Shapes stay until clear, so they are tessellated again on each draw with the transform and
 * opacity of that moment. Triangles are submitted before lines, whatever order the shapes were
 * added in.
 */
#include "engine/DrawNode.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"

namespace engine {
namespace {

const char* const kTag = "draw node";
// A dot's rim has 24 points, which fan turns into 22 triangles, or 66 vertices.
constexpr unsigned kDotSegments = 24;

// Clamping keeps the conversion within a byte, and adding 0.5 rounds to nearest: 0.5 gives 127.5,
// then 128.
uint8_t toByte(float f) { return uint8_t(std::clamp(f, 0.f, 1.f) * 255.f + 0.5f); }

// Colours go out premultiplied, with the node's displayed opacity.
struct VertexMaker {
    // Held by reference, so a maker must not outlive the matrix it was built from.
    const Mat4& transform;
    float opacity;
    Vertex operator()(const Vec2& p, const Color4F& c) const {
        Vertex v;
        Vec3 w = transform.transformPoint(Vec3(p.x, p.y, 0.f));
        v.x = w.x;
        v.y = w.y;
        v.z = w.z;
        // The node's opacity enters through alpha, so the colour channels fade in step with it:
        // red 1 with alpha 0.5 at opacity 0.5 gives r = a = 0.25, stored as 64.
        float a = c.a * opacity;
        v.r = toByte(c.r * a);
        v.g = toByte(c.g * a);
        v.b = toByte(c.b * a);
        v.a = toByte(a);
        return v;
    }
};

// Splits a ring of n points into n - 2 triangles sharing point 0, which fills the shape correctly
// only when it is convex. Four points give (0,1,2) and (0,2,3). Writing i + 1 < size, not i < size
// - 1, avoids unsigned underflow on an empty ring.
void fan(const VertexMaker& make, const std::vector<Vec2>& ring, const Color4F& c, std::vector<Vertex>& out) {
    for (size_t i = 1; i + 1 < ring.size(); ++i) {
        out.push_back(make(ring[0], c));
        out.push_back(make(ring[i], c));
        out.push_back(make(ring[i + 1], c));
    }
}

// Emits each edge as its own pair of vertices; the modulo joins the last point to the first, so
// callers pass the ring without repeating its start.
void loop(const VertexMaker& make, const std::vector<Vec2>& ring, const Color4F& c, std::vector<Vertex>& out) {
    for (size_t i = 0; i < ring.size(); ++i) {
        out.push_back(make(ring[i], c));
        out.push_back(make(ring[(i + 1) % ring.size()], c));
    }
}

// Leaves out the closing point. With 4 segments and angle 0 the points lie at 0, 90, 180 and 270
// degrees.
std::vector<Vec2> circlePoints(const Vec2& centre, float radius, float angle, unsigned segments) {
    std::vector<Vec2> ring;
    ring.reserve(segments);
    for (unsigned i = 0; i < segments; ++i) {
        float a = angle + 2.f * 3.14159265f * float(i) / float(segments);
        ring.emplace_back(centre.x + radius * std::cos(a), centre.y + radius * std::sin(a));
    }
    return ring;
}

// Goes round the outline corner by corner, so fan gets two triangles that do not overlap and loop
// gets the four sides.
std::vector<Vec2> boxPoints(const Vec2& a, const Vec2& b) { return {a, Vec2(b.x, a.y), b, Vec2(a.x, b.y)}; }

// Appends a shape of the given kind; the caller fills in what else it has.
DrawNode::Shape& addShape(std::vector<DrawNode::Shape>& shapes, DrawNode::Shape::Kind kind, std::vector<Vec2> points,
                          const Color4F& color) {
    // The reference points into the vector and holds only until the next shape is added, so
    // callers fill it in at once.
    DrawNode::Shape& s = shapes.emplace_back();
    s.kind = kind;
    s.points = std::move(points);
    s.color = color;
    return s;
}

}  // namespace

DrawNode* DrawNode::create() {
    auto* node = new (std::nothrow) DrawNode;
    return finishCreate(node, node && node->init());
}

void DrawNode::drawDot(const Vec2& position, float radius, const Color4F& color) {
    addShape(_shapes, Shape::Kind::Dot, {position}, color).radius = radius;
}

void DrawNode::drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color) {
    addShape(_shapes, Shape::Kind::Segment, {from, to}, color).radius = radius;
}

void DrawNode::drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    addShape(_shapes, Shape::Kind::Rect, {origin, destination}, color);
}

void DrawNode::drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    addShape(_shapes, Shape::Kind::SolidRect, {origin, destination}, color);
}

void DrawNode::drawPolygon(const Vec2* vertices, int count, const Color4F& fillColor, float borderWidth,
                           const Color4F& borderColor) {
    if (!vertices || count < 3) {
        logError(kTag, "drawPolygon: needs at least 3 vertices");
        return;
    }
    // The vertices are copied, so the caller's array is not needed after the call.
    Shape& s = addShape(_shapes, Shape::Kind::Polygon, std::vector<Vec2>(vertices, vertices + count), fillColor);
    s.borderWidth = borderWidth;
    s.borderColor = borderColor;
}

void DrawNode::drawLine(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    addShape(_shapes, Shape::Kind::Line, {origin, destination}, color);
}

void DrawNode::drawCircle(const Vec2& center, float radius, float angle, unsigned segments, bool drawLineToCenter,
                          const Color4F& color) {
    if (segments < 3) {
        logError(kTag, "drawCircle: needs at least 3 segments");
        return;
    }
    Shape& s = addShape(_shapes, Shape::Kind::Circle, {center}, color);
    s.radius = radius;
    s.angle = angle;
    s.segments = segments;
    s.lineToCenter = drawLineToCenter;
}

void DrawNode::clear() { _shapes.clear(); }

// Appends to both lists without clearing them, so a caller that reuses its vectors must empty them
// first.
void DrawNode::tessellate(const Mat4& transform, std::vector<Vertex>& triangles, std::vector<Vertex>& lines) const {
    VertexMaker make{transform, _displayedOpacity / 255.f};
    for (const Shape& s : _shapes) {
        switch (s.kind) {
            case Shape::Kind::Dot:
                fan(make, circlePoints(s.points[0], s.radius, 0.f, kDotSegments), s.color, triangles);
                break;
            case Shape::Kind::Segment: {
                // The segment becomes a rectangle reaching radius to either side of its axis: from
                // (0,0) to (10,0) with radius 2, side is (0,2) and the corners are (0,-2),
                // (10,-2), (10,2), (0,2).
                Vec2 dir = (s.points[1] - s.points[0]).getNormalized();
                Vec2 side = Vec2(-dir.y, dir.x) * s.radius;
                fan(make, {s.points[0] - side, s.points[1] - side, s.points[1] + side, s.points[0] + side}, s.color,
                    triangles);
                break;
            }
            case Shape::Kind::Rect: loop(make, boxPoints(s.points[0], s.points[1]), s.color, lines); break;
            case Shape::Kind::SolidRect: fan(make, boxPoints(s.points[0], s.points[1]), s.color, triangles); break;
            case Shape::Kind::Polygon:
                fan(make, s.points, s.color, triangles);
                if (s.borderWidth > 0.f) loop(make, s.points, s.borderColor, lines);
                break;
            case Shape::Kind::Line:
                lines.push_back(make(s.points[0], s.color));
                lines.push_back(make(s.points[1], s.color));
                break;
            case Shape::Kind::Circle: {
                std::vector<Vec2> ring = circlePoints(s.points[0], s.radius, s.angle, s.segments);
                loop(make, ring, s.color, lines);
                if (s.lineToCenter) {
                    lines.push_back(make(s.points[0], s.color));
                    // ring[0] lies at the start angle, so this radius shows how far the circle is
                    // turned.
                    lines.push_back(make(ring[0], s.color));
                }
                break;
            }
        }
    }
}

void DrawNode::draw(Renderer* renderer, const Mat4& transform) {
    if (!renderer || _shapes.empty()) return;
    std::vector<Vertex> triangles, lines;
    tessellate(transform, triangles, lines);
    if (!triangles.empty()) renderer->drawTriangles(nullptr, triangles.data(), triangles.size(), _blend, nullptr);
    if (!lines.empty()) renderer->drawLines(lines.data(), lines.size(), _lineWidth);
}

}  // namespace engine
