#pragma once
// The value records the player profile keeps in its lists. Pages, battle
// panels and the login scene read them by field, so the fields keep their
// names and order. Every record copies by value.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/Geometry.h"

// A server notice: type 1 goes to the mailbox notice tab, any other type is
// a marquee tip.
struct SystemNotice {
    SystemNotice(std::string title, std::string content, int type)
        : title(std::move(title)), content(std::move(content)), type(type) {}
    std::string title;
    std::string content;
    int type;
};

// One marquee text of the bottom bar.
struct TipHolder {
    std::string text;
    engine::Color3B colour;
};

// A role the player knows. Slot and kill-counter k belong to weapon type k
// (0 machine gun, 1 shotgun, 2 sniper rifle, 3 rocket launcher); a slot
// of -1 is empty.
struct RoleData {
    explicit RoleData(int id) : id(id) {}
    RoleData(int id, int equip0, int equip1, int equip2, int equip3, int kills0, int kills1, int kills2, int kills3,
             bool owned)
        : id(id),
          equip0(equip0),
          equip1(equip1),
          equip2(equip2),
          equip3(equip3),
          kills0(kills0),
          kills1(kills1),
          kills2(kills2),
          kills3(kills3),
          owned(owned) {}
    int id;
    int equip0 = -1;
    int equip1 = -1;
    int equip2 = -1;
    int equip3 = -1;
    int kills0 = 0;
    int kills1 = 0;
    int kills2 = 0;
    int kills3 = 0;
    bool owned = false;
};

// A main or daily task. The constructors take progress before done.
// collected holds the distinct values already counted by a main task whose
// goal is one particular value.
struct TaskData {
    TaskData(int id, int progress, bool done, bool claimed) : id(id), done(done), progress(progress), claimed(claimed) {}
    TaskData(int id, int progress, bool done, bool claimed, std::vector<int> collected)
        : id(id), done(done), progress(progress), claimed(claimed), collected(std::move(collected)) {}
    int id;
    bool done;
    int progress;
    bool claimed;
    std::vector<int> collected;
};

struct ItemData {
    ItemData(int id, int count) : id(id), count(count) {}
    int id;
    int count;
};

// Progress of one campaign level. The constructor takes the stars before
// unlocked.
struct LevelData {
    LevelData(int id, bool star1, bool star2, bool star3, bool unlocked, int clears, bool flag)
        : id(id), unlocked(unlocked), star1(star1), star2(star2), star3(star3), clears(clears), flag(flag) {}
    int id;
    bool unlocked;
    bool star1;
    bool star2;
    bool star3;
    int clears;
    bool flag;
};

struct EnemyInfoData {
    EnemyInfoData(int id, int kills) : id(id), kills(kills) {}
    int id;
    int kills;
};

// Kills made with one weapon family; weaponId is the family's weapon at the
// time the record was made.
struct WeaponForKill {
    WeaponForKill(int weaponId, int kills) : weaponId(weaponId), kills(kills) {}
    int weaponId;
    int kills;
};

// The state of one weapon family: weaponId 0 or less means not owned;
// priceCutEnd 0 means no price cut.
struct WeaponInfoData {
    WeaponInfoData(int family, int weaponId, int64_t priceCutEnd)
        : family(family), weaponId(weaponId), priceCutEnd(priceCutEnd) {}
    int family;
    int weaponId;
    int64_t priceCutEnd;
};

// Progress of one event: the accumulated total, the steps reached and the
// steps whose reward was taken.
struct EventData {
    EventData(int id, int total, int reached, int claimed) : id(id), total(total), reached(reached), claimed(claimed) {}
    int id;
    int total;
    int reached;
    int claimed;
};

struct MailData {
    MailData(int id, std::string title, bool read, bool received, int64_t time)
        : id(id), title(std::move(title)), read(read), received(received), time(time) {}
    int id;
    std::string title;
    bool read;
    bool received;
    int64_t time;
};

// An opened mail; other lists the attachments, "kind:id:count" items
// separated by ';'.
struct MailDetailedData {
    MailDetailedData(int id, std::string title, std::string content, int status, std::string other)
        : id(id), title(std::move(title)), content(std::move(content)), status(status), other(std::move(other)) {}
    int id;
    std::string title;
    std::string content;
    int status;
    std::string other;
};

struct RankingData {
    RankingData() = default;
    RankingData(int userId, std::string nickname, int score)
        : userId(userId), nickname(std::move(nickname)), score(score) {}
    int userId = 0;
    std::string nickname;
    int score = 0;
};

// Records are equal when every field is.
inline bool operator==(const RoleData& a, const RoleData& b) {
    return a.id == b.id && a.equip0 == b.equip0 && a.equip1 == b.equip1 && a.equip2 == b.equip2 &&
           a.equip3 == b.equip3 && a.kills0 == b.kills0 && a.kills1 == b.kills1 && a.kills2 == b.kills2 &&
           a.kills3 == b.kills3 && a.owned == b.owned;
}
inline bool operator==(const TaskData& a, const TaskData& b) {
    return a.id == b.id && a.done == b.done && a.progress == b.progress && a.claimed == b.claimed &&
           a.collected == b.collected;
}
inline bool operator==(const ItemData& a, const ItemData& b) { return a.id == b.id && a.count == b.count; }
inline bool operator==(const LevelData& a, const LevelData& b) {
    return a.id == b.id && a.unlocked == b.unlocked && a.star1 == b.star1 && a.star2 == b.star2 &&
           a.star3 == b.star3 && a.clears == b.clears && a.flag == b.flag;
}
inline bool operator==(const EnemyInfoData& a, const EnemyInfoData& b) { return a.id == b.id && a.kills == b.kills; }
inline bool operator==(const WeaponForKill& a, const WeaponForKill& b) {
    return a.weaponId == b.weaponId && a.kills == b.kills;
}
inline bool operator==(const WeaponInfoData& a, const WeaponInfoData& b) {
    return a.family == b.family && a.weaponId == b.weaponId && a.priceCutEnd == b.priceCutEnd;
}
inline bool operator==(const EventData& a, const EventData& b) {
    return a.id == b.id && a.total == b.total && a.reached == b.reached && a.claimed == b.claimed;
}
