// Task and event progress: reports by type, the completion rules of main
// tasks, daily tasks and events, claims, and the order the pages list them
// in. A record whose id its table lacks is judged by the table's first row.

#include <algorithm>
#include <limits>

#include "data/TaskDailyInfo.h"
#include "data/TaskEventInfo.h"
#include "data/TaskMissionInfo.h"
#include "engine/Log.h"
#include "profile/ProfileText.h"
#include "profile/UserInfo.h"

using profile_text::kTag;
using profile_text::recordOf;

namespace {

int added(int value, int n) {
    return profile_text::clampToInt(int64_t{value} + n);
}

bool contains(const std::vector<int>& values, int value) {
    return std::find(values.begin(), values.end(), value) != values.end();
}

// The record at a position of a by-type list, or null (logged) for one
// outside the list.
template <class Record>
Record* at(std::vector<Record>& list, int index, const char* kind) {
    if (index >= 0 && static_cast<size_t>(index) < list.size()) return &list[static_cast<size_t>(index)];
    engine::logWarning(kTag, std::string(kind) + " position " + std::to_string(index) + " holds no record");
    return nullptr;
}

template <class Operation>
void forEachOfType(const std::map<int, std::vector<int>>& byType, int type, Operation operation) {
    const auto found = byType.find(type);
    if (found == byType.end()) return;
    const std::vector<int> positions = found->second;  // an operation never reorders, but stays safe if it did
    for (int position : positions) operation(position);
}

bool ready(const TaskData& task) { return task.done && !task.claimed; }
bool ready(const EventData& event) { return event.reached != event.claimed; }

// Sorted by id (an exchange sort), then the ready records brought forward by
// swaps. The main-task variant passes over a position that is ready already;
// the other variant tests only the later records.
template <class Record>
void displayOrder(std::vector<Record>& list, bool skipReadyPosition) {
    const size_t size = list.size();
    for (size_t p = 0; p < size; ++p)
        for (size_t i = p + 1; i < size; ++i)
            if (list[i].id < list[p].id) std::swap(list[i], list[p]);
    for (size_t p = 0; p + 1 < size; ++p) {
        if (skipReadyPosition && ready(list[p])) continue;
        for (size_t i = p + 1; i < size; ++i)
            if (ready(list[i])) std::swap(list[i], list[p]);
    }
}

// The id index and the by-type map of a reordered list; records whose id
// the table lacks belong to no type.
template <class Row, class Record, class TypeOf>
void reindex(const std::vector<Record>& list, std::map<int, int>& index, std::map<int, std::vector<int>>& byType,
             TypeOf typeOf) {
    index.clear();
    for (size_t i = 0; i < list.size(); ++i) {
        index[list[i].id] = static_cast<int>(i);
        Row row;
        if (profile_text::tableRow(list[i].id, row)) byType[typeOf(row)].push_back(static_cast<int>(i));
    }
}

// Moves a position from one type's list to another's.
void retype(std::map<int, std::vector<int>>& byType, int position, int from, int to) {
    if (from == to) return;
    std::vector<int>& old = byType[from];
    old.erase(std::remove(old.begin(), old.end(), position), old.end());
    byType[to].push_back(position);
}

}  // namespace

// ===========================================================================
// Reports by type

void UserInfo::updateMainTaskByType(int type, int n) {
    forEachOfType(_main_tasks_by_type, type, [&](int position) { upDateMainTaskData(position, n); });
    updataMainTaskRed();
}

void UserInfo::updateDailyTaskByType(int type, int n) {
    forEachOfType(_daily_tasks_by_type, type, [&](int position) { upDateDailyTaskData(position, n); });
    updataDailyTaskRed();
}

void UserInfo::updateEventByType(int type, int n, int key) {
    forEachOfType(_events_by_type, type, [&](int position) { upDateEventTaskData(position, n, key); });
    updataTaskRed();
}

void UserInfo::rsetMainTaskDataByType(int type, int value) {
    forEachOfType(_main_tasks_by_type, type, [&](int position) { rsetMainTaskData(position, value); });
}

void UserInfo::insertMainTaskDataByType(int type, int value) {
    forEachOfType(_main_tasks_by_type, type, [&](int position) { insertMainTaskData(position, value); });
}

// ===========================================================================
// One record

void UserInfo::upDateMainTaskData(int index, int n) {
    TaskData* task = at(_main_tasks, index, "main task");
    if (!task) return;
    task->progress = added(task->progress, n);
    if (task->progress >= TaskMissionInfo::getInfoById(task->id).condition) task->done = true;
    writeMainTask();
}

