#pragma once
// The player profile: one object for the whole process, reached through
// getInstance(). It exists from static initialisation on, every member zero
// or empty, and reads nothing until the profile load fills it. Pages, battle
// panels and the login scene read and change its members directly.
//
// Beside it lives the resume hook: what the application runs each time it
// comes back to the foreground. It does nothing unless a battle armed it
// (a closure that pauses that battle); leaving the battle clears it again.
//
// Saving: each part is one coded data file of the writable directory (with
// its ".backup" twin), rewritten whole by the rule that changed it; nothing
// is saved at exit. A list part is ";"-separated records of ":"-separated
// fields. The account password is not a profile file: it lives in the
// host's credential store.
//
// Indexes map a record id to its position in its list. Reading through an
// index yields the first record for an id it does not hold (the role rules
// read a role without a record as RoleData(id), as they say), but no lookup
// ever enters an id, and a change by id never lands on another record.
//
// Main thread only; nothing here is locked.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/MessageSender.h"
#include "battle/BattleData.h"
#include "profile/FormBody.h"
#include "profile/ProfileRecords.h"

namespace engine {
class Label;
}
class ServerReply;
class PayRewardInfo;

// The resume hook's idle value.
void userDoNothing();

class UserInfo {
public:
    static UserInfo* getInstance();

    // The process uses the one instance; other objects (a second profile
    // loaded from the same files to compare with) start as it does.
    UserInfo() = default;
    UserInfo(const UserInfo&) = delete;
    UserInfo& operator=(const UserInfo&) = delete;

    static void clearGameResumeCallBack();
    // An empty callable is refused with a warning and clears the hook.
    static void setGameResumeCallBack(std::function<void()> callback);
    // Runs the hook once; the hook stays as it is.
    static void doResumeCall();

    // Loads every static table from its file, in the order the tables need
    // (skills before roles). Touches no profile member: the login scene runs
    // it on a worker thread.
    static void preloaStatic();

    // --- the load ------------------------------------------------------------
    // Fills the profile from its saved parts, a missing part taking its
    // default (the initial-profile row, or the fixed values). Afterwards the
    // player is offline: login type -1, diamonds -1. Keeps the token, the
    // battle set-up, the mails and what only login replies set. Run after
    // preloaStatic has finished.
    void preloadData();
    // Every level of the table preset as won with three stars, then the
    // saved part over it (without one: level 1000 unlocked, no stars, no
    // clears); then the unlocks of every level with star 1 are handed to the
    // weapons and roles.
    void readChapterLevel();

    // --- account values around the load and the login pages --------------
    void setQuickRegisterData();
    void setRegisterData(const std::string& account, const std::string& password, const std::string& nickname);
    std::string getAccount() const { return _account; }
    std::string getPassword() const { return _password; }
    void setUserName(const std::string& nickname) { _nickname = nickname; }
    void setLogintype(int type) { _login_type = type; }

    // --- battle set-up ----------------------------------------------------
    // Each returns true when the battle may start. The campaign and next-
    // level set-ups spend the level's stamina; an elite level also needs an
    // attempt left (spent by the victory, not here). A level id the level
    // table lacks is refused (logged, false).
    bool setBattleData();
    bool setNextBattle();
    bool setBattleDataEndless();
    bool setBattleDataFarm();
    BattleData getBattleData() const { return _battle_setup; }
    // The equipped weapon families, one entry a slot (three), -1 for an
    // empty one; a missing list is created as three empty entries, a short
    // stored list reads -1 where it has no entry, a longer one is cut.
    std::vector<int> getWeaponIds();
    // Puts newFamily in place of the first entry equal to oldFamily; false
    // (nothing written) when newFamily is already equipped.
    bool setWeaponIds(int oldFamily, int newFamily);
    // Entries from count on read -1; a count of 2 or less also writes that
    // back.
    std::vector<int> getWeaponIdsByUp(int count);
    void setSelectedCharacter(int roleId);
    // Elite attempts left; 3 without a saved count.
    int getEliteNumber();
    void setEliteNumber(int n);
    // The title pair shown in battle; the next-level set-up advances it.
    void setLevelTitle(int chapter, int level);

