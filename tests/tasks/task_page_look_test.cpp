// The task page as the headless renderer draws it from the built package:
// the daily tab filled, the mission tab and the event tab; the pictures go
// to the build's artefacts for a person to look at.

#include <memory>

#include "TasksFixture.h"
#include "engine/GLRenderer.h"
#include "menu/MenuScene.h"
#include "profile/UserInfo.h"
#include "support/Screen.h"
#include "tasks/MenuTaskPage.h"
#include "tasks/MenuTaskPageDaily.h"
#include "ui/ClickButton.h"
#include "ui/ScrollHolder.h"
#include "ui/UiAtlas.h"

namespace tasks_test {
namespace {

// Opens the task page in the menu, goes through its three tabs and saves a picture of each,
// checking first that the lists hold their rows or that the event page exists. The renderer is
// opened once the base fixture is ready, and without an OpenGL ES context the test is skipped.
class TaskPageLook : public TasksFixture {
protected:
    void SetUp() override {
        TasksFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        renderer = holdline_test::openScreen("task page");
        if (!renderer) GTEST_SKIP() << "no OpenGL ES context here";
        loadUiAtlas("UI/Menu_Character_Selecter.plist", "UI/Menu_Character_Selecter.pvr.ccz");
    }
    void TearDown() override {
        // The base fixture is taken down while the renderer still exists, the reverse of the order
        // in SetUp.
        TasksFixture::TearDown();
        renderer.reset();
    }
    std::unique_ptr<engine::GLRenderer> renderer;
};

TEST_F(TaskPageLook, TheDailyTheMissionAndTheEventTabs) {
    UserInfo* profile = UserInfo::getInstance();
    // The first three records put a claimable, a running and a claimed row into the same picture.
    profile->_daily_tasks = {TaskData(1, 3, true, false), TaskData(2, 120, false, false), TaskData(3, 1000, true, true),
                             TaskData(4, 0, false, false), TaskData(5, 0, false, false)};
    profile->_main_tasks = {TaskData(1000, 0, false, false), TaskData(2000, 100, true, false),
                            TaskData(3000, 0, false, false)};
    menu->replacePage([] { return MenuTaskPage::createPage(1); });
    // The page appears only after the switch wait; the further half second lets the rows, which
    // come one per tick, arrive before they are counted and drawn.
    step(framesFor(MenuScene::kSwitchWait) + framesFor(0.5f));
    auto* page = dynamic_cast<MenuTaskPage*>(menu->_current_page);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->_daily_list->getItemCount(), 5);
    const auto dir = holdline_test::artefactsDir(tmp.path());
    holdline_test::savePicture(dir, "task_page_daily.png");
    press(page->_mission_button);
    step(framesFor(0.5f));
    EXPECT_EQ(page->_mission_list->getItemCount(), 3);
    holdline_test::savePicture(dir, "task_page_mission.png");
    press(page->_event_button);
    step(framesFor(0.5f));
    ASSERT_NE(page->_event_page, nullptr);
    holdline_test::savePicture(dir, "task_page_event.png");
}

}  // namespace
}  // namespace tasks_test
