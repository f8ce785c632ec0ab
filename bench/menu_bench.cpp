// Menu pages on the built sample package, in stepped time without a
// renderer (the logic of a frame: touches, scheduler, actions), on a first
// start's offline profile:
//   BM_RolePageBuild  the barracks opened from the home page and its list
//                     filled one row a tick. Counters: tick_ms, the median
//                     frame that built a row (the builder's tick and the
//                     rest of that frame); median_ms and p95_ms, the frames
//                     once the list stands (rows in place, bars run);
//                     home_ms, the median frame of the same menu with its
//                     home page standing, before the barracks opens (what
//                     the menu costs without the list); rows.
//   BM_WeaponPageFrame the shop's weapons tab with a price cut running on
//                     the centred family (its countdown rewritten every
//                     frame) while the carousel coasts after a quick drag.
//                     Counters: median_ms and p95_ms of those frames.
//   BM_EndlessLobbyFrame the endless lobby (easy) once its exchange list is
//                     built, the rows' slides over, the portrait's blink
//                     chain, the gear and the looping art running.
//                     Counters: median_ms and p95_ms; rows.
//   BM_ShopItemsFrame  the shop's item-pack tab with every pack's cell
//                     built, each cell's shine sweeping and the type
//                     buttons' red points polled, while the list coasts
//                     after a quick drag. Counters: median_ms and p95_ms of
//                     those frames.
//
// The package is found as bench/PackageWorld.h says.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "barracks/MenuRolePage.h"
#include "barracks/MenuRolePageCell.h"
#include "barracks/MenuShopPage.h"
#include "barracks/MenuShopPageItem.h"
#include "barracks/MenuWeaponPage.h"
#include "data/DataController.h"
#include "bench/FrameTimes.h"
#include "bench/PackageWorld.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "menu/MenuEndlessPage.h"
#include "menu/MenuScene.h"
#include "profile/UserInfo.h"
#include "ui/ScrollHolder.h"
#include "ui/SwitchHolderX.h"

namespace {

using Clock = std::chrono::steady_clock;
using engine::Director;

constexpr float kFrame = 1.f / 60;
constexpr int kStandingFrames = 120;

// The package with a first start's profile.
class MenuWorld {
public:
    MenuWorld() : _world("UI/Menu_Role_Page.plist", "menu_bench", engine::Clock::Mode::Stepped) {
        if (!_world.error().empty()) return;
        UserInfo::preloaStatic();
        UserInfo::getInstance()->preloadData();
    }
    const std::string& error() const { return _world.error(); }

