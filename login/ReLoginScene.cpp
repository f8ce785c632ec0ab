/*
 * Schedules a single callback on an empty layer and, when it fires, hands the stored flag to
 * LoginScene.
 */
#include "login/ReLoginScene.h"

#include <new>

#include "login/LoginScene.h"

engine::Scene* ReLoginScene::createScene(bool autoLogin) {
    ReLoginScene* layer = create();
    engine::Scene* scene = layer ? engine::Scene::create() : nullptr;
    if (!scene) return nullptr;
    // init() has already run, but the flag is first read in delayLoginStep(), so setting it here
    // is in time.
    layer->_auto_login = autoLogin;
    scene->addChild(layer);
    return scene;
}

ReLoginScene* ReLoginScene::create() {
    auto* layer = new (std::nothrow) ReLoginScene;
    return engine::finishCreate(layer, layer && layer->init());
}

bool ReLoginScene::init() {
    if (!engine::Layer::init()) return false;
    scheduleOnce(schedule_selector(ReLoginScene::delayLoginStep), kWait);
    return true;
}

void ReLoginScene::delayLoginStep(float) {
    removeAllChildrenWithCleanup(true);
    LoginScene::enterWithFreshCaches(_auto_login);
}
