// Gold, stamina and items: spending, regeneration by wall-clock time and
// the battle items. Every change of gold and stamina is saved at once and
// handed to the menu's counters.

#include <algorithm>
#include <cstdint>
#include <limits>

#include "app/MessageSender.h"
#include "app/SystemTools.h"
#include "data/DataController.h"
#include "profile/ProfileScreens.h"
#include "profile/ProfileText.h"
#include "profile/UserInfo.h"

namespace file = profile_text::file;
using profile_text::recordOf;

namespace {

constexpr int64_t kStaminaPeriod = 300;

// value - n, held within the int range (n may be negative).
int spent(int value, int64_t n) {
    return profile_text::clampToInt(int64_t{value} - n);
}

// now - since, held within the 64-bit range: the check time comes from a
// saved part or a downloaded profile and may be any count.
int64_t secondsSince(int64_t since, int64_t now) {
    int64_t elapsed = 0;
    if (!__builtin_sub_overflow(now, since, &elapsed)) return elapsed;
    return since < 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

void ignoreReply(const char*) {}

}  // namespace

bool UserInfo::updateActionCooling() {
    const int64_t now = DataController::GetCurrentS();
    const int64_t elapsed = secondsSince(_action_check_time, now);
    const int64_t periods = elapsed / kStaminaPeriod;  // toward zero
    if (elapsed >= 0 && chargedClockBack() != 0) setChargedClockBack(0);  // the clock caught up
    if (periods == 0) return false;

    if (periods < 0) {
        // The clock is behind the last step. The check time keeps its later
        // value, so setting the clock right refills nothing; each period of
        // this clock-back is charged once, however many steps or restarts
        // see it. What is charged is saved first: a stop in between costs
        // the player nothing twice.
        const int64_t uncharged = -periods - chargedClockBack();
        if (uncharged <= 0) return false;
        setChargedClockBack(-periods);
        if (_action > 0) {
            _action = static_cast<int>(std::max<int64_t>(0, _action - uncharged));
            ProfileScreens::get().staminaChanged(_action);
            writeAction(_action);
        }
        SystemTools::popTip(DataController::readStrFromId("Time_Error"));
        return false;
    }

    // The seconds beyond the full periods are dropped, and time spent at the
    // maximum is not banked.
    _action_check_time = now;
    DataController::writeCodedDataToFile(file::kActionCheckTime, DataController::long2str(now));
    if (_action < _action_max) {
        _action = static_cast<int>(std::min<int64_t>(int64_t{_action} + periods, _action_max));
        ProfileScreens::get().staminaChanged(_action);
        writeAction(_action);
    }
    if (_login_type <= 0) return false;
    // The time in milliseconds, as the server counts it.
    const std::string body = sessionBody().value("cTime", DataController::long2str(now) + "000").str();
    MessageSender::sendMessage("/checkCTime.json", body, ignoreReply, ignoreReply);
    _time_check_pending = true;
    return true;
}

int64_t UserInfo::chargedClockBack() const {
    return _clock_back_check_time == _action_check_time ? _clock_back_charged : 0;
}

void UserInfo::setChargedClockBack(int64_t periods) {
    _clock_back_charged = periods;
    _clock_back_check_time = _action_check_time;
    DataController::writeCodedDataToFile(file::kActionClockBack, DataController::long2str(_action_check_time) + ":" +
                                                                     DataController::long2str(periods));
}

// A missing or unreadable part, or one of another check time, means that
// nothing is charged yet.
void UserInfo::readChargedClockBack() {
    _clock_back_charged = 0;
    _clock_back_check_time = 0;
    std::string text;
    if (!DataController::readDataFromCodedFile(file::kActionClockBack, text)) return;
    const profile_text::Fields f(text, ':');
    if (f.size() != 2 || f.integer64(1) <= 0) return;
    _clock_back_check_time = f.integer64(0);
    _clock_back_charged = f.integer64(1);
}

bool UserInfo::useGold(int n) {
    if (_gold < n) {
        // Battle panels spend gold too: without a menu there is no panel to
        // open, so the screens look for one when the player confirms.
        ProfileScreens::get().pushConfirm(
            DataController::readStrFromId("10100"), [] { ProfileScreens::get().offerGold(); }, {});
        return false;
    }
    if (n > 0) {
        updateMainTaskByType(4, n);
        updateDailyTaskByType(12, n);
        updateEventByType(3, n, -1);
    }
    _gold = spent(_gold, n);
    writeGold(_gold);
    ProfileScreens::get().goldChanged(_gold);
    return true;
}

bool UserInfo::useAction(int n) {
    if (_action < n) {
        showTextMessage("10105");
        return false;
    }
    if (n > 0) updateEventByType(4, n, -1);
    _action = spent(_action, n);  // a refund may go above the maximum
    writeAction(_action);
    ProfileScreens::get().staminaChanged(_action);
    return true;
}

void UserInfo::viewDiamond() { ProfileScreens::get().diamondsChanged(_diamond); }

// An id without a record reads as the first record, as every index read
// does (0 when there are no items at all).
int UserInfo::getItemNumber(int itemId) {
    if (const ItemData* item = recordOf(_items, _item_index, itemId)) return item->count;
    return _items.empty() ? 0 : _items.front().count;
}

bool UserInfo::useItem(int itemId, int n) {
    ItemData* item = recordOf(_items, _item_index, itemId);
    if (!item || item->count < n) return false;
    item->count = spent(item->count, n);
    return true;
}

void UserInfo::addItem(int itemId, int n) {
    if (ItemData* item = recordOf(_items, _item_index, itemId))
        item->count = spent(item->count, -int64_t{n});
    else
        pushItemData(ItemData(itemId, n));
    writeItem();
}
