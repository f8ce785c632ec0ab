#include "login/LoginScene.h"

#include <new>
#include <string>

#include "engine/AnimationCache.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"

LoginScene* LoginScene::last_login_scene = nullptr;

engine::Scene* LoginScene::createScene(bool autoLogin) {
    engine::Scene* scene = engine::Scene::create();
    if (!scene) return nullptr;
    if (LoginScene* layer = create()) {
        layer->_auto_login = autoLogin;
        scene->addChild(layer);
    }
    return scene;
}

bool LoginScene::enterWithFreshCaches(bool autoLogin) {
    engine::AnimationCache::destroyInstance();
    engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
    engine::TextureCache::getInstance()->removeUnusedTextures();
    return fadeInto(createScene(autoLogin), "login");
}

bool LoginScene::fadeInto(engine::Scene* next, const char* what) {
    engine::Scene* fade = next ? engine::TransitionFade::create(kFadeIn, next) : nullptr;
    if (!fade) {
        engine::logError("login", std::string("the ") + what + " scene could not be made");
        return false;
    }
    engine::Director::getInstance()->replaceScene(fade);
    return true;
}

LoginScene* LoginScene::create() {
    auto* layer = new (std::nothrow) LoginScene;
    return engine::finishCreate(layer, layer && layer->init());
}

LoginScene::~LoginScene() {
    // A layer that never entered the stage may still be the recorded one.
    if (last_login_scene == this) last_login_scene = nullptr;
}

bool LoginScene::init() {
    if (!engine::Layer::init()) return false;
    last_login_scene = this;
    _auto_login = false;
    return true;
}

void LoginScene::onExit() {
    removeAllChildrenWithCleanup(true);
    if (last_login_scene == this) last_login_scene = nullptr;
    engine::Layer::onExit();
}
