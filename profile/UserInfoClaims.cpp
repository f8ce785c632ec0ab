// Claims of task and event rewards through the game server. The request
// only asks; the reply handler grants the rewards on the device and moves
// the task or event on. A claim for an id the profile holds no record of
// takes the server's currencies and runs the page's callback, but grants
// nothing and moves nothing.

#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "app/MessageSender.h"
#include "data/TaskDailyInfo.h"
#include "data/TaskEventInfo.h"
#include "data/TaskMissionInfo.h"
#include "engine/Log.h"
#include "profile/ProfileScreens.h"
#include "profile/ProfileText.h"
#include "profile/ServerReply.h"
#include "profile/UserInfo.h"

using profile_text::kTag;
using profile_text::recordOf;
using profile_text::tableRow;

namespace {

const char* const kTaskPath = "/taskSubmit.json";
const char* const kEventPath = "/getEvent.json";

// Reward kinds of tasks and events.
constexpr int kGold = 0;
constexpr int kStamina = 2;
constexpr int kRole = 3;
constexpr int kWeapon = 4;

// What "taskSubmit" is told the claim is about.
constexpr int kMainTaskClaim = 1;
constexpr int kDailyTaskClaim = 2;

// A main task pays gold, stamina, a role to buy or a weapon.
void grantMainTaskReward(UserInfo& profile, int type, int value) {
    switch (type) {
    case kGold: profile.grantGold(value); break;
    case kStamina: profile.grantStamina(value); break;
    case kRole: profile.grantRole(value, false); break;
    case kWeapon: profile.grantWeapon(value); break;
    default: break;  // diamonds come with the reply's count
    }
}

// A daily task pays gold and stamina only.
void grantDailyTaskReward(UserInfo& profile, int type, int value) {
    switch (type) {
    case kGold: profile.grantGold(value); break;
    case kStamina: profile.grantStamina(value); break;
    default: break;
    }
}

// An event pays gold, stamina, an owned role or a weapon.
void grantEventReward(UserInfo& profile, const TaskEventReward& reward) {
    switch (reward.itemType) {
    case kGold: profile.grantGold(reward.itemNumber); break;
    case kStamina: profile.grantStamina(reward.itemNumber); break;
    case kRole: profile.grantRole(reward.itemId, true); break;
    case kWeapon: profile.grantWeapon(reward.itemId); break;
    default: break;
    }
}

// The entry of a step list at a position, or null where the list has none.
template <class Entry>
const Entry* entryAt(const std::vector<Entry>& list, int position) {
    if (position < 0 || static_cast<size_t>(position) >= list.size()) return nullptr;
    return &list[static_cast<size_t>(position)];
}

int nextCount(int count) { return profile_text::clampToInt(int64_t{count} + 1); }

// The diamonds and mode coins the server counts after a claim.
void takeServerCurrencies(UserInfo& profile, const rapidjson::Value& data) {
    profile.setDiamondFromServer(ServerReply::intAt(data, "rmb"));
    profile._endless_coin = ServerReply::intAt(data, "endCoin");
    profile._farm_coin = ServerReply::intAt(data, "farmCoin");
}

// A task claim holds its own login gate: offline it asks for the login.
void sendTaskClaim(UserInfo& profile, int kind, int taskId, std::function<void()> callback,
                   const MessageCallback& success) {
    if (profile._login_type == -1) {
        profile.pushLoginMode();
        return;
    }
    FormBody body = profile.sessionBody();
    body.value("type", kind).value("typeId", taskId);
    profile.sendPageRequest(
        kTaskPath, body.str(), std::move(callback), [&profile](const char* text) { profile.onComTaskError(text); },
        success);
}

void warnNoRecord(const char* kind, int id) {
    engine::logWarning(kTag, std::string("claim reply for ") + kind + " " + std::to_string(id) +
                                 ", which the profile holds no record of; nothing granted");
}

}  // namespace

// ===========================================================================
// Task claims

void UserInfo::completeMainTask(int taskId, std::function<void()> callback) {
    sendTaskClaim(*this, kMainTaskClaim, taskId, std::move(callback),
                  [this, taskId](const char* reply) { onComMainTaskSuccess(reply, taskId); });
}

void UserInfo::completeDailyTask(int taskId, std::function<void()> callback) {
    sendTaskClaim(*this, kDailyTaskClaim, taskId, std::move(callback),
                  [this, taskId](const char* reply) { onComDailyTaskSuccess(reply, taskId); });
}

