/*
 * Shows one task, daily or main mission, as a row with its rewards, progress and claim button. The
 * page creates the cell, sets _list_index and calls one of the two setDatafor methods, which fill
 * the nodes from the task's info row, bind the matching claim callback and choose the button's
 * state. A claim goes to UserInfo; its callback shows the rewards in a message box and then fills
 * the same cell again from the profile. setReward and showRewardBox work as a pair: the first
 * stores in each _reward_frame_name what the second later looks up.
 */
#include "tasks/MenuTaskPageDaily.h"

#include <algorithm>
#include <new>
#include <utility>
#include <vector>

#include "data/CharacterInfo.h"
#include "data/DataController.h"
#include "data/TaskDailyInfo.h"
#include "data/TaskMissionInfo.h"
#include "data/WeaponInfo.h"
#include "engine/NodeHandle.h"
#include "engine/SpriteFrameCache.h"
#include "profile/UserInfo.h"
#include "tasks/AdvertCell.h"
#include "ui/ClickButton.h"
#include "ui/NodePlacement.h"
#include "ui/TheMessageBox.h"
#include "ui/UiPicture.h"

using engine::Vec2;
using ui::placed;

namespace {

constexpr const char* kFont = "fonts/text.ttf";
constexpr float kLarge = 22.f;
constexpr float kSmall = 18.f;
constexpr const char* kGoldIcon = "shop_page_common_gold.png";
constexpr const char* kEmptyPicture = "empty_box.pvr.ccz";
const Vec2 kCentre(0.5f, 0.5f);
const Vec2 kLeftMiddle(0.f, 0.5f);
const Vec2 kRightMiddle(1.f, 0.5f);
// Reward types whose value is an id and not an amount, which is why setReward and showRewardBox
// treat them apart.
constexpr int kRole = 3;
constexpr int kWeapon = 4;

// The row icon and the claim-box frame of a reward type; null where the
// cell has none (a daily cell has none for roles and weapons).
struct RewardLook {
    const char* cellFrame;
    const char* boxFrame;
};

// The mission flag matters for roles and weapons only. These have no box frame even in a mission,
// since their claim box shows a picture loaded by path.
RewardLook lookOf(int type, bool mission) {
    switch (type) {
    case 0: return {kGoldIcon, "common_icon_gold.png"};
    case 1: return {"shop_page_common_gem.png", "common_icon_diamond.png"};
    case 2: return {"Menu_Task_Page_ln.png", "common_icon_item_action.png"};
    case kRole:
    case kWeapon:
        if (mission) return {"Menu_Task_Page_dyx.png", nullptr};
        return {nullptr, nullptr};
    case 5: return {"Menu_Task_Page_endless.png", "common_icon_endless.png"};
    case 6: return {"Menu_Task_Page_farm.png", "common_icon_farm.png"};
    default: return {nullptr, nullptr};
    }
}

// "done/target" with the done amount held to the target; empty without a
// target. Tasks of the one-step types count 0/1 or 1/1.
std::string progressText(const TaskColumns& row, const TaskData& task, bool mission) {
    std::string text;
    // Progress 70 of a target of 50 reads "50/50"; 20 of 50 reads "20/50".
    if (row.condition > 0)
        text = DataController::int2str(std::min(task.progress, row.condition)) + "/" +
               DataController::int2str(row.condition);
    // The one-step types differ by kind: 0 and 1 for missions, 0 and -1 for daily tasks. A daily
    // task of type 1 with 3 of 5 done therefore keeps "3/5", while a mission of type 1 shows "0/1"
    // until it is done. This text replaces any counter made above.
    const bool oneStep = mission ? (row.missionType == 0 || row.missionType == 1)
                                 : (row.missionType == 0 || row.missionType == -1);
    if (oneStep) text = task.done ? "1/1" : "0/1";
    return text;
}

// A template because the daily and mission rows are separate types that share these field names.
// The _task_id stored here is the one a later claim sends.
template <class Row>
void fillFrom(MenuTaskPageDaily& cell, const Row& row, const TaskData& task) {
    if (cell._task_icon) cell._task_icon->setSpriteFrame(row.image + ".png");
    cell._task_id = task.id;
    if (cell._name_label) cell._name_label->setString(DataController::readStrFromId(row.name));
    if (cell._description_label) cell._description_label->setString(DataController::readStrFromId(row.description));
    if (cell._condition_label) cell._condition_label->setString(DataController::readStrFromId(row.missionCondition));
}

}  // namespace

