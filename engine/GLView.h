#pragma once
// The window/view: frame size in pixels, the design resolution and its
// policy, and conversion of frame pixels (origin top left, as hosts report
// touches) into design coordinates (origin bottom left).
//
// ShowAll: scale = min(frameW / designW, frameH / designH); the design area
//   is letterboxed and centred; visible size = design size, origin (0, 0).
// FixedWidth: scale = frameW / designW; the design height becomes
//   ceil(frameH / scale); visible size = designW x that height, origin (0, 0).

#include <string>

#include "engine/Geometry.h"
#include "engine/Ref.h"

namespace engine {

enum class ResolutionPolicy { ShowAll, FixedWidth };

class GLView : public Ref {
public:
    // A view of the host's surface size (setDefaultFrameSize).
    static GLView* create(const std::string& title);
    static GLView* createWithFrameSize(const std::string& title, const Size& frameSize);

    const std::string& getTitle() const { return _title; }
    void setFrameSize(const Size& size);
    const Size& getFrameSize() const { return _frameSize; }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    const Size& getDesignResolutionSize() const { return _designSize; }
    ResolutionPolicy getResolutionPolicy() const { return _policy; }
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    // The frame-pixel rectangle the design area is drawn into.
    Rect getViewportRect() const { return _viewport; }
    // Frame pixels (origin top left) -> design coordinates.
    Vec2 frameToDesign(const Vec2& framePoint) const;

    // Surface attributes the application asked for.
    struct ContextAttributes {
        int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8;
    };
    static void setContextAttributes(const ContextAttributes& attrs);
    static ContextAttributes getContextAttributes();

    // The frame size create(title) gives: the surface the host has made
    // (a desktop window's drawable), 640 x 1136 until a host sets one. A
    // size that is not positive restores that default.
    static void setDefaultFrameSize(const Size& size);
    static Size getDefaultFrameSize();

private:
    GLView() = default;
    void updateScale();

    std::string _title;
    Size _frameSize{640.f, 1136.f};
    Size _designSize{640.f, 1136.f};
    ResolutionPolicy _policy = ResolutionPolicy::ShowAll;
    float _scaleX = 1.f, _scaleY = 1.f;
    Rect _viewport{0.f, 0.f, 640.f, 1136.f};
};

}  // namespace engine
