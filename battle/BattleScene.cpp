#include "battle/BattleScene.h"

#include <new>

engine::Scene* BattleScene::sceneWith(engine::Layer* layer) {
    if (!layer) return nullptr;
    engine::Scene* scene = engine::Scene::create();
    if (scene) scene->addChild(layer);
    return scene;
}

engine::Scene* BattleScene::createScene() { return sceneWith(create()); }

BattleScene* BattleScene::create() {
    auto* layer = new (std::nothrow) BattleScene;
    return engine::finishCreate(layer, layer && layer->init());
}