MenuTaskPageDaily* MenuTaskPageDaily::createPage() {
    auto* cell = new (std::nothrow) MenuTaskPageDaily;
    return engine::finishCreate(cell, cell && cell->init());
}

bool MenuTaskPageDaily::init() {
    engine::SpriteFrame* background = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(kBackground);
    // Without its background frame the cell is not built at all, and createPage then gives null.
    if (!background || !initWithSpriteFrame(background)) return false;
    buildLayout();
    return true;
}

void MenuTaskPageDaily::buildLayout() {
    _task_icon = placed(engine::Sprite::createWithSpriteFrame(loadUiPicture(kEmptyPicture)), this, Vec2(79.f, 90.f),
                        kCentre);
    _name_label = placed(engine::Label::createWithTTF("NOBOOY", kFont, kLarge), this, Vec2(148.f, 142.f), kLeftMiddle);
    // Anchored at its top left corner, so a text wrapped at 270 px grows downwards and its first
    // line keeps its place under the name.
    _description_label = placed(engine::Label::createWithTTF("Clear the stages of the chapter without losing a life",
                                                             kFont, kSmall),
                                this, Vec2(152.f, 125.f), Vec2(0.f, 1.f));
    if (_description_label) {
        _description_label->setColor(engine::Color3B(161, 171, 171));
        _description_label->setMaxLineWidth(270.f);
        _description_label->setAlignment(engine::TextHAlignment::Left);
    }
    _reward_icon_1 = placed(engine::Sprite::createWithSpriteFrameName(kGoldIcon), this, Vec2(164.f, 45.f), kCentre);
    _reward_count_1 = placed(engine::Label::createWithTTF("12346", kFont, kSmall), this, Vec2(178.f, 45.f), kLeftMiddle);
    _reward_icon_2 = placed(engine::Sprite::createWithSpriteFrameName(kGoldIcon), this, Vec2(305.f, 45.f), kCentre);
    _reward_count_2 = placed(engine::Label::createWithTTF("12346", kFont, kSmall), this, Vec2(320.f, 45.f), kLeftMiddle);
    for (engine::Sprite* icon : {_reward_icon_1, _reward_icon_2})
        if (icon) icon->setScale(0.8f);
    _condition_label = placed(engine::Label::createWithTTF("KILL 50 ENEHY", kFont, kLarge), this, Vec2(550.f, 142.f),
                              kRightMiddle);
    _progress_label = placed(engine::Label::createWithTTF("50/50", kFont, kLarge), this, Vec2(kProgressX, 142.f),
                             kRightMiddle);
    if (_progress_label) _progress_label->setColor(engine::Color3B(245, 219, 0));
    _claim_button = placed(ClickButton::create("Menu_Task_Page_daily_0.png", "Menu_Task_Page_daily_2.png",
                                               "Menu_Task_Page_daily_1.png"),
                           this, Vec2(520.f, 72.f), kCentre);
    _claimed_mark = placed(engine::Sprite::createWithSpriteFrameName("Menu_Task_Page_daily_3.png"), this,
                           Vec2(520.f, 82.f), kCentre);
    if (_claimed_mark) _claimed_mark->setVisible(false);
}