    static void frame() { Director::getInstance()->mainLoop(kFrame); }
    // A menu scene run, and the page that `factory` makes opened in it;
    // null when the menu or the page does not come.
    template <class Page>
    static Page* openPage(const PageFactory& factory) {
        Director::getInstance()->runWithScene(MenuScene::createScene(false));
        frame();
        MenuScene* menu = MenuScene::getInstance();
        if (!menu) return nullptr;
        menu->replacePage(factory);
        Page* page = nullptr;
        for (int i = 0; i < 120 && !page; ++i) {
            frame();
            page = dynamic_cast<Page*>(menu->_current_page);
        }
        return page;
    }
    static double timedFrame() {
        const auto start = Clock::now();
        frame();
        return msSince(start);
    }

private:
    PackageWorld _world;
};

size_t rowsOf(const MenuRolePage* page) {
    return page && page->_role_list ? page->_role_list->getContentNode()->getChildrenCount() : 0;
}

void BM_RolePageBuild(benchmark::State& state) {
    MenuWorld world;
    if (!world.error().empty()) return state.SkipWithError(world.error().c_str());
    std::vector<double> ticks, standing, home;
    size_t rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Director::getInstance()->runWithScene(MenuScene::createScene(false));
        MenuWorld::frame();
        MenuScene* menu = MenuScene::getInstance();
        if (!menu) return state.SkipWithError("no menu scene");
        for (int i = 0; i < 60; ++i) MenuWorld::frame();
        for (int i = 0; i < kStandingFrames; ++i) home.push_back(MenuWorld::timedFrame());
        state.ResumeTiming();

        menu->replacePage([] { return MenuRolePage::createPage(); });
        MenuRolePage* page = nullptr;
        for (int i = 0; i < 120 && !page; ++i) {
            MenuWorld::frame();
            page = dynamic_cast<MenuRolePage*>(menu->_current_page);
        }
        if (!page) return state.SkipWithError("the role page did not come");
        const auto building = [page] { return page->isScheduled(schedule_selector(MenuRolePage::initRole)); };
        for (int i = 0; i < 600 && building(); ++i) {
            const size_t before = rowsOf(page);
            const double ms = MenuWorld::timedFrame();
            if (rowsOf(page) > before) ticks.push_back(ms);
        }
        rows = rowsOf(page);
        for (int i = 0; i < 60; ++i) MenuWorld::frame();  // the slides and bars end
        for (int i = 0; i < kStandingFrames; ++i) standing.push_back(MenuWorld::timedFrame());

        state.PauseTiming();
        Director::getInstance()->replaceScene(engine::Scene::create());
        MenuWorld::frame();
        MenuWorld::frame();
        state.ResumeTiming();
    }
    if (rows == 0) return state.SkipWithError("the list stayed empty");
    std::sort(ticks.begin(), ticks.end());
    state.counters["tick_ms"] = ticks.empty() ? 0.0 : ticks[ticks.size() / 2];
    reportFrameTimes(state, standing, 95);
    std::sort(home.begin(), home.end());
    state.counters["home_ms"] = home[home.size() / 2];
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_RolePageBuild)->Unit(benchmark::kMillisecond);

constexpr int kCoastFrames = 60;

// Frames after quick drags. Per iteration, untimed: `before`, then the
// finger goes down at `start`, moves four times by `step` (its sign flips
// from one iteration to the next) and lifts where it is. Then kCoastFrames
// frames are timed, those in which `moving` holds are counted, and 120
// untimed frames let the content come to rest. Returns the timed frames.
std::vector<double> coastAfterDrags(benchmark::State& state, const engine::Vec2& start, const engine::Vec2& step,
                                    const std::function<bool()>& moving, size_t& movingFrames,
                                    const std::function<void()>& before = [] {}) {
    Director* director = Director::getInstance();
    std::vector<double> timed;
    float direction = 1.f;
    for (auto _ : state) {
        state.PauseTiming();
        before();
        director->queueDesignTouch(Director::TouchPhase::Began, 0, start);
        MenuWorld::frame();
        for (int i = 1; i <= 4; ++i) {
            director->queueDesignTouch(Director::TouchPhase::Moved, 0,
                                       start + step * (direction * static_cast<float>(i)));
            MenuWorld::frame();
        }
        director->queueDesignTouch(Director::TouchPhase::Ended, 0, start + step * (direction * 4.f));
        state.ResumeTiming();
        for (int i = 0; i < kCoastFrames; ++i) {
            if (moving()) ++movingFrames;
            timed.push_back(MenuWorld::timedFrame());
        }
        state.PauseTiming();
        for (int i = 0; i < 120; ++i) MenuWorld::frame();  // comes to rest
        direction = -direction;
        state.ResumeTiming();
    }
    return timed;
}

