// The version reply: whether the login may go on, and the notices, table
// rows and texts the server sends with it.
//
// Result codes: 0 (or a reply that cannot be read) refuses; 4 refuses with
// the message of text 10189; 1 goes on and applies the updates; any other
// code goes on after showing the server's message.
//
// Updates (code 1): "data"."updateMap"."systemNotice" replaces the profile's
// notices. "data"."tableNames" lists which entries of "updateMap" to apply,
// in order; each known table name rebuilds that table from its entry, and
// "text" writes the server texts. While they are applied the install
// marker reads "00"; it goes back to "12" only when every table rebuilt
// was replaced and its file written. A refused update or a failed write
// leaves "00", so the next start installs the packaged tables again and
// the next check asks with their versions: the version table never claims
// versions whose rows did not arrive. A listed table without an entry in
// "updateMap" is left as it is.

#include <rapidjson/document.h>

#include <iterator>
#include <string>
#include <vector>

#include "data/ChapterInfo.h"
#include "data/CharacterInfo.h"
#include "data/DataController.h"
#include "data/EndlessExchangeInfo.h"
#include "data/EndlessInfo.h"
#include "data/EnemyInfo.h"
#include "data/FarmExchangeInfo.h"
#include "data/FarmInfo.h"
#include "data/ItemShopInfo.h"
#include "data/LevelInfo.h"
#include "data/LevelStarInfo.h"
#include "data/PayRewardInfo.h"
#include "data/RoleSkillInfo.h"
#include "data/TaskDailyInfo.h"
#include "data/TaskEventInfo.h"
#include "data/TaskMissionInfo.h"
#include "data/TreasureBoxInfo.h"
#include "data/UpdateInfo.h"
#include "data/WeaponInfo.h"
#include "engine/Log.h"
#include "login/LoginScene.h"
#include "profile/ProfileRecords.h"
#include "profile/ServerReply.h"
#include "profile/UserInfo.h"
#include "ui/TheMessageBox.h"

namespace {

const char* const kTag = "login";
const char* const kTextsName = "text";
// Server texts with ids from here on are not stored.
constexpr int kFirstRefusedTextId = 100000;

using Rebuild = bool (*)(const rapidjson::Value& update);

template <class Table>
bool rebuildTable(const rapidjson::Value& update) {
    return Table::rebuildInfo(update);
}

struct TableUpdate {
    const char* name;
    Rebuild rebuild;
};

template <class Table>
constexpr TableUpdate updateOf() {
    return {Table::kUpdateKey, &rebuildTable<Table>};
}

const TableUpdate kTableUpdates[] = {
    updateOf<EndlessInfo>(),     updateOf<EndlessExchangeInfo>(), updateOf<EnemyInfo>(),
    updateOf<FarmInfo>(),        updateOf<FarmExchangeInfo>(),    updateOf<ItemShopInfo>(),
    updateOf<LevelInfo>(),       updateOf<LevelStarInfo>(),       updateOf<CharacterInfo>(),
    updateOf<RoleSkillInfo>(),   updateOf<TaskDailyInfo>(),       updateOf<TaskEventInfo>(),
    updateOf<TaskMissionInfo>(), updateOf<WeaponInfo>(),          updateOf<ChapterInfo>(),
    updateOf<UpdateInfo>(),      updateOf<PayRewardInfo>(),       updateOf<TreasureBoxInfo>(),
};

const TableUpdate* findTable(const std::string& name) {
    for (const TableUpdate& table : kTableUpdates)
        if (name == table.name) return &table;
    return nullptr;
}

// The notices of "systemNotice" when it is an array; elements that are not
// objects are skipped.
void applyNotices(const rapidjson::Value& updateMap) {
    const rapidjson::Value& list = ServerReply::memberAt(updateMap, "systemNotice");
    if (!list.IsArray()) return;
    std::vector<SystemNotice> notices;
    for (const rapidjson::Value& element : list.GetArray()) {
        if (!element.IsObject()) continue;
        notices.emplace_back(ServerReply::textAt(element, "title"), ServerReply::textAt(element, "content"),
                             ServerReply::intAt(element, "type"));
    }
    UserInfo::getInstance()->loadNotice(notices);
}

void applyTexts(const rapidjson::Value& updateMap) {
    const rapidjson::Value& texts = ServerReply::memberAt(updateMap, kTextsName);
    if (!texts.IsArray()) return;
    for (const rapidjson::Value& element : texts.GetArray()) {
        if (!element.IsObject()) continue;
        const int id = ServerReply::intAt(element, "id");
        if (id >= kFirstRefusedTextId) continue;
        DataController::inputNewText(id, ServerReply::textAt(element, "sc"));
    }
}

// True when every table rebuilt was replaced and written. A name listed
// again is applied once: the same entry would give the same table, and a
// reply repeating a name cannot make the work grow with the square of its
// size.
bool applyListed(const rapidjson::Value& names, const rapidjson::Value& updateMap) {
    bool allWritten = true;
    bool textsApplied = false;
    bool tableApplied[std::size(kTableUpdates)] = {};
    for (const rapidjson::Value& entry : names.GetArray()) {
        if (!entry.IsString()) continue;
        const std::string name(entry.GetString(), entry.GetStringLength());
        if (name == kTextsName) {
            if (!textsApplied) applyTexts(updateMap);
            textsApplied = true;
            continue;
        }
        const TableUpdate* table = findTable(name);
        if (!table) continue;
        bool& applied = tableApplied[table - kTableUpdates];
        if (applied) continue;
        applied = true;
        const rapidjson::Value* update = nullptr;
        if (updateMap.IsObject()) {
            const auto found = updateMap.FindMember(table->name);
            if (found != updateMap.MemberEnd()) update = &found->value;
        }
        if (!update) {
            engine::logWarning(kTag, "table update '" + name + "' is listed but not sent; the table stays");
            continue;
        }
        if (!table->rebuild(*update)) allWritten = false;
    }
    return allWritten;
}

}  // namespace

void LoginScene::connectSuccess(const char* reply) {
    _connect_done = true;
    _connect_ok = true;
    const ServerReply answer(reply);
    const int code = answer.code();
    if (code == 0) {
        connectError(reply);
        return;
    }
    const std::string message = answer.message();
    const rapidjson::Value& data = answer.data();
    if (code == 4) {
        _connect_done = true;
        _connect_ok = false;
        TheMessageBox::pushMessage(DataController::readStrFromId("10189"), TheMessageBox::_origin_attention,
                                   MessageEmptyCall);
        return;
    }
    if (code != 1) {
        TheMessageBox::pushMessage(message, TheMessageBox::_origin_attention, MessageEmptyCall);
        return;
    }
    const rapidjson::Value& updateMap = ServerReply::memberAt(data, "updateMap");
    applyNotices(updateMap);
    const rapidjson::Value& names = ServerReply::memberAt(data, "tableNames");
    if (!names.IsArray()) return;
    DataController::copyRestComplete();
    if (applyListed(names, updateMap))
        DataController::copyComplete();
    else
        engine::logWarning(kTag, "a table update was not stored; the next start installs the packaged tables");
}
