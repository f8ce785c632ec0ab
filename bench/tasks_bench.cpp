// The event page on the built sample package, in stepped time without a
// renderer (the logic of a frame: touches, scheduler, actions):
//   BM_EventPageFrame  the tier view standing with 20 listed tiers (three
//                      reward boxes each, some reached, one claimed) and
//                      its countdown rewritten every frame. Counters:
//                      median_ms, p95_ms and max_ms of those frames; cells,
//                      the tier rows in the grid.
//
//   BM_TaskPageFrame   the task page open while 100 daily rows fill (one per
//                      0.05 s tick, each sliding in), then on the event tab.
//                      Counters: median_ms, p95_ms and max_ms of those
//                      frames; rows, the daily rows built per page.
//
// The package is found as bench/PackageWorld.h says.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "bench/FrameTimes.h"
#include "bench/PackageWorld.h"
#include "data/DataController.h"
#include "data/PayRewardInfo.h"
#include "data/TaskDailyInfo.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "menu/MenuScene.h"
#include "profile/UserInfo.h"
#include "tasks/MenuEventPage.h"
#include "tasks/MenuTaskPage.h"
#include "ui/ScrollHolder.h"
#include "ui/UiScrollMatrix.h"

namespace {

using Clock = std::chrono::steady_clock;
using engine::Director;

constexpr float kFrame = 1.f / 60;
constexpr int kTiers = 20;
constexpr int kFramesPerRound = 120;

void frame() { Director::getInstance()->mainLoop(kFrame); }

// The frame-time counters, `what` counting the page's rows, then the menu
// leaves the stage.
void finishRound(benchmark::State& state, std::vector<double>& frames, const char* what, size_t count) {
    const double worst = *std::max_element(frames.begin(), frames.end());
    reportFrameTimes(state, frames, 95);
    state.counters["max_ms"] = worst;
    state.counters[what] = static_cast<double>(count);
    Director::getInstance()->replaceScene(engine::Scene::create());
    frame();
    frame();
}

void BM_EventPageFrame(benchmark::State& state) {
    PackageWorld world("UI/Menu_Event_Pag.plist", "tasks_bench", engine::Clock::Mode::Stepped);
    if (!world.error().empty()) return state.SkipWithError(world.error().c_str());
    UserInfo::preloaStatic();
    UserInfo* profile = UserInfo::getInstance();
    profile->preloadData();
    std::vector<std::string> rows;
    for (int i = 0; i < kTiers; ++i)
        rows.push_back(std::to_string(2000 + i) + ",28002,28102,1," + std::to_string(50 * i) +
                       ",1:3,0:0:100;3:1001:1;4:10300:1,0:0");
    if (!DataController::writeStaticTable(PayRewardInfo::kFile, rows)) return state.SkipWithError("no tier table");
    PayRewardInfo::preloadInfo();
    profile->_login_type = 1;
    profile->_login_days = 1;
    profile->_recharge_last = "200:1;150:2";
    profile->_recharge_exchange = "2001";

    Director::getInstance()->runWithScene(MenuScene::createScene(false));
    frame();
    MenuScene* menu = MenuScene::getInstance();
    if (!menu) return state.SkipWithError("no menu scene");
    MenuEventPage* page = MenuEventPage::createPage();
    if (!page || !page->_recharge_grid) return state.SkipWithError("no event page");
    page->setPosition(320.f, 568.f);
    menu->addChild(page, 3);
    page->onButtonRecharge();
    for (int i = 0; i < 60; ++i) frame();  // the mascot and the overlay settle
    const size_t cells = page->_recharge_grid->getContentNode()->getChildrenCount();

    std::vector<double> frames;
    for (auto _ : state) {
        for (int i = 0; i < kFramesPerRound; ++i) {
            const auto start = Clock::now();
            frame();
            frames.push_back(msSince(start));
        }
    }
    if (cells != kTiers) return state.SkipWithError("the grid does not hold every tier");
    if (!page->isScheduled(MenuEventPage::kCountDownKey) || page->_count_down->getString() == "59:59:59")
        return state.SkipWithError("the countdown does not run");
    finishRound(state, frames, "cells", cells);
}
BENCHMARK(BM_EventPageFrame)->Unit(benchmark::kMillisecond);

constexpr int kDailyRows = 100;

void BM_TaskPageFrame(benchmark::State& state) {
    PackageWorld world("UI/Menu_Task_Page.plist", "tasks_bench", engine::Clock::Mode::Stepped);
    if (!world.error().empty()) return state.SkipWithError(world.error().c_str());
    UserInfo::preloaStatic();
    UserInfo* profile = UserInfo::getInstance();
    profile->preloadData();
    std::vector<std::string> rows;
    profile->_daily_tasks.clear();
    for (int i = 1; i <= kDailyRows; ++i) {
        rows.push_back(std::to_string(i) + ",24000,daily_level,24100,6,24201,200,0,300,2,5,0");
        profile->_daily_tasks.emplace_back(i, i, i % 3 == 0, i % 9 == 0);
    }
    if (!DataController::writeStaticTable(TaskDailyInfo::kFile, rows)) return state.SkipWithError("no daily table");
    TaskDailyInfo::preloadInfo();
    profile->_login_type = 1;
    profile->_login_days = 1;

    Director::getInstance()->runWithScene(MenuScene::createScene(false));
    frame();
    MenuScene* menu = MenuScene::getInstance();
    if (!menu) return state.SkipWithError("no menu scene");
    const int fillFrames = static_cast<int>(kDailyRows * MenuTaskPage::kBuildInterval * 60.f) + 10;

    std::vector<double> frames;
    size_t built = 0;
    for (auto _ : state) {
        MenuTaskPage* page = MenuTaskPage::createPage(1);
        if (!page) return state.SkipWithError("no task page");
        menu->addChild(page, 3);
        for (int i = 0; i < fillFrames; ++i) {
            const auto start = Clock::now();
            frame();
            frames.push_back(msSince(start));
        }
        built = page->_daily_list->getContentNode()->getChildrenCount();
        page->onEventButtonClik();
        for (int i = 0; i < kFramesPerRound; ++i) {
            const auto start = Clock::now();
            frame();
            frames.push_back(msSince(start));
        }
        if (!page->_event_page) return state.SkipWithError("no event page");
        state.PauseTiming();
        page->removeFromParent();
        frame();
        state.ResumeTiming();
    }
    if (built != kDailyRows) return state.SkipWithError("the list does not hold every daily task");
    finishRound(state, frames, "rows", built);
}
BENCHMARK(BM_TaskPageFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