void BM_WeaponPageFrame(benchmark::State& state) {
    MenuWorld world;
    if (!world.error().empty()) return state.SkipWithError(world.error().c_str());
    UserInfo* profile = UserInfo::getInstance();
    // 102, owned and not yet bought, on sale: it leads the list and its
    // panel counts down.
    profile->_weapons.erase(102);
    profile->_weapons.emplace(102, WeaponInfoData(102, 10200, DataController::GetCurrentS() + 7200));
    MenuShopPage* shop = MenuWorld::openPage<MenuShopPage>([] { return MenuShopPage::createPage(0); });
    if (!shop || !shop->_weapon_page) return state.SkipWithError("the shop page did not come");
    MenuWeaponPage* page = shop->_weapon_page;
    for (int i = 0; i < 90; ++i) MenuWorld::frame();  // the slots load
    if (!page->isScheduled(schedule_selector(MenuWeaponPage::offtime)))
        return state.SkipWithError("no price cut counting down");

    size_t coastingFrames = 0;
    std::vector<double> coasting = coastAfterDrags(state, engine::Vec2(320.f, 781.f), engine::Vec2(-25.f, 0.f),
                                                   [page] { return page->_carousel->isReleasing(); }, coastingFrames);
    if (coastingFrames * 2 < coasting.size()) return state.SkipWithError("the carousel did not coast");
    reportFrameTimes(state, coasting, 95);
    Director::getInstance()->replaceScene(engine::Scene::create());
    MenuWorld::frame();
    MenuWorld::frame();
}
BENCHMARK(BM_WeaponPageFrame)->Unit(benchmark::kMillisecond);

void BM_EndlessLobbyFrame(benchmark::State& state) {
    MenuWorld world;
    if (!world.error().empty()) return state.SkipWithError(world.error().c_str());
    MenuEndlessPage* lobby = MenuWorld::openPage<MenuEndlessPage>([] { return MenuEndlessPage::createPage(1); });
    if (!lobby) return state.SkipWithError("the endless lobby did not come");
    for (int i = 0; i < 600 && lobby->isScheduled(schedule_selector(MenuEndlessPage::initButton)); ++i)
        MenuWorld::frame();
    for (int i = 0; i < 60; ++i) MenuWorld::frame();  // the rows slide in
    const size_t rows = lobby->_exchange_list->getContentNode()->getChildrenCount();
    if (rows == 0) return state.SkipWithError("the exchange list stayed empty");

    std::vector<double> frames;
    for (auto _ : state) {
        for (int i = 0; i < kStandingFrames; ++i) frames.push_back(MenuWorld::timedFrame());
    }
    reportFrameTimes(state, frames, 95);
    state.counters["rows"] = static_cast<double>(rows);
    Director::getInstance()->replaceScene(engine::Scene::create());
    MenuWorld::frame();
    MenuWorld::frame();
}
BENCHMARK(BM_EndlessLobbyFrame)->Unit(benchmark::kMillisecond);

void BM_ShopItemsFrame(benchmark::State& state) {
    MenuWorld world;
    if (!world.error().empty()) return state.SkipWithError(world.error().c_str());
    MenuShopPage* shop = MenuWorld::openPage<MenuShopPage>([] { return MenuShopPage::createPage(2); });
    if (!shop || !shop->_item_list) return state.SkipWithError("the shop page did not come");
    for (int i = 0; i < 60; ++i) MenuWorld::frame();  // built, slid in
    std::vector<MenuShopPageItem*> cells;
    for (engine::Node* child : shop->_item_list->getContentNode()->getChildren())
        if (auto* cell = dynamic_cast<MenuShopPageItem*>(child)) cells.push_back(cell);
    if (cells.empty()) return state.SkipWithError("no item-pack cells");

    // Slow enough to coast out inside the list's short range, up and then
    // back down; every shine sweeping while the frames are measured.
    size_t coastingFrames = 0;
    std::vector<double> coasting = coastAfterDrags(
        state, engine::Vec2(320.f, 600.f), engine::Vec2(0.f, 6.f),
        [shop] { return shop->_item_list->isCoasting(); }, coastingFrames,
        [&cells] {
            for (MenuShopPageItem* cell : cells) cell->flashOnce(0.f);
        });
    if (coastingFrames * 2 < coasting.size()) return state.SkipWithError("the list did not coast");
    reportFrameTimes(state, coasting, 95);
    Director::getInstance()->replaceScene(engine::Scene::create());
    MenuWorld::frame();
    MenuWorld::frame();
}
BENCHMARK(BM_ShopItemsFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
