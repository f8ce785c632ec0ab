#pragma once
// The menu's layer: the one scene between battles. While it runs,
// getInstance() returns it; at any other time null.
//
// The three counter hooks receive every change of gold, diamonds and
// stamina. They are never empty: while no menu runs each holds
// emptySetMoney, which does nothing, so the profile may call them at any
// time.

#include <functional>
#include <utility>

#include "engine/Layer.h"

// The hooks' idle value.
void emptySetMoney(int value);

// A callable taking the new value of a counter. It is never empty:
// assigning an empty callable puts emptySetMoney back.
class CounterHook {
public:
    template <class F>
    CounterHook& operator=(F&& callable) {
        std::function<void(int)> next(std::forward<F>(callable));
        _call = next ? std::move(next) : std::function<void(int)>(emptySetMoney);
        return *this;
    }
    void operator()(int value) const { _call(value); }

private:
    std::function<void(int)> _call = emptySetMoney;
};

namespace engine {
class Scene;
}

class MenuScene : public engine::Layer {
public:
    // A new scene holding a new menu layer; null when either cannot be
    // made. fromLogin is true when the login scene opens the menu.
    static engine::Scene* createScene(bool fromLogin);
    static MenuScene* create();
    static MenuScene* getInstance() { return _inst; }

    bool init() override;
    void onExit() override;

    // The home page, and the daily popup for a logged-in player. The pages
    // come with the menu's own page host; until then both do nothing.
    void backToMainPage();
    void popFirst();

    // Gold exchange panel (diamonds to gold), and the way to the shop.
    void popAddGold();
    void popAddDiamond();

    static CounterHook upDateGold;
    static CounterHook upDateDiamond;
    static CounterHook upDateAction;

protected:
    MenuScene() = default;
    // A layer dropped without leaving the stage does not stay the instance.
    ~MenuScene() override;

private:
    static void clearHooks();

    static MenuScene* _inst;
};
