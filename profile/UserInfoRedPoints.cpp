// The red-point counts, each recounted whole from the records and the
// static tables. A record whose id its table lacks is judged by the table's
// first row.

#include <algorithm>
#include <cstdint>
#include <array>
#include <utility>

#include "data/DataController.h"
#include "data/PayRewardInfo.h"
#include "data/TaskDailyInfo.h"
#include "data/TaskEventInfo.h"
#include "data/TaskMissionInfo.h"
#include "data/WeaponInfo.h"
#include "profile/ProfileText.h"
#include "profile/UserInfo.h"

namespace {

// Each recount walks one set of records from zero and hands its total to updataTipData under a
// fixed slot number: 0 for roles, 5 to 7 for tasks and events, 8 for mail, 9 for the sign-in board
// and 10 for top-up tiers. Weapons differ: they fill slots 1 to 4 directly and write once at the
// end. The sign-in and top-up counts are zero unless _login_type is positive. The top-up check
// parses the text of _recharge_last into records, sums those inside a tier's days and compares the
// claimed ids in _recharge_exchange. checkAwardMuch recounts slots 5 to 7 before it reads them.
constexpr int64_t kDaySeconds = 86400;
// The event that is the sign-in board.
constexpr int kSignInEvent = 1000;
// Main-task reward kinds that are worth a shortcut.
constexpr int kRoleReward = 3;
constexpr int kWeaponReward = 4;

}  // namespace

void UserInfo::updataRoleRed() {
    int waiting = 0;
    for (const RoleData& role : _roles)
        if (!role.owned) ++waiting;
    updataTipData(0, waiting);
}

// Counts, for each weapon type, the visible level-0 weapons whose family is not yet marked as
// seen.
void UserInfo::updataWeaponRed() {
    std::array<int, 4> unseen{};
    for (int weaponId : getVisibleWeapons()) {
        const WeaponInfo row = WeaponInfo::getInfoById(weaponId);
        if (row.level != 0) continue;
        // try_emplace keeps an existing flag and enters a missing family as unseen, so a recount
        // can add entries to _checked_weapons. The flag is kept per family (row.name), not per
        // weapon id.
        const bool seen = _checked_weapons.try_emplace(row.name, false).first->second;
        // The range test guards the index: a type outside 0 to 3 has no counter and is left out.
        if (!seen && row.type >= 0 && row.type <= 3) ++unseen[static_cast<size_t>(row.type)];
    }
    // Type 0 goes to slot 1 and type 3 to slot 4. All four are set before the single write.
    for (int type = 0; type < 4; ++type) _tip_data[1 + type] = unseen[static_cast<size_t>(type)];
    writeTipData();
}

void UserInfo::updataDailyTaskRed() {
    int waiting = 0;
    for (const TaskData& task : _daily_tasks) {
        if (!task.done || task.claimed) continue;
        // Finished tasks of mission types 15, 16 and 17 add no red point, even while their reward
        // is unclaimed.
        const int type = TaskDailyInfo::getInfoById(task.id).missionType;
        if (type < 15 || type > 17) ++waiting;
    }
    updataTipData(5, waiting);
}

void UserInfo::updataMainTaskRed() {
    int waiting = 0;
    for (const TaskData& task : _main_tasks)
        if (task.done && !task.claimed) ++waiting;
    updataTipData(6, waiting);
}

void UserInfo::updataTaskRed() {
    const int64_t now = DataController::GetCurrentS();
    int waiting = 0;
    for (const EventData& event : _events) {
        // Steps count upwards, so a reward waits only while claimed is behind reached.
        if (event.claimed >= event.reached) continue;
        // For type 0 the division gives the event's current day, starting at 1. At 90000 seconds
        // after startTime it is 90000 / 86400 + 1 = 2, so an event with reached 1 counts, while
        // one with reached 2 waits until 172800 seconds have passed.
        const TaskEventInfo row = TaskEventInfo::getInfoById(event.id);
        // A daily event's next step opens only on its next day.
        if (row.type != 0 || (now - row.startTime) / kDaySeconds + 1 > event.reached) ++waiting;
    }
    updataTipData(7, waiting);
}

