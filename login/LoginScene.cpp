#include "login/LoginScene.h"

#include <new>

#include "engine/Scene.h"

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