    // --- battle results ---------------------------------------------------
    // Books a battle's end: killed enemy ids and the weapon families of the
    // player's kills (ids and families of 0 or less are skipped), the task
    // and event progress, the kill records, and the game counters. A win
    // counts only in the campaign.
    void checkBattleKilling(const std::vector<int>& killedEnemies, const std::vector<int>& killFamilies, bool won);
    // Books a campaign victory: stars (an elite level keeps none), unlocks,
    // clears, elite attempts, the star total. A level without a record or a
    // table row is refused (logged).
    void updateLevelStar(int levelId, bool star1, bool star2, bool star3);
    // Stars of the normal levels; sets main tasks of type 2 to the total.
    void updateStar();
    // A copy of the level's record; an id without one reads the first record
    // (a locked, starless record of the id when there are none).
    LevelData getLevelDataById(int levelId);
    // Add kills to a record found by id; an id without a record changes
    // nothing. Nothing is saved.
    void updataEnemy(int enemyId, int n);
    void updataWeaponForKill(int family, int n);
    void updateRoleKilling(int roleId, int machine, int shot, int rifle, int rocket);
    // Sets both counters and saves them.
    void updataGameData(int games, int wins);
    // Percent of the battles played that were won, rounded down.
    int getWinrate() const;
    void setEndlessData(int plays, int64_t cooldownEnd);
    // Seconds left of the endless cooldown, 0 once it has ended.
    int upDateEndlessTime(int unused);
    // A time of 0 or less keeps the stored one. Nothing is saved.
    void updataFarmData(int64_t time, int value);

    // --- list parts: text, writer, parser, reader -------------------------
    // Writers return true when the file and its twin hold the text.
    std::string getRoleString();
    bool writeRole();
    void analysisRole(std::string text);
    void readRole();

    // Families 100 to 999 only, in family order.
    std::string getWeaponString();
    bool writeWeapon();
    void analysisWeapon(std::string text);
    // Fills the seen marks and the weapon families.
    void readWeapon();

    std::string getCheckWeaponString();
    bool writeCheckWeapon();
    void analysisCheckWeapon(std::string text);

    std::string getMainTaskString();
    bool writeMainTask();
    void analysisMainTask(std::string text);
    void readMainTask();

    // Starts with the day number (wall-clock seconds / 86400).
    std::string getDailyTaskString();
    bool writeDailyTask();
    void analysisDailyTask(std::string text);
    void readDailyTask();

    std::string getEventTaskString();
    bool writeEventTask();
    void analysisEventTask(std::string text);
    void readEventTask();

    std::string getItemString();
    bool writeItem();
    void analysisItem(std::string text);
    void readItem();

    // Also adds kills x the enemy's point value to _total_kills (callers
    // set it to 0 first when they want the sum).
    std::string getEnemyString();
    bool writeEnemy();
    void analysisEnemy(std::string text);
    void readEnemy();

    std::string getWeaponForKillString();
    bool writeWeaponForKill();
    void analysisWeaponForKill(std::string text);
    void readWeaponForKill();

    std::string getChapterLevelString();
    bool writeChapterLevel();
    // Records of exactly seven fields update the level they name.
    void analysisChapterLevel(std::string text);

    // --- insertion rules --------------------------------------------------
    void pushNewRole(RoleData role);
    void pushItemData(ItemData item);
    void pushNewLevel(LevelData level);
    void pushNewEnemy(EnemyInfoData enemy);
    void pushNewWeaponForKill(WeaponForKill record);
    void pushMainTaskData(TaskData task);
    void pushDailyTaskData(TaskData task);
    void pushNewEvent(EventData event);
    void pushNewMail(MailData mail);

