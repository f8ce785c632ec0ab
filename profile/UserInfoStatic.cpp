// The load of every static table, run by the login scene's table worker.

#include "data/ChapterInfo.h"
#include "data/CharacterInfo.h"
#include "data/EndlessExchangeInfo.h"
#include "data/EndlessInfo.h"
#include "data/EnemyInfo.h"
#include "data/FarmExchangeInfo.h"
#include "data/FarmInfo.h"
#include "data/GuideInfo.h"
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
#include "data/UserInitializationInfo.h"
#include "data/VipBuyInfo.h"
#include "data/VipInfo.h"
#include "data/WeaponInfo.h"
#include "profile/UserInfo.h"

// The skills come before the roles: a role row copies its skill rows as it loads.
void UserInfo::preloaStatic() {
    GuideInfo::preloadInfo();
    RoleSkillInfo::preloadInfo();
    CharacterInfo::preloadInfo();
    WeaponInfo::preloadInfo();
    ItemShopInfo::preloadInfo();
    VipBuyInfo::preloadInfo();
    VipInfo::preloadInfo();
    EndlessInfo::preloadInfo();
    FarmInfo::preloadInfo();
    EndlessExchangeInfo::preloadInfo();
    FarmExchangeInfo::preloadInfo();
    TaskMissionInfo::preloadInfo();
    TaskDailyInfo::preloadInfo();
    TaskEventInfo::preloadInfo();
    ChapterInfo::preloadInfo();
    LevelInfo::preloadInfo();
    LevelStarInfo::preloadInfo();
    EnemyInfo::preloadInfo();
    UserInitializationInfo::preloadInfo();
    UpdateInfo::preloadInfo();
    TreasureBoxInfo::preloadInfo();
    PayRewardInfo::preloadInfo();
}
