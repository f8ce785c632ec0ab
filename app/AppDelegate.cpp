/*
 * Creates the delegate, sets the engine up at launch and stops or restarts the frame loop around a
 * pause. The host's callbacks find the delegate through g_current, which the constructor sets and
 * the destructor clears, while delegateOwner holds the object itself. launch depends on its order:
 * screens and file cleanup come first, then the view and its design size, then the engine
 * defaults, and last the first scene.
 */
#include "app/AppDelegate.h"

#include <memory>

#include "app/AppProfileScreens.h"
#include "data/DataController.h"
#include "engine/Director.h"
#include "engine/GLView.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Texture2D.h"
#include "login/HealthTipScene.h"
#include "profile/UserInfo.h"

namespace {

constexpr float kDesignWidth = 640.f;
constexpr float kDesignHeight = 1136.f;
constexpr double kLowerRatio = 1.499;
constexpr double kUpperRatio = 1.775;
constexpr float kFrameInterval = 1.0f / 60.0f;

// Does not own the delegate; it only points at the one constructed last.
AppDelegate* g_current = nullptr;

// Deletes the delegate it holds at process exit.
std::unique_ptr<AppDelegate>& delegateOwner() {
    static std::unique_ptr<AppDelegate> owner;
    return owner;
}

engine::ResolutionPolicy policyForFrame(const engine::Size& frame) {
    // The ratio is computed in single precision and compared widened, so
    // 1136 x 640 (1.7749999...) still counts as fixed width.
    const float ratio = frame.height / frame.width;
    const double wide = ratio;
    // Height over width: 2048 x 1536 (1.333) and 2400 x 1080 (2.222) are shown whole, while 960 x
    // 640 (1.5) gets fixed width. A 0 x 0 frame gives NaN, which fails both comparisons and so
    // also ends in fixed width.
    if (wide < kLowerRatio || wide > kUpperRatio) return engine::ResolutionPolicy::ShowAll;
    return engine::ResolutionPolicy::FixedWidth;
}

}  // namespace

AppDelegate::AppDelegate() { g_current = this; }

AppDelegate::~AppDelegate() {
    // During a replacement the new delegate has already registered itself when the old one is
    // deleted, so the old one must not clear a pointer that is no longer its own.
    if (g_current == this) g_current = nullptr;
}

AppDelegate* AppDelegate::current() { return g_current; }

void AppDelegate::setSurfaceAttributes() {
    engine::GLView::ContextAttributes attrs;
    attrs.red = 8;
    attrs.green = 8;
    attrs.blue = 8;
    attrs.alpha = 8;
    attrs.depth = 24;
    attrs.stencil = 8;
    engine::GLView::setContextAttributes(attrs);
}

bool AppDelegate::launch() {
    // The profile reaches the screens through what is installed here.
    AppProfileScreens::install();
    // What a killed write left behind goes before anything reads the
    // writable directory (the title text below is the first read).
    DataController::removeLeftoverTemporaries();
    engine::Director* director = engine::Director::getInstance();
    engine::GLView* view = director->getOpenGLView();
    if (!view) {
        view = engine::GLView::create(DataController::readStrFromId("Game_Title"));
        director->setOpenGLView(view);
    }
    if (view) {
        // The policy is chosen once, from the frame size at launch.
        view->setDesignResolutionSize(kDesignWidth, kDesignHeight, policyForFrame(view->getFrameSize()));
    } else {
        engine::logError("main", "no view: the design resolution is not set");
    }
    // The image and texture defaults are set before the first scene is created, so whatever that
    // scene loads finds them in place.
    engine::Image::setPVRImagesHavePremultipliedAlpha(true);
    engine::Texture2D::setDefaultAlphaPixelFormat(engine::PixelFormat::RGBA4444);
    director->setAnimationInterval(kFrameInterval);
    engine::Scene* scene = HealthTipScene::createScene();
    UserInfo::getInstance();
    // Comes after the scene is made, so a hook set during its creation is dropped as well.
    UserInfo::clearGameResumeCallBack();
    if (scene) {
        director->runWithScene(scene);
    } else {
        engine::logError("main", "the first scene could not be made");
    }
    // A missing view or scene is only logged; the host still sees a successful launch.
    return true;
}

void AppDelegate::enterBackground() { engine::Director::getInstance()->stopAnimation(); }

void AppDelegate::enterForeground() {
    engine::Director::getInstance()->startAnimation();
    UserInfo::getInstance();
    UserInfo::doResumeCall();
}

extern "C" __attribute__((visibility("default"))) void holdlineHostEntry(void*) {
    engine::log("main", "host entry: making the application delegate");
    // The constructor makes the new delegate current before the old one goes, so current() does
    // not turn null in between.
    std::unique_ptr<AppDelegate> next(new AppDelegate());
    delegateOwner() = std::move(next);  // deletes the previous delegate
}

host::HostApplication desktopHostApplication() {
    host::HostApplication app;
    app.hostEntry = [] { holdlineHostEntry(nullptr); };
    app.surfaceAttributes = [] {
        // Each callback looks the delegate up when it is called, so it follows a replacement and
        // does nothing before the host entry has run.
        if (AppDelegate* d = AppDelegate::current()) d->setSurfaceAttributes();
    };
    app.launch = [] {
        AppDelegate* d = AppDelegate::current();
        // Having no delegate is the one case in which the host is told that the launch failed.
        return d && d->launch();
    };
    app.enterBackground = [] {
        if (AppDelegate* d = AppDelegate::current()) d->enterBackground();
    };
    app.enterForeground = [] {
        if (AppDelegate* d = AppDelegate::current()) d->enterForeground();
    };
    return app;
}