    // --- weapons ------------------------------------------------------------
    // A family is the set of weapon rows sharing one "name" value. A lookup
    // of a family without an entry first enters {family, -1, 0}. A row's
    // level is the second number of its "level" cell.
    //
    // Gives the player a weapon row; a row of lower level never replaces a
    // higher one of its family; a new row of level 0 raises the red point of
    // its type even then. The family's kill record follows (see
    // followKillRecord). Saves nothing.
    void pushNewWeapon(int weaponId);
    // Moves a family to a row of its own of the same or a higher level; ends
    // its price cut, gives the family its kill record or moves the record
    // along, saves both parts and recounts the weapon red points. Anything
    // else changes nothing.
    void upgradeWeaponByName(int family, int weaponId);
    int getWeaponIdByName(int family);
    // A copy of the family's entry. While the family holds weapon 20400, a
    // running cut (end above 10) always shows one hour left (kept, not saved).
    WeaponInfoData getWvisibleWeaponsDataByName(int family);
    // Current weapon ids of the owned families 100 to 999, in family order.
    std::vector<int> getVisibleWeapons();
    // Some owned weapon has a next row and costs strictly less than the gold
    // (price type 0) or the known diamonds (any other type).
    bool isWeaponUpable();
    // The treasure box's two-hour price cut: offered when no cut runs and the
    // family has no weapon of level 1 or more; cutting gives an unowned
    // family the weapon and saves the weapon part (and the kill part when
    // the family gained its kill record).
    bool checkWeaponPriceCut(int family);
    void cutWeaponPrice(int weaponId);
    // A family without a weapon takes this one; its kill record follows.
    // Saves nothing.
    void checkAndUnlockWeaponById(int weaponId);
    // The weapon rewards of the endless exchanges already taken.
    void checkAndUnlockWeaponByEndless();
    // Marks a family seen and recounts the weapon red points. Saves nothing
    // (the weapon page writes the seen marks).
    void checkWeapon(int family);

    // --- roles --------------------------------------------------------------
    // A role without a record reads as RoleData(id): empty slots, no kills,
    // not owned.
    RoleData getRoleDataById(int roleId);
    bool isCharacterAvailable(int roleId);
    // Owns the role (a character-table role without a record gets one),
    // saves the roles and recounts their red point.
    void buyRoleById(int roleId);
    // Note the order: machine gun, sniper rifle, shotgun, rocket launcher;
    // values above 0 go into slots 0, 2, 1 and 3, the others leave their
    // slot. Saves the roles.
    void setRoleEquipById(int roleId, int machine, int rifle, int shotgun, int rocket);
    // Slot 0 to 3 becomes empty; other numbers change nothing. Saves the
    // roles either way.
    void unloadRoleEquipById(int roleId, int slot);

    // --- currencies, stamina, items ---------------------------------------
    // The regeneration step: one point per full 300 s since the last step,
    // up to the maximum; true when it sent the server time check. A clock
    // set back costs one point per 300 s, taken once per clock-back.
    bool updateActionCooling();
    // Spend n (a negative n adds). Too little: a box says so, false.
    bool useGold(int n);
    bool useAction(int n);
    void viewDiamond();
    // An item without a record counts 0; using it fails.
    int getItemNumber(int itemId);
    // Saves nothing (the caller saves).
    bool useItem(int itemId, int n);
    // An item without a record gets one. Saves the items.
    void addItem(int itemId, int n);

    // --- task and event progress ------------------------------------------
    // Every record of the type counts the report; the first three recount
    // their red point.
    void updateMainTaskByType(int type, int n);
    void updateDailyTaskByType(int type, int n);
    void updateEventByType(int type, int n, int key);
    // Raises progress to at least value / adds value to the collected ones.
    void rsetMainTaskDataByType(int type, int value);
    void insertMainTaskDataByType(int type, int value);
    // One record by position; each saves its kind's part.
    void upDateMainTaskData(int index, int n);
    void rsetMainTaskData(int index, int value);
    void insertMainTaskData(int index, int value);
    void upDateDailyTaskData(int index, int n);
    void upDateEventTaskData(int index, int n, int key);
    // Books a claim: a main task turns into the next of its chain in place
    // (or stays, claimed, at the chain's end); a daily task is claimed.
    void updateMainTask(int taskId);
    void updateDailyTask(int taskId);
    // The display order: by id, the ready records brought forward; the
    // indexes follow.
    std::vector<TaskData> getMainTaskDatas();
    std::vector<TaskData> getDailyTaskDatas();
    void updataEventDatas();
    void updataGuideData(int value, int key);

    // --- red points: each recounts its keys from the records --------------
    void updataRoleRed();       // 0
    void updataWeaponRed();     // 1 to 4
    void updataDailyTaskRed();  // 5
    void updataMainTaskRed();   // 6
    void updataTaskRed();       // 7
    void updataMailRed();       // 8
    void updataDayRed();        // 9
    void updataEventRed();      // 10