void UserInfo::onComMainTaskSuccess(const char* reply, int taskId) {
    ProfileScreens::get().hideLoading();
    const ServerReply answer(reply);
    switch (answer.code()) {
    case 1: {
        takeServerCurrencies(*this, answer.data());
        const TaskData* task = recordOf(_main_tasks, _main_task_index, taskId);
        if (!task) {
            warnNoRecord("main task", taskId);
            runPendingCallback();
            AutoUpdata();
            return;
        }
        // The rewards are those of the task the record holds now, read
        // before the claim moves it on; a task the table lacks pays nothing.
        TaskMissionInfo row;
        if (tableRow(task->id, row)) {
            grantMainTaskReward(*this, row.rewardType0, row.reward0);
            grantMainTaskReward(*this, row.rewardType1, row.reward1);
        } else {
            engine::logWarning(kTag, "main task " + std::to_string(task->id) + " has no table row; no reward");
        }
        updateMainTask(taskId);
        writeMainTask();
        runPendingCallback();
        AutoUpdata();
        return;
    }
    case 2:
        // Claimed before: the server pays nothing more, the task moves on.
        updateMainTask(taskId);
        runPendingCallback();
        showServerMessage(answer.message());
        return;
    case 10: getGameServer(); return;
    default: pushReconect(); return;
    }
}

void UserInfo::onComDailyTaskSuccess(const char* reply, int taskId) {
    ProfileScreens::get().hideLoading();
    const ServerReply answer(reply);
    switch (answer.code()) {
    case 1: {
        takeServerCurrencies(*this, answer.data());
        const TaskData* task = recordOf(_daily_tasks, _daily_task_index, taskId);
        if (!task) {
            warnNoRecord("daily task", taskId);
            runPendingCallback();
            return;
        }
        TaskDailyInfo row;
        if (tableRow(task->id, row)) {
            grantDailyTaskReward(*this, row.rewardType0, row.reward0);
            grantDailyTaskReward(*this, row.rewardType1, row.reward1);
        } else {
            engine::logWarning(kTag, "daily task " + std::to_string(task->id) + " has no table row; no reward");
        }
        updateDailyTask(taskId);
        runPendingCallback();
        writeDailyTask();
        return;
    }
    case 2:
        updateDailyTask(taskId);
        runPendingCallback();
        showServerMessage(answer.message());
        return;
    default: pushReconect(); return;  // 10 as well
    }
}

// ===========================================================================
// Event step claims

void UserInfo::completeEventOnce(int eventId, std::function<void()> callback) {
    const EventData* event = recordOf(_events, _event_index, eventId);
    if (!event) return;
    TaskEventInfo row;
    if (!tableRow(event->id, row)) return;
    // The step claimed is the one reached last, when it is not claimed yet:
    // none is reached (-1), every step is claimed, or the step reached was
    // claimed already. Asking again for a claimed step would have a code 2
    // book the next step as claimed without paying it.
    if (event->claimed >= event->reached) return;
    const TaskEventCondition* step = entryAt(row.condition, event->reached);
    if (!step) return;
    FormBody body = sessionBody();
    body.value("eventId", eventId)
        .value("condition1", step->condition1)
        .value("condition2", step->condition2)
        .value("condition3", step->condition3);
    sendPageRequest(
        kEventPath, body.str(), std::move(callback), [this](const char* text) { onComEventError(text); },
        [this, eventId](const char* reply) { onComEventSuccess(reply, eventId); });
}

void UserInfo::onComEventSuccess(const char* reply, int eventId) {
    ProfileScreens::get().hideLoading();
    const ServerReply answer(reply);
    EventData* event = recordOf(_events, _event_index, eventId);
    switch (answer.code()) {
    case 1: {
        takeServerCurrencies(*this, answer.data());
        if (event) {
            TaskEventInfo row;
            tableRow(event->id, row);  // an event the table lacks has no steps and pays nothing
            event->claimed = nextCount(event->claimed);
            event->reached = event->claimed;
            // The total may already stand past the next step; it is reached
            // at once, as a report would reach it.
            const int next = nextCount(event->claimed);
            if (const TaskEventCondition* step = entryAt(row.condition, next))
                if (event->total >= step->condition3) event->reached = next;
            if (const TaskEventReward* reward = entryAt(row.reward, event->claimed)) grantEventReward(*this, *reward);
            if (const TaskEventReward* reward = entryAt(row.reward2, event->claimed)) grantEventReward(*this, *reward);
            writeEventTask();
        } else {
            warnNoRecord("event", eventId);
        }
        runPendingCallback();
        updataTaskRed();
        return;
    }
    case 2:
        // Claimed before: the step counts as claimed, with nothing paid. It
        // is saved and counted before the page refreshes, so the step is
        // not offered again.
        if (event) {
            event->claimed = nextCount(event->claimed);
            if (event->reached < event->claimed) event->reached = event->claimed;
            writeEventTask();
            updataTaskRed();
        }
        runPendingCallback();
        return;
    case 10: getGameServer(); return;
    default: pushReconect(); return;
    }
}
