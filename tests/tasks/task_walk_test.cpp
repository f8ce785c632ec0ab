// The task page walked on the desktop host online
// (assets/scripts/task_page.touch): the seeded guest logs in with one daily
// task done, the daily popup is closed, the home page's task button opens
// the task page, the task is claimed (the reply a frame later) and the
// reward box closed, then the mission tab, the event tab and its tiers, a
// go-top-up into the shop page and back home. The screenshots are kept for
// a person to look at.

#include <string>
#include <vector>

#include "data/DataController.h"
#include "engine/FileUtils.h"
#include "menu/OnlineHostWalk.h"

namespace {

using holdline_test::ScriptedTransport;

class TaskWalk : public menu_test::OnlineHostWalk {};

TEST_F(TaskWalk, ADailyClaimThenTheTabsAndAGoTopUpIntoTheShop) {
    if (builtAssets().empty()) GTEST_SKIP() << "run through ctest to use the built package";
    goOnline();
    // The device's saved daily tasks: the first done, not yet claimed.
    ASSERT_TRUE(DataController::writeCodedDataToFile("userdata_dailytask", "1;1:3:1:0;2:0:0:0;3:0:0:0;4:0:0:0;5:0:0:0;"));
    transport.answer("/taskSubmit.json", R"({"resultCode":1,"data":{"rmb":40,"endCoin":12,"farmCoin":15}})",
                     ScriptedTransport::Via::Success, ScriptedTransport::When::NextFrame);
    const std::vector<std::pair<int, std::string>> pictures = {
        {630, "task_walk_daily.png"},   {680, "task_walk_box.png"},   {710, "task_walk_claimed.png"},
        {750, "task_walk_mission.png"}, {795, "task_walk_event.png"}, {820, "task_walk_tiers.png"},
        {870, "task_walk_shop.png"},    {925, "task_walk_home.png"}};
    int code = -1;
    const std::string log = walk("task_page.touch", 930, screenshotArgs(pictures), code);
    ASSERT_EQ(code, 0) << err.str() << log;
    ASSERT_EQ(transport.count("/taskSubmit.json"), 1u) << log;
    EXPECT_NE(transport.lastBody("/taskSubmit.json").find("typeId=1"), std::string::npos);
    const size_t tasks = log.find("menu: page MenuTaskPage");
    ASSERT_NE(tasks, std::string::npos) << log;
    const size_t shop = log.find("menu: page MenuShopPage", tasks);
    ASSERT_NE(shop, std::string::npos) << log;
    EXPECT_NE(log.find("menu: page MenuMainPage", shop), std::string::npos) << log;
    for (const auto& [frame, name] : pictures) EXPECT_TRUE(pictureKept(name)) << name;

    // The claim is saved: task 1 done and claimed.
    const std::string saved = savedAfterWalk("userdata_dailytask");
    EXPECT_NE(saved.find("1:3:1:1"), std::string::npos) << saved;
}

}  // namespace
