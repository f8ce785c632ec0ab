// The menu's instance and counter hooks, which the profile calls whether or
// not a menu runs.

#include <functional>
#include <vector>

#include "engine/Scene.h"
#include "menu/MenuScene.h"
#include "support/EngineFixture.h"

namespace {

class MenuHooks : public holdline_test::EngineFixture {};

TEST_F(MenuHooks, WithoutAMenuTheHooksAreCallableAndThereIsNoInstance) {
    EXPECT_EQ(MenuScene::getInstance(), nullptr);
    for (CounterHook* hook : {&MenuScene::upDateGold, &MenuScene::upDateDiamond, &MenuScene::upDateAction}) {
        (*hook)(-1);
        *hook = nullptr;  // an empty callable does not make the hook empty
        (*hook)(-1);
        *hook = std::function<void(int)>();
        (*hook)(-1);
    }
}

TEST_F(MenuHooks, ARunningMenuIsTheInstanceUntilItLeavesTheStage) {
    MenuScene* menu = MenuScene::create();
    ASSERT_NE(menu, nullptr);
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(menu);
    director()->runWithScene(scene);
    step(1);
    EXPECT_EQ(MenuScene::getInstance(), menu);

    std::vector<int> shown;
    MenuScene::upDateGold = [&](int gold) { shown.push_back(gold); };
    MenuScene::upDateGold(5);
    director()->replaceScene(engine::Scene::create());
    step(2);
    EXPECT_EQ(MenuScene::getInstance(), nullptr);
    MenuScene::upDateGold(6);
    EXPECT_EQ(shown, std::vector<int>{5}) << "leaving the stage puts the idle hooks back";
}

TEST_F(MenuHooks, AMenuDroppedWithoutRunningIsNoInstance) {
    {
        engine::RefPtr<MenuScene> menu(MenuScene::create());
        step(1);  // the release pool lets go; the holder keeps it
        EXPECT_EQ(MenuScene::getInstance(), menu.get());
    }
    EXPECT_EQ(MenuScene::getInstance(), nullptr);
}

}  // namespace