// Fills one of the two reward places and writes into entry what the claim box will need: a frame
// name for amounts, a picture path for a mission's role or weapon.
void MenuTaskPageDaily::setReward(bool mission, int type, int value, engine::Sprite* icon, engine::Label* count,
                                  std::string& entry) {
    const RewardLook look = lookOf(type, mission);
    if (look.cellFrame && icon) icon->setSpriteFrame(look.cellFrame);
    if (!count) return;
    if (mission && (type == kRole || type == kWeapon)) {
        // Here value is the id of a role or weapon, so the label shows a name where other rewards
        // show a number.
        const int name = type == kRole ? CharacterInfo::getInfoById(value).name : WeaponInfo::getInfoById(value).name;
        count->setString(DataController::readStrFromId(name));
        entry = AdvertCell::rewardPicturePath(type, value);
        return;
    }
    count->setString(DataController::int2str(value));
    // A type without an icon gives no claim-box entry, so the box never
    // gets an empty frame.
    entry = look.boxFrame ? look.boxFrame : "";
}

void MenuTaskPageDaily::setProgress(const std::string& text) {
    if (_progress_label) _progress_label->setString(text);
    // Both labels are anchored at their right edge, so the condition text has to end where the
    // progress text begins. The width is reckoned per character: "50/50" moves it five widths to
    // the left, an empty text none. Counting bytes works because the text holds only digits and a
    // slash.
    if (_condition_label && _progress_label)
        _condition_label->setPositionX(_progress_label->getPositionX() -
                                       kProgressCharWidth * static_cast<float>(text.size()));
}

void MenuTaskPageDaily::showState(const TaskData& task) {
    // claimed counts only once the task is done; an unfinished task is shown as running whatever
    // claimed says.
    if (!task.done)
        setType(kRunning);
    else
        setType(task.claimed ? kClaimed : kClaimable);
}

// Also called again after a claim, so it has to overwrite everything a previous task left,
// including the callback and the stored reward entries.
void MenuTaskPageDaily::setDataforDailyInfo(TaskData task) {
    const TaskDailyInfo row = TaskDailyInfo::getInfoById(task.id);
    fillFrom(*this, row, task);
    setReward(false, row.rewardType0, row.reward0, _reward_icon_1, _reward_count_1, _reward_frame_name_1);
    setReward(false, row.rewardType1, row.reward1, _reward_icon_2, _reward_count_2, _reward_frame_name_2);
    if (_claim_button) _claim_button->setReleasedCallBack([this] { onDailyButtonClik(); });
    setProgress(progressText(row, task, false));
    showState(task);
}

// Same steps as for a daily task, but with the mission flag set, which allows role and weapon
// rewards and changes the one-step types.
void MenuTaskPageDaily::setDataforMissionInfo(TaskData task) {
    const TaskMissionInfo row = TaskMissionInfo::getInfoById(task.id);
    fillFrom(*this, row, task);
    setReward(true, row.rewardType0, row.reward0, _reward_icon_1, _reward_count_1, _reward_frame_name_1);
    setReward(true, row.rewardType1, row.reward1, _reward_icon_2, _reward_count_2, _reward_frame_name_2);
    if (_claim_button) _claim_button->setReleasedCallBack([this] { onMissionButtonClik(); });
    setProgress(progressText(row, task, true));
    showState(task);
}

void MenuTaskPageDaily::setType(int type) {
    // Button and mark change together; if either is missing, neither is touched. A type outside
    // the three states leaves the cell as it is.
    if (!_claim_button || !_claimed_mark) return;
    switch (type) {
    case kClaimable:
        _claim_button->setVisible(true);
        _claim_button->unlockButton();
        _claimed_mark->setVisible(false);
        break;
    case kRunning:
        _claim_button->setVisible(true);
        // A running task keeps its button in view but locked, so the player sees it without being
        // able to claim.
        _claim_button->lockButton();
        _claimed_mark->setVisible(false);
        break;
    case kClaimed:
        _claim_button->lockButton();
        _claim_button->setVisible(false);
        _claimed_mark->setVisible(true);
        break;
    default: break;
    }
}

