#pragma once
// The screen of the drawing benchmarks: a fresh director showing a
// 640 x 1136 frame, the design at that size, and a renderer for it.

#include <memory>

#include "engine/Director.h"
#include "engine/GLRenderer.h"
#include "engine/GLView.h"

// Null where there is no OpenGL ES context.
inline std::unique_ptr<engine::GLRenderer> openHeadlessScreen() {
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    engine::GLView* view = engine::GLView::createWithFrameSize("bench", engine::Size(640, 1136));
    view->setDesignResolutionSize(640, 1136, engine::ResolutionPolicy::ShowAll);
    director->setOpenGLView(view);
    return engine::GLRenderer::create();
}