    // --- top-up records and reward tiers ------------------------------------
    // The records of _recharge_last ("amount:day" cut at ';', a third field
    // ignored), amount in 64 bits; a record without a day, or whose amount
    // or day is not a decimal integer, is no top-up and is left out.
    struct TopUp {
        int64_t amount = 0;
        int day = 0;
    };
    std::vector<TopUp> topUpRecords() const;
    // The sum of the amounts of the records whose day lies in [first, last],
    // held to the 64-bit range.
    int64_t topUpSum(int first, int last) const;
    // A tier is reached when its window's sum is at least its diamond
    // value, claimed when its id is among _recharge_exchange's.
    bool topUpReached(const PayRewardInfo& tier) const;
    bool topUpClaimed(int payRewardId) const;
    // Recounts 7, 6 and 5; true when more than two wait, or a finished main
    // task rewards a role or a weapon.
    bool checkAwardMuch();

    // --- levels -----------------------------------------------------------
    // Overwrites the record of a level id; an id without a record changes
    // nothing. Saves nothing.
    void updataChapterLevel(int levelId, bool star1, bool star2, bool star3, bool unlocked, int clears, bool flag);

    // --- single-value parts -----------------------------------------------
    bool writeGold(int n);
    void readGold();
    bool writeAction(int n);
    // Stamina, its maximum and the time of its last regeneration step.
    void readAction();
    // Stamina of 11 or less becomes 12, saved and shown.
    void actionProtect();

    // "time:games:wins"
    bool writeGameData();
    void analysisGameData(std::string text);
    // Without a saved part: now, 0, 0, saved at once.
    void readGameData();

    // "time;value"; read, but no rule writes it.
    std::string getFarmDataString();
    bool writeFarmData();
    void analysisFarmData(std::string text);
    void readFarmData();

    // --- positional parts: ";" then the value of key 0, 1, 2 ... ----------
    // Building the text enters every missing key up to the largest with 0.
    std::string getGuideString();
    bool writeGuideData();
    // The guide defaults, then key i takes piece i.
    void analysisGuideData(std::string text);
    void readGuideData();

    std::string getTipString();
    bool writeTipData();
    // Red-point keys 0 to 10 become 0; the saved part is never read back.
    void readTipData();
    // Sets one red-point counter and saves the red-point part.
    void updataTipData(int key, int value);

    // --- account parts ----------------------------------------------------
    // Account and guest account as coded files, the password in the
    // credential store. True when all three were stored.
    bool saveLoginInfo();
    // The account rule saveLoginInfo follows, for one account and its
    // password: the account a coded file, the password in the credential
    // store (an empty one erased), an older coded copy of it removed. True
    // when both were stored. Touches no member.
    static bool storeAccount(const std::string& account, const std::string& password);
    // A part that cannot be read gives an empty text. Moves a password kept
    // in an older coded file into the credential store.
    void readAccountData();

    // --- game-server requests: the frame -----------------------------------
    // A request shows the loading overlay, keeps the page's callback in
    // _pending_callback (run only on success, kept until the next request
    // replaces it) and sends; the transport answers before sendMessage
    // returns. Every failure ends in the connection-lost path.
    //
    // The login-required prompt ("10127"), shown instead of a request while
    // offline; its confirm leads to the re-login scene from the menu.
    void pushLoginMode();
    void pushLoginModeOK();
    // Connection lost: offline, "try_reconnect", the message "10136" (a
    // toast during a tutorial step); its OK leads to the re-login scene
    // from the menu, and only closes the box anywhere else.
    void pushReconect();
    void pushReconectOK();
    // Result code 10.
    void getGameServer();
    void getGameServerSuccess();
    void getGameServerError();

    // The failure handlers, one per request family: overlay hidden, then
    // the connection-lost path. The transport's text is not read.
    void onComTaskError(const char* text);
    void onComEventError(const char* text);
    void onlookMailError(const char* text);
    void onlookEndlessError(const char* text);
    void onlookFarmError(const char* text);
    void onlookScoreError(const char* text);
    void doChangeNameError(const char* text);
    void doRedeemCodeError(const char* text);
    void onComEndlessError(const char* text);
    void onComFarmError(const char* text);
    void onUseDiamondError(const char* text);
    void doShopBuyError(const char* text);
    void doFirstRechargeError(const char* text);
    void doRechargeReceiveError(const char* text);
    void UpdateError(const char* text);
    void GameLoginError(const char* text);
    // The automatic upload shows no overlay, so it hides none.
    void AutoUpdataError(const char* text);

