#include "battle/EndlessScene.h"

#include <new>

engine::Scene* EndlessScene::createScene() {
    return sceneWith([]() -> engine::Layer* { return create(); });
}

EndlessScene* EndlessScene::create() {
    auto* layer = new (std::nothrow) EndlessScene;
    return engine::finishCreate(layer, layer && layer->init());
}