void UserInfo::rsetMainTaskData(int index, int value) {
    TaskData* task = at(_main_tasks, index, "main task");
    if (!task) return;
    task->progress = std::max(task->progress, value);
    if (task->progress >= TaskMissionInfo::getInfoById(task->id).condition) task->done = true;
    writeMainTask();
}

void UserInfo::insertMainTaskData(int index, int value) {
    TaskData* task = at(_main_tasks, index, "main task");
    if (!task) return;
    if (!contains(task->collected, value)) task->collected.push_back(value);
    if (contains(task->collected, TaskMissionInfo::getInfoById(task->id).condition)) task->done = true;
    writeMainTask();
}

void UserInfo::upDateDailyTaskData(int index, int n) {
    TaskData* task = at(_daily_tasks, index, "daily task");
    if (!task) return;
    const TaskDailyInfo row = TaskDailyInfo::getInfoById(task->id);
    task->progress = added(task->progress, n);
    if (n < 0 && row.missionType == -1) task->progress = -2;
    task->done = task->progress >= row.condition;
    writeDailyTask();
}

void UserInfo::upDateEventTaskData(int index, int n, int key) {
    EventData* event = at(_events, index, "event");
    if (!event) return;
    const TaskEventInfo row = TaskEventInfo::getInfoById(event->id);
    const int step = profile_text::clampToInt(int64_t{event->reached} + 1);
    if (step < 0 || static_cast<size_t>(step) >= row.condition.size()) return;
    const TaskEventCondition& condition = row.condition[static_cast<size_t>(step)];
    if (condition.condition2 != key) return;
    event->total = added(event->total, n);
    // A step is reached only once the one before it was claimed.
    if (event->total >= condition.condition3 && event->reached == event->claimed) event->reached = step;
    writeEventTask();
}

// ===========================================================================
// Claims

void UserInfo::updateMainTask(int taskId) {
    TaskData* task = recordOf(_main_tasks, _main_task_index, taskId);
    if (!task) {
        engine::logWarning(kTag, "claim of main task " + std::to_string(taskId) + ", which the profile lacks");
        return;
    }
    const TaskMissionInfo row = TaskMissionInfo::getInfoById(task->id);
    if (row.nextId <= 0) {
        task->claimed = true;  // the end of the chain
    } else {
        const int position = _main_task_index.at(taskId);
        const TaskMissionInfo next = TaskMissionInfo::getInfoById(row.nextId);
        task->id = row.nextId;
        task->claimed = false;
        _main_task_index[row.nextId] = position;
        task->done =
            row.missionType == 1 ? contains(task->collected, next.condition) : task->progress >= next.condition;
        // The next task hears the reports of its own type from now on.
        TaskMissionInfo known;
        if (profile_text::tableRow(row.nextId, known))
            retype(_main_tasks_by_type, position, row.missionType, next.missionType);
    }
    writeMainTask();
    updataMainTaskRed();
}

void UserInfo::updateDailyTask(int taskId) {
    TaskData* task = recordOf(_daily_tasks, _daily_task_index, taskId);
    if (!task) {
        engine::logWarning(kTag, "claim of daily task " + std::to_string(taskId) + ", which the profile lacks");
        return;
    }
    task->claimed = true;
    writeDailyTask();
    updataDailyTaskRed();
}

// ===========================================================================
// Display order

std::vector<TaskData> UserInfo::getMainTaskDatas() {
    displayOrder(_main_tasks, true);
    _main_tasks_by_type.clear();
    reindex<TaskMissionInfo>(_main_tasks, _main_task_index, _main_tasks_by_type,
                             [](const TaskMissionInfo& row) { return row.missionType; });
    return _main_tasks;
}

std::vector<TaskData> UserInfo::getDailyTaskDatas() {
    displayOrder(_daily_tasks, false);
    _daily_tasks_by_type.clear();
    reindex<TaskDailyInfo>(_daily_tasks, _daily_task_index, _daily_tasks_by_type,
                           [](const TaskDailyInfo& row) { return row.missionType; });
    return _daily_tasks;
}

void UserInfo::updataEventDatas() {
    displayOrder(_events, false);
    _events_by_type.clear();
    for (int type = -1; type <= 19; ++type) _events_by_type[type];
    reindex<TaskEventInfo>(_events, _event_index, _events_by_type, [](const TaskEventInfo& row) { return row.type; });
}

void UserInfo::updataGuideData(int value, int key) { _guide_data[key] = value; }