    // Steps the requests share.
    // "userId" and "token", the first two pairs of most bodies.
    FormBody sessionBody() const;
    // Overlay hidden, then the connection-lost path.
    void requestFailed();
    // Runs a copy of _pending_callback (it may start the next request);
    // an empty one is skipped.
    void runPendingCallback();
    // The request of a page: the loading overlay, the page's callback kept
    // in _pending_callback, then the request with its two handlers.
    void sendPageRequest(const char* path, const std::string& body, std::function<void()> callback,
                         const MessageCallback& failure, const MessageCallback& success);
    // A message box with the text as given (or the text of an id), the
    // default title and no follow-up.
    static void showServerMessage(const std::string& text);
    static void showTextMessage(const char* textId);
    // Diamonds as the server counts them, passed to the menu's counter.
    void setDiamondFromServer(int diamonds);
    // Diamonds left after a purchase: what was spent (when more than 0)
    // counts as task and event progress, then the count is set.
    void spendDiamondsTo(int diamondsLeft);
    // Reward gold and stamina, added through the spending rules (saved and
    // passed to the menu's counters).
    void grantGold(int amount);
    void grantStamina(int amount);
    // A reward role: a record with empty slots and no kills, added when the
    // character table has the role and the profile does not; saves roles.
    void grantRole(int roleId, bool owned);
    // A reward weapon; a family new to the player gets its kill record, one
    // that has a record keeps it and its kills. Saves the weapons and the
    // kill records.
    void grantWeapon(int weaponId);

    // --- profile upload and server time check ------------------------------
    // The whole profile as a form body; withSession 1 starts with the user
    // id and token. Recomputes _total_kills.
    std::string getUpDate(int withSession);
    // Account, password, nickname and version, then the upload body.
    // _save_version becomes 0 when the stored account is another.
    std::string getRegisterBuffer();
    void UpdateStart();
    void UpdateSuccess(const char* reply);
    // The automatic upload; sends nothing while offline (login type below 0).
    void AutoUpdata();
    void AutoUpdataSuccess(const char* reply);
    void checkCTimeSuccess(const char* reply);
    void checkCTimeError(const char* text);

    // --- login data intake --------------------------------------------------
    // The account and the server's lists of a login or registration reply.
    void logIn(const std::string& token, const std::string& userId, const std::string& account,
               const std::string& nickname, const int& loginType, const int& serverMaxVersion,
               const int& serverEndVersion, const int& diamonds, const std::string& endlessList,
               const std::string& farmList, const std::string& mainTaskList, const std::string& dailyList,
               const std::string& eventList, const std::string& mailList, const int& dailyFlag,
               const int64_t& vipEndMillis, const std::string& firstCheckpoints, const std::string& endlessExchange,
               int loginDays, const std::string& rechargeExchange, const std::string& rechargeLast,
               const int64_t& lastLoginTime);
    // The server's copy of the game data, replacing the local parts. The
    // elite day comes in days since 1 January 1970 and is stored as the home
    // page keeps it, the day of the year of that date (0 for 1 January).
    void logData(int gold, int action, int actionMax, int64_t actionTime, int64_t dateTime, int totalScore,
                 std::string farmData, std::string gameData, std::string roles, std::string weapons,
                 std::string levels, std::string mainTasks, std::string dailyTasks, std::string eventPart,
                 std::string items, std::string vipData, std::string enemies, std::string weaponKills,
                 std::string selectedCharacter, std::string selectedChapter, std::string guide,
                 std::string eventList, int eliteNumber, int eliteDay);
    // Type 1 notices go to the mailbox, the others to the marquee.
    void loadNotice(std::vector<SystemNotice>& notices);
    void setFirstcheckpoint(std::string levelIds);
    // The level's first-clear diamonds are claimed: the server's list names it.
    bool isFirstClearClaimed(int levelId) const;
    void setTipView(engine::Label* label);
    std::string getUserId(int width) const;
    // The profile's own login request and its reply.
    void GameLogin();
    void GameLoginSuccess(const char* reply);