void MenuTaskPageDaily::onDailyButtonClik() {
    // The callback may run after the cell has gone, so it holds a handle instead of this and does
    // nothing when the handle gives null.
    const engine::NodeHandle<MenuTaskPageDaily> self(this);
    UserInfo::getInstance()->completeDailyTask(_task_id, [self] {
        if (MenuTaskPageDaily* cell = self.get()) cell->onDailyButtonBack();
    });
}

void MenuTaskPageDaily::onMissionButtonClik() {
    const engine::NodeHandle<MenuTaskPageDaily> self(this);
    UserInfo::getInstance()->completeMainTask(_task_id, [self] {
        if (MenuTaskPageDaily* cell = self.get()) cell->onMissionButtonBack();
    });
}

// Collects the rewards that can be shown and picks the box by their number: two slots, one slot,
// or no box at all. A reward that drops out leaves no hole, so if only the second one is valid it
// becomes the single item.
void MenuTaskPageDaily::showRewardBox(int type1, int type2) const {
    struct Slot {
        engine::SpriteFrame* frame;
        int count;
    };
    std::vector<Slot> slots;
    auto add = [&slots](int type, const std::string& entry, const engine::Label* label) {
        if (entry.empty()) return;
        if (type == kRole || type == kWeapon) {
            // Roles and weapons show their picture, one of each.
            slots.push_back({loadUiPicture(entry), 1});
            return;
        }
        // The amount is read back from the label setReward filled, so the label must still show
        // the claimed task. A missing label or an amount of 0 gives no slot.
        const int count = label ? DataController::str2int(label->getString()) : 0;
        engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(entry);
        if (count > 0 && frame) slots.push_back({frame, count});
    };
    add(type1, _reward_frame_name_1, _reward_count_1);
    add(type2, _reward_frame_name_2, _reward_count_2);
    if (slots.size() == 2)
        TheMessageBox::pushItem(slots[0].frame, slots[0].count, slots[1].frame, slots[1].count);
    else if (slots.size() == 1)
        TheMessageBox::pushItem(slots[0].frame, slots[0].count);
}

void MenuTaskPageDaily::onDailyButtonBack() {
    const TaskDailyInfo row = TaskDailyInfo::getInfoById(_task_id);
    // The box comes first: setDataforDailyInfo below overwrites _task_id, the labels and the
    // reward entries it reads.
    showRewardBox(row.rewardType0, row.rewardType1);
    // Taken from the profile and not from the page's copy, which was made when the page opened and
    // does not know of the claim.
    const std::vector<TaskData>& list = UserInfo::getInstance()->_daily_tasks;
    // An index outside the current list, for example 7 in a list that now has 5 tasks, leaves the
    // cell as it was; the reward box has been shown by then.
    if (_list_index < 0 || static_cast<size_t>(_list_index) >= list.size()) return;
    setDataforDailyInfo(list[static_cast<size_t>(_list_index)]);
}

void MenuTaskPageDaily::onMissionButtonBack() {
    const TaskMissionInfo row = TaskMissionInfo::getInfoById(_task_id);
    showRewardBox(row.rewardType0, row.rewardType1);
    const std::vector<TaskData>& list = UserInfo::getInstance()->_main_tasks;
    if (_list_index < 0 || static_cast<size_t>(_list_index) >= list.size()) return;
    // The cell follows its place in the list, not its task: if the profile now holds another
    // mission at this index, the cell turns into that one, with its own rewards and state.
    setDataforMissionInfo(list[static_cast<size_t>(_list_index)]);
}

void MenuTaskPageDaily::onExit() {
    removeAllChildrenWithCleanup(true);
    // The removed children may be freed, so every pointer to them is cleared. The filling methods
    // test for null, so a call that still arrives after this touches none of them.
    _task_icon = _reward_icon_1 = _reward_icon_2 = _claimed_mark = nullptr;
    _name_label = _description_label = _reward_count_1 = _reward_count_2 = nullptr;
    _condition_label = _progress_label = nullptr;
    _claim_button = nullptr;
    engine::Sprite::onExit();
}
