#include "battle/FarmScene.h"

#include <new>

engine::Scene* FarmScene::createScene() { return sceneWith(create()); }

FarmScene* FarmScene::create() {
    auto* layer = new (std::nothrow) FarmScene;
    return engine::finishCreate(layer, layer && layer->init());
}