    // A success reply ("resultCode" 1) of "/login.json" or "/register.json"
    // taken into the profile; every caller of either request hands its reply
    // here (UserInfoLoginReply.cpp). False, with nothing saved or changed,
    // when the reply is no usable success: another code, "data" or
    // "data"."usersL" not an object, "data"."token" or "usersL"."account"
    // not a text. Otherwise, in order:
    //   login     the account files, the sign-in report, logIn, and the
    //             server's client data when their version differs from the
    //             profile's (or the profile knows none) and "userc" holds
    //             them (toast "Download_Tag", logData);
    //   register  when the device held an account (its file two characters
    //             or more), every profile part emptied, toast "Redata_Tag"
    //             and the profile reloaded, the request's account, password
    //             and nickname kept across; then the account files and logIn.
    enum class LoginReplyKind { Login, Register };
    bool takeLoginReply(const ServerReply& reply, LoginReplyKind kind);

    // --- endless and farm results and exchanges ------------------------------
    void endlessCompleteLink(int bitcoin, int score);
    void farmCompleteLink(int bitcoin, int score);
    void specialModeLinkSuccess(const char* reply, int mode, int score);
    void specialModeLinkError(const char* text);
    void completeEndLess(int exchangeId, std::function<void()> callback);
    void onComEndlessSuccess(const char* reply, int exchangeId);
    void completeFarm(std::function<void()> callback);
    void onComFarmSuccess(const char* reply);

    // --- task and event claims ------------------------------------------------
    void completeMainTask(int taskId, std::function<void()> callback);
    void completeDailyTask(int taskId, std::function<void()> callback);
    void onComMainTaskSuccess(const char* reply, int taskId);
    void onComDailyTaskSuccess(const char* reply, int taskId);
    void completeEventOnce(int eventId, std::function<void()> callback);
    void onComEventSuccess(const char* reply, int eventId);

    // --- mail, rankings, name change, redeem codes ---------------------------
    void recivedMail(int mailId, std::function<void()> callback);
    void onrecivedMailSuccess(const char* reply);
    // The callback receives the whole reply text, unread.
    void lookMail(int mailId, std::function<void(std::string)> callback);
    void deletedMail(int mailId, std::function<void(std::string)> callback);
    // Sets a flag that is not set yet; never clears one. Saves nothing.
    void updateMailByType(int mailId, int read, int received);
    void lookEndlessRanking(std::function<void()> callback);
    void lookFarmRanking(std::function<void()> callback);
    void lookScoreRanking(std::function<void()> callback);
    void onlookEndlessSuccess(const char* reply);
    void onlookFarmSuccess(const char* reply);
    void onlookScoreSuccess(const char* reply);
    void doChangeName(std::string nickname, std::function<void()> callback);
    void doChangeNameSuccess(const char* reply);
    void doRedeemCode(std::string code, std::function<void()> callback);
    void doRedeemCodeSuccess(const char* reply);

    // --- shop, diamonds, treasure boxes, reward tiers ------------------------
    // 0: too few diamonds (the shop is offered, nothing sent); 1: sent.
    int useDiamond(int price, int type, int typeId, std::function<void()> callback);
    void onUseDiamondSuccess(const char* reply);
    void doShopBuy(int itemShopId, std::function<void()> callback);
    void doShopBuySuccess(const char* reply);
    // The callback receives the diamonds won, 0 on any failure and at once
    // while offline.
    void openTreasureBox(int treasureId, std::function<void(int)> callback);
    void openTreasureBoxSuccess(const char* reply);
    void openTreasureBoxError(const char* text);
    void doFirstRecharge(int levelId, std::function<void()> callback);
    void doFirstRechargeSuccess(const char* reply);
    void doRechargeReceive(int payRewardId, std::function<void()> callback);
    void doRechargeReceiveSuccess(const char* reply);