void UserInfo::updataMailRed() {
    int unread = 0;
    for (const MailData& mail : _mails)
        if (!mail.read) ++unread;
    updataTipData(8, unread);
}

void UserInfo::updataDayRed() {
    int count = 0;
    const EventData* board = profile_text::recordOf(_events, _event_index, kSignInEvent);
    if (_login_type > 0 && board) {
        // The sum is made in 64 bits so that a claimed of INT_MAX cannot overflow. With claimed 0,
        // next is 1 and the point shows from _login_days 2 on; with claimed 5, next is 6 and the
        // point stays off.
        const int next = std::max(profile_text::clampToInt(int64_t{board->claimed} + 1), -1);
        if (next <= 5 && _login_days > next) count = 1;
    }
    updataTipData(9, count);
}

void UserInfo::updataEventRed() {
    int count = 0;
    if (_login_type >= 1) {
        const int day = _login_days;
        for (const PayRewardInfo& tier : PayRewardInfo::infoList) {
            // Both ends of the tier's day range are inclusive, and tiers of type 0 never count
            // here.
            if (tier.type == 0 || day < tier.days[0] || day > tier.days[1]) continue;
            if (topUpReached(tier) && !topUpClaimed(tier.id)) ++count;
        }
    }
    updataTipData(10, count);
}

namespace {

// An optional '-' and at least one digit, nothing else.
bool isDecimal(const std::string& text) {
    // Skipping the sign first lets one test reject both the empty text and a lone "-": in each
    // case start equals the size.
    const size_t start = !text.empty() && text[0] == '-' ? 1 : 0;
    if (start == text.size()) return false;
    for (size_t i = start; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    return true;
}

}  // namespace

// Records are separated by ';' and their fields by ':'. One with fewer than two fields, or with a
// non-decimal first or second field, is dropped without stopping the rest; further fields are
// ignored.
std::vector<UserInfo::TopUp> UserInfo::topUpRecords() const {
    std::vector<TopUp> records;
    for (const std::string& record : profile_text::cut(_recharge_last, ';')) {
        const profile_text::Fields f(record, ':');
        if (f.size() < 2 || !isDecimal(f.text(0)) || !isDecimal(f.text(1))) continue;
        records.push_back(TopUp{f.integer64(0), f.integer(1)});
    }
    return records;
}

// Adds the amounts whose day lies from first to last, both included. The text is parsed again on
// each call, so there is no cached sum to keep in step with _recharge_last.
int64_t UserInfo::topUpSum(int first, int last) const {
    // Exact, then held to 64 bits: no sum of amounts wraps.
    __int128 sum = 0;
    for (const TopUp& t : topUpRecords())
        if (t.day >= first && t.day <= last) sum += t.amount;
    if (sum > INT64_MAX) return INT64_MAX;
    if (sum < INT64_MIN) return INT64_MIN;
    return static_cast<int64_t>(sum);
}

bool UserInfo::topUpReached(const PayRewardInfo& tier) const {
    return topUpSum(tier.days[0], tier.days[1]) >= tier.diamond;
}

// Ids are compared as numbers, not as text. doRechargeReceiveSuccess replaces the whole list with
// the server's, so a claimed tier drops out at the next recount.
bool UserInfo::topUpClaimed(int payRewardId) const {
    for (const std::string& id : profile_text::cut(_recharge_exchange, ';'))
        if (DataController::str2int(id) == payRewardId) return true;
    return false;
}

// True when at least three rewards wait in total, or when a finished, unclaimed main task pays a
// role or a weapon in either of its two reward places.
bool UserInfo::checkAwardMuch() {
    updataTaskRed();
    updataMainTaskRed();
    updataDailyTaskRed();
    // Widening the first count makes the whole sum 64-bit, so three large counts cannot overflow.
    // One reward in each slot gives 3 and is enough.
    if (int64_t{_tip_data[5]} + _tip_data[6] + _tip_data[7] > 2) return true;
    for (const TaskData& task : _main_tasks) {
        if (!task.done || task.claimed) continue;
        const TaskMissionInfo row = TaskMissionInfo::getInfoById(task.id);
        for (int reward : {row.rewardType0, row.rewardType1})
            if (reward == kRoleReward || reward == kWeaponReward) return true;
    }
    return false;
}
