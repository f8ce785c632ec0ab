/*
 * Keeps the scale and viewport that map a design area onto a frame of pixels. The setters and the
 * factory refuse a size that is not positive and finite, then run updateScale(), which derives
 * both values from the frame size, the design size and the policy; frameToDesign() later reads
 * them. The default frame size and the context attributes are shared by the whole process and
 * belong to no single view.
 */
#include "engine/GLView.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"

namespace engine {
namespace {

const char* const kTag = "view";
GLView::ContextAttributes g_contextAttributes;
const Size kDefaultFrameSize(640.f, 1136.f);
Size g_defaultFrameSize = kDefaultFrameSize;

bool positive(const Size& s) {
    return s.width > 0.f && s.height > 0.f && std::isfinite(s.width) && std::isfinite(s.height);
}

}  // namespace

GLView* GLView::create(const std::string& title) { return createWithFrameSize(title, g_defaultFrameSize); }

GLView* GLView::createWithFrameSize(const std::string& title, const Size& frameSize) {
    if (!positive(frameSize)) {
        logError(kTag, "createWithFrameSize: the frame size must be positive");
        return nullptr;
    }
    auto* view = new GLView();
    view->_title = title;
    view->_frameSize = frameSize;
    view->updateScale();
    view->autorelease();
    return view;
}

void GLView::setFrameSize(const Size& size) {
    if (!positive(size)) {
        logError(kTag, "setFrameSize: the frame size must be positive");
        return;
    }
    _frameSize = size;
    updateScale();
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    if (!positive(Size(width, height))) {
        logError(kTag, "setDesignResolutionSize: the design size must be positive");
        return;
    }
    _designSize = Size(width, height);
    _policy = policy;
    updateScale();
}

void GLView::updateScale() {
    float sx = _frameSize.width / _designSize.width;
    float sy = _frameSize.height / _designSize.height;
    if (_policy == ResolutionPolicy::ShowAll) {
        _scaleX = _scaleY = std::min(sx, sy);
    } else {
        // The width fills the frame; the design grows (or shrinks) in height
        // to the frame's shape.
        _scaleX = _scaleY = sx;
        // Rounding up can make the viewport slightly taller than the frame: 750 x 1334 with design
        // width 640 scales by 1.171875, so 1138.35 becomes 1139 and the viewport starts about 0.4
        // pixels below the frame.
        _designSize.height = std::ceil(_frameSize.height / sx);
    }
    float w = _designSize.width * _scaleX;
    float h = _designSize.height * _scaleY;
    _viewport = Rect((_frameSize.width - w) * 0.5f, (_frameSize.height - h) * 0.5f, w, h);
}

Size GLView::getVisibleSize() const { return _designSize; }

Vec2 GLView::getVisibleOrigin() const { return Vec2::ZERO; }

Vec2 GLView::frameToDesign(const Vec2& framePoint) const {
    // The viewport's origin counts from the bottom left; a centred viewport
    // has the same margin at the top.
    float fromBottom = _frameSize.height - framePoint.y;
    // With a 640 x 1136 design shown whole in 800 x 1136, the scale is 1 and the viewport starts
    // at x = 80, so frame point (80, 0) gives (0, 1136). Points in the margins are not clamped.
    return Vec2((framePoint.x - _viewport.origin.x) / _scaleX, (fromBottom - _viewport.origin.y) / _scaleY);
}

void GLView::setContextAttributes(const ContextAttributes& attrs) { g_contextAttributes = attrs; }

GLView::ContextAttributes GLView::getContextAttributes() { return g_contextAttributes; }

void GLView::setDefaultFrameSize(const Size& size) { g_defaultFrameSize = positive(size) ? size : kDefaultFrameSize; }

Size GLView::getDefaultFrameSize() { return g_defaultFrameSize; }

}  // namespace engine
