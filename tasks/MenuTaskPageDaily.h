#pragma once
// One row of the task page's lists: a daily task (setDataforDailyInfo) or a
// main mission (setDataforMissionInfo) of the profile, with its picture,
// name, description, up to two rewards, the condition with its progress and
// the claim button (locked while the task runs, claimable when done, a
// "claimed" mark once claimed). The fill operation binds the claim button
// to the matching claim; an unfilled cell's button does nothing.
//
// A claim goes through UserInfo::completeDailyTask / completeMainTask. The
// completion reaches the cell through a NodeHandle, so a reply after the
// cell left the stage does nothing. It shows the reward box (frames of the
// menu's common atlas; characters and weapons as their icon pictures,
// count 1; a reward type the cell has no icon for takes no slot) and
// refills the cell from the profile's record at _list_index, left as it is
// when that index is outside the list.
//
// The host has the task page's and the shop's atlases loaded. Main thread
// only.

#include <string>

#include "engine/Label.h"
#include "engine/Sprite.h"
#include "profile/ProfileRecords.h"

class ClickButton;

class MenuTaskPageDaily : public engine::Sprite {
public:
    static constexpr const char* kBackground = "Menu_Task_Page_daily_bg.png";
    static constexpr float kProgressX = 590.f;
    static constexpr float kProgressCharWidth = 13.f;
    // setType states.
    static constexpr int kClaimable = 1;
    static constexpr int kRunning = 2;
    static constexpr int kClaimed = 3;

    // A new autoreleased cell, null when init fails.
    static MenuTaskPageDaily* createPage();

    using engine::Sprite::init;
    bool init() override;
    void onExit() override;

    void setDataforDailyInfo(TaskData task);
    void setDataforMissionInfo(TaskData task);
    void setType(int type);

    void onDailyButtonClik();
    void onMissionButtonClik();
    void onDailyButtonBack();
    void onMissionButtonBack();

    engine::Sprite* _task_icon = nullptr;
    engine::Label* _name_label = nullptr;
    engine::Label* _description_label = nullptr;
    engine::Sprite* _reward_icon_1 = nullptr;
    engine::Label* _reward_count_1 = nullptr;
    engine::Sprite* _reward_icon_2 = nullptr;
    engine::Label* _reward_count_2 = nullptr;
    engine::Label* _condition_label = nullptr;
    engine::Label* _progress_label = nullptr;
    ClickButton* _claim_button = nullptr;
    engine::Sprite* _claimed_mark = nullptr;
    int _task_id = -1;
    int _list_index = -1;
    // What the claim box shows per reward: a frame name of the common atlas,
    // the icon picture of a character or weapon, or empty (no slot).
    std::string _reward_frame_name_1;
    std::string _reward_frame_name_2;

protected:
    MenuTaskPageDaily() = default;
    ~MenuTaskPageDaily() override = default;

private:
    void buildLayout();
    // Sets one reward's icon, count text and claim-box entry.
    void setReward(bool mission, int type, int value, engine::Sprite* icon, engine::Label* count,
                   std::string& entry);
    void setProgress(const std::string& text);
    void showState(const TaskData& task);
    // The reward box of a claimed task with these reward types.
    void showRewardBox(int type1, int type2) const;
};