    // --- members (the order is part of the contract) ----------------------
    int _gold = 0;
    int _diamond = 0;  // -1 until a server reply gives the count
    int _action = 0;
    int _action_max = 0;
    int64_t _action_check_time = 0;
    int _endless_score = 0;
    int _endless_coin = 0;
    std::string _endless_exchange;
    bool _endless_flag = false;
    int _endless_time = 0;
    int64_t _endless_cooldown_end = 0;
    int _endless_reset_time = 0;
    int _farm_score = 0;
    int _farm_coin = 0;
    int _farm_exchange_id = 0;
    bool _farm_exchange_done = false;
    int _farm_time = 0;
    int _farm_data_value = 0;
    int64_t _farm_data_time = 0;
    int _farm_reset_time = 0;
    std::vector<TipHolder> _tips;
    std::string _user_id;
    std::string _token;
    std::string _account;
    std::string _password;
    std::string _nickname;
    std::string _quick_account;
    int _login_type = 0;  // -1 offline, above 0 logged in, 2 bound account
    int _save_version = 0;
    int _daily_reset = 0;  // 1: the next daily-task parse gives fresh tasks
    int64_t _vip_end_time = 0;
    int64_t _last_login_time = 0;
    std::vector<SystemNotice> _notices;
    std::vector<ItemData> _items;
    std::map<int, int> _item_index;
    std::map<int, bool> _checked_weapons;  // by weapon family
    std::map<int, WeaponInfoData> _weapons;  // by weapon family
    std::vector<RoleData> _roles;
    std::map<int, int> _role_index;  // -1: a character-table role without a record
    int _selected_character = 0;
    std::vector<TaskData> _main_tasks;
    std::map<int, int> _main_task_index;
    std::map<int, std::vector<int>> _main_tasks_by_type;  // positions by missionType
    std::vector<TaskData> _daily_tasks;
    std::map<int, int> _daily_task_index;
    std::map<int, std::vector<int>> _daily_tasks_by_type;
    std::vector<EventData> _saved_events;  // as last parsed from an event text
    std::vector<EventData> _events;
    std::map<int, int> _event_index;
    std::map<int, std::vector<int>> _events_by_type;
    std::vector<MailData> _mails;
    std::map<int, int> _mail_index;
    std::vector<EnemyInfoData> _enemies;
    std::map<int, int> _enemy_index;
    std::vector<WeaponForKill> _weapon_kills;
    std::map<int, int> _weapon_kill_index;  // by weapon family
    int _selected_level = 0;
    int _selected_chapter = 0;
    int _selected_endless = 0;
    int _selected_farm = 0;
    std::vector<LevelData> _levels;
    std::map<int, int> _level_index;
    std::function<void()> _pending_callback;
    std::function<void(int)> _treasure_callback;
    BattleData _battle_setup;  // the set-up handed to the next battle
    int _total_stars = 0;
    std::vector<RankingData> _rankings;
    int64_t _game_data_time = 0;
    int _games = 0;
    int _wins = 0;
    int _total_kills = 0;
    int _special_mode = 0;
    int64_t _farm_last_time = 0;
    std::map<int, int> _guide_data;
    std::map<int, int> _tip_data;
    int _vip_days = 0;
    std::vector<int> _first_checkpoint;
    int _login_days = 0;
    std::string _recharge_exchange;
    std::string _recharge_last;
    bool _time_check_pending = false;
    RankingData _my_ranking;

private:
    // Empties a task list, its index and its positions by type (with an
    // empty entry for every type the table uses).
    void clearMainTasks();
    void clearDailyTasks();
    // Raises a red-point counter by one.
    void addTipPoint(int key);
    // Fills the set-up's weapon slots from the equipped families and the
    // selected character.
    void fillWeaponSlots();
    // The character fields of the set-up from the selected character.
    void fillCharacter();
    // The entry of a family, entered as {family, -1, 0} when missing.
    WeaponInfoData& weaponFamily(int family);
    // Keeps the family's kill record in step with the weapon it holds: a
    // family that holds a bought weapon and has no record gets (weapon, 0
    // kills), as the load would give it; a record keeps its kills and takes
    // the family's current weapon. True when the kill list changed (the
    // caller saves it).
    bool followKillRecord(int family);

    // The running clock-back already charged to stamina: its 300 s periods
    // and the check time they were counted from. Kept in its own part, so a
    // restart does not charge them again.
    int64_t _clock_back_charged = 0;
    int64_t _clock_back_check_time = 0;
    // The periods charged against the present check time (0 once the check
    // time has moved on).
    int64_t chargedClockBack() const;
    // Records and saves the periods charged against the present check time.
    void setChargedClockBack(int64_t periods);
    void readChargedClockBack();

    static UserInfo _userInfo;
    static std::function<void()> _game_on_resume_callback;
};
