#include "battle/FarmScene.h"

#include <new>

engine::Scene* FarmScene::createScene() {
    return sceneWith([]() -> engine::Layer* { return create(); });
}

FarmScene* FarmScene::create() {
    auto* layer = new (std::nothrow) FarmScene;
    return engine::finishCreate(layer, layer && layer->init());
}
