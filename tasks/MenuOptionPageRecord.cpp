/*
 * Builds the record tab from the user profile and fills its two row lists a little at a time. init
 * places three independent panels, and one that cannot be made is left out without failing the
 * tab. Weapon records are first sorted into one bucket per type; choosing a tab copies its bucket
 * and restarts a cursor, which the scheduled initWeapon walks row by row. initEnemy walks the
 * profile's enemies the same way and adds up the score as rows appear. A separate one-second timer
 * refreshes the play time, and the ranking popup opens when the server's reply comes in.
 */
#include "tasks/MenuOptionPageRecord.h"

#include <climits>
#include <new>
#include <string>

#include "data/DataController.h"
#include "data/WeaponInfo.h"
#include "engine/Director.h"
#include "engine/NodeHandle.h"
#include "engine/TextureCache.h"
#include "menu/MenuScene.h"
#include "profile/UserInfo.h"
#include "tasks/MenuOptionPageMonster.h"
#include "tasks/MenuOptionPageWeapon.h"
#include "tasks/MenuRankingPage.h"
#include "ui/ClickButton.h"
#include "ui/NodePlacement.h"
#include "ui/ScrollHolder.h"

using engine::Color3B;
using engine::Vec2;

namespace {

const char* const kFont = "fonts/text.ttf";
constexpr float kRatingTextSize = 20.f;
constexpr float kMonsterTextSize = 15.f;
const Color3B kGreen(98, 243, 122);
constexpr int64_t kDay = 86400;

const Vec2 kRowOffset(640.f, 0.f);

// The tabs M, S, R and B: weapon types 0 to 3.
const struct {
    const char* stem;
    // Horizontal places on the weapon panel, 143 apart; the tabs share the y of 187.
    float x;
} kTypeTabs[4] = {
    {"Menu_Option_Page_record_wqbq_jq", 95.f},
    {"Menu_Option_Page_record_wqbq_sd", 238.f},
    {"Menu_Option_Page_record_wqbq_jj", 381.f},
    {"Menu_Option_Page_record_wqbq_ld", 524.f},
};

// Addition that stops at the 64-bit limits instead of wrapping. A sum can overflow only when both
// operands have the same sign, so the sign of b alone tells which limit was passed: INT64_MAX plus
// 1 stays INT64_MAX.
int64_t saturatingAdd(int64_t a, int64_t b) {
    int64_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum)) return b > 0 ? INT64_MAX : INT64_MIN;
    return sum;
}

// The cursors and counts are ints, so a larger size is cut to INT_MAX rather than turning
// negative.
int countOf(size_t size) { return size > static_cast<size_t>(INT_MAX) ? INT_MAX : static_cast<int>(size); }

engine::Label* label(const std::string& text, float size, engine::Node* parent, const Vec2& at, const Vec2& anchor) {
    return ui::placed(engine::Label::createWithTTF(text, kFont, size), parent, at, anchor);
}

// Gives null when the panel or the list cannot be had. The fill steps accept a null list: they
// still run through their records, but make no rows.
ScrollHolder* makeList(engine::Node* panel, float halfWidth, float halfHeight, int spacing, int restX, const Vec2& at) {
    if (!panel) return nullptr;
    ScrollHolder* list = ScrollHolder::create(halfWidth, halfHeight, true, spacing);
    if (!list) return nullptr;
    list->setOrginLocation(restX, 0);
    return ui::placed(list, panel, at);
}

}  // namespace

MenuOptionPageRecord* MenuOptionPageRecord::createPage() {
    auto* tab = new (std::nothrow) MenuOptionPageRecord;
    return engine::finishCreate(tab, tab && tab->init());
}

// Splits seconds into days, hours, minutes and seconds. For 90061 the values are 1, 1, 1 and 1:
// 90061 / 86400 is 1, 25 % 24 is 1, 1501 % 60 is 1, and 1 second is left. A negative span gives
// negative parts, so -61 becomes 0, 0, -1, -1.
std::string MenuOptionPageRecord::playTimeText(int64_t d) {
    // Division truncates toward zero and the remainder takes d's sign.
    return DataController::formatIntegers(DataController::readStrFromId("10123"),
                                          {d / kDay, d / 3600 % 24, d / 60 % 60, d % 60});
}

// --- building ------------------------------------------------------------------

bool MenuOptionPageRecord::init() {
    if (!engine::Node::init()) return false;
    // Must be read before the panels are built, since they are centred across the width and
    // measured down from the top. At 640 x 960 they stand at x 320 and y 707, 458 and 237.
    _visible_size = engine::Director::getInstance()->getVisibleSize();
    buildRatingPanel();
    buildWeaponPanel();
    buildMonsterPanel();
    if (MenuScene* menu = MenuScene::getInstance()) menu->resetBackCall();
    schedule([this](float dt) { updateTime(dt); }, kClockTick, kClockKey);
    return true;
}

void MenuOptionPageRecord::buildRatingPanel() {
    _rating_panel =
        ui::placed(engine::Sprite::createWithSpriteFrameName("Menu_Option_Page_record_pingji_bg.png"), this,
                   Vec2(_visible_size.width / 2.f, _visible_size.height - 253.f));
    if (!_rating_panel) return;
    const UserInfo* profile = UserInfo::getInstance();
    const Vec2 leftMiddle(0.f, 0.5f);
    _time_label = label(DataController::formatIntegers(DataController::readStrFromId("10123"), {1, 1, 1, 1}),
                        kRatingTextSize, _rating_panel, Vec2(155.f, 86.f), leftMiddle);
    if (_time_label) _time_label->setColor(kGreen);
    _games_label = label(DataController::formatIntegers(DataController::readStrFromId("10124"), {profile->_games}),
                         kRatingTextSize, _rating_panel, Vec2(155.f, 45.f), leftMiddle);
    if (_games_label) _games_label->setColor(kGreen);
    // Anchored by its right edge, so a longer rate grows to the left from x 375 and the edge stays
    // in line.
    _winrate_label =
        label(DataController::formatIntegers(DataController::readStrFromId("10125") + "%", {profile->getWinrate()}),
              kRatingTextSize, _rating_panel, Vec2(375.f, 45.f), Vec2(1.f, 0.5f));
    if (_winrate_label) _winrate_label->setColor(Color3B(219, 136, 29));
    _ranking_button = ui::placed(ClickButton::create("Menu_Option_Page_record_bt_ph_0.png",
                                                     "Menu_Option_Page_record_bt_ph_1.png",
                                                     "Menu_Option_Page_record_bt_ph_1.png"),
                                 _rating_panel, Vec2(600.f, 68.f), Vec2(1.f, 0.5f));
    if (_ranking_button) _ranking_button->setReleasedCallBack([this] { onRankingButton(); });
}

void MenuOptionPageRecord::buildWeaponPanel() {
    _weapon_panel = ui::placed(engine::Sprite::createWithSpriteFrameName("Menu_Option_Page_record_wq_bg.png"), this,
                               Vec2(_visible_size.width / 2.f, _visible_size.height - 502.f));
    if (!_weapon_panel) return;
    void (MenuOptionPageRecord::*const handlers[4])() = {
        &MenuOptionPageRecord::onButtonForM, &MenuOptionPageRecord::onButtonForS,
        &MenuOptionPageRecord::onButtonForR, &MenuOptionPageRecord::onButtonForB};
    for (int type = 0; type < 4; ++type) {
        const std::string stem = kTypeTabs[type].stem;
        // The normal look is "_1", the selected one "_0".
        ClickButton* tab = ui::placed(ClickButton::create(stem + "_1.png", stem + "_0.png", stem + "_0.png"),
                                      _weapon_panel, Vec2(kTypeTabs[type].x, 187.f), Vec2(0.5f, 0.f));
        if (!tab) continue;
        // Copied into the callback by value, because the handlers array is local and gone by the
        // time a tab is pressed.
        const auto handler = handlers[type];
        tab->setPressedCallBack([this, handler] { (this->*handler)(); });
        _tab_buttons[type] = tab;
    }
    for (const WeaponForKill& record : UserInfo::getInstance()->_weapon_kills) {
        const WeaponInfo row = WeaponInfo::getInfoById(record.weaponId);
        // Drops weapons that are not owned, and also keeps the type within 0 to 3, the valid
        // indexes of _kills_by_type used on the next line.
        if (row.level <= 0 || row.type < 0 || row.type > 3) continue;
        _kills_by_type[row.type].push_back(record);
    }
    _weapon_list = makeList(_weapon_panel, 301.f, 95.f, kWeaponSpacing, -217, Vec2(310.f, 97.f));
    // Opens the tab on type 0. This has to follow the sorting loop, because selectType copies the
    // bucket as it stands at that moment.
    onButtonForM();
}

void MenuOptionPageRecord::buildMonsterPanel() {
    _monster_panel = ui::placed(engine::Sprite::createWithSpriteFrameName("Menu_Option_Page_record_gw_bg.png"), this,
                                Vec2(_visible_size.width / 2.f, _visible_size.height - 723.f));
    if (!_monster_panel) return;
    const Vec2 rightMiddle(1.f, 0.5f), leftMiddle(0.f, 0.5f);
    _kills_caption = label(DataController::readStrFromId("10012"), kMonsterTextSize, _monster_panel,
                           Vec2(200.f, 229.f), rightMiddle);
    // Sample text; the sum at the end of this method replaces it.
    _kills_total_label = label("999858", kMonsterTextSize, _monster_panel, Vec2(205.f, 229.f), leftMiddle);
    _score_caption = label(DataController::readStrFromId("10013"), kMonsterTextSize, _monster_panel,
                           Vec2(420.f, 229.f), rightMiddle);
    _score_total_label = label("999858", kMonsterTextSize, _monster_panel, Vec2(425.f, 229.f), leftMiddle);
    _enemy_list = makeList(_monster_panel, 304.f, 93.f, kEnemySpacing, -233, Vec2(313.f, 114.f));

    const std::vector<EnemyInfoData>& enemies = UserInfo::getInstance()->_enemies;
    // The cursor and count must be in place before the fill is scheduled, since initEnemy takes a
    // cursor at the count as the end and unschedules itself.
    _enemy_cursor = 0;
    _enemy_count = countOf(enemies.size());
    schedule([this](float dt) { initEnemy(dt); }, kRowTick, kEnemyFillKey);
    int64_t kills = 0;
    // The kills total is summed here over the whole list, so it does not depend on which rows
    // initEnemy later manages to create.
    for (const EnemyInfoData& record : enemies) kills = saturatingAdd(kills, record.kills);
    if (_kills_total_label) _kills_total_label->setString(std::to_string(kills));
}

// --- the clock -------------------------------------------------------------------

void MenuOptionPageRecord::updateTime(float) {
    int64_t d = 0;
    // Guards the subtraction against overflow. With a positive start time the result can only pass
    // the lower limit, with a negative one only the upper, so the start's sign picks the limit to
    // use.
    if (__builtin_sub_overflow(DataController::GetCurrentS(), UserInfo::getInstance()->_game_data_time, &d))
        d = UserInfo::getInstance()->_game_data_time > 0 ? INT64_MIN : INT64_MAX;
    if (_time_label) _time_label->setString(playTimeText(d));
}

// --- the weapon tabs ---------------------------------------------------------------

void MenuOptionPageRecord::selectType(int type) {
    // The chosen tab is locked and the other three unlocked, so the lock state also marks the
    // current type.
    for (int each = 0; each < 4; ++each) {
        if (!_tab_buttons[each]) continue;
        if (each == type)
            _tab_buttons[each]->lockButton();
        else
            _tab_buttons[each]->unlockButton();
    }
    // The old list goes with all its rows and a fresh one takes its place, so rows of the former
    // type cannot mix with the new ones.
    if (_weapon_list) {
        _weapon_list->clearAllObjects();
        _weapon_list->removeFromParentAndCleanup(true);
    }
    _weapon_list = makeList(_weapon_panel, 301.f, 95.f, kWeaponSpacing, -217, Vec2(310.f, 97.f));
    _shown_kills = _kills_by_type[type];
    // Restarting the cursor redirects a fill in progress. If it stood at row 5 of 12 and the new
    // type has 3 weapons, the next tick makes row 0 of the new list and the count of 3 ends the
    // run.
    _weapon_cursor = 0;
    _weapon_count = countOf(_shown_kills.size());
    // A fill still running carries on with the new list at its own pace.
    if (!isScheduled(kWeaponFillKey)) schedule([this](float dt) { initWeapon(dt); }, kRowTick, kWeaponFillKey);
}

void MenuOptionPageRecord::onButtonForM() { selectType(0); }
void MenuOptionPageRecord::onButtonForS() { selectType(1); }
void MenuOptionPageRecord::onButtonForR() { selectType(2); }
void MenuOptionPageRecord::onButtonForB() { selectType(3); }

// --- the rows ------------------------------------------------------------------------

void MenuOptionPageRecord::initWeapon(float) {
    // Handles one record per tick. With 3 records, ticks one to three make rows, and the fourth
    // clears the counters and unschedules the fill.
    if (_weapon_cursor < _weapon_count) {
        MenuOptionPageWeapon* row = _weapon_list ? MenuOptionPageWeapon::createPage() : nullptr;
        if (row) {
            _weapon_list->addObjectWithMotion(row, kRowSlide, kRowOffset);
            row->setData(_shown_kills[_weapon_cursor]);
        }
        // Advances even when the row could not be made, so a failed row is skipped and the fill
        // still comes to its end.
        ++_weapon_cursor;
        return;
    }
    _weapon_cursor = _weapon_count = 0;
    unschedule(kWeaponFillKey);
}

void MenuOptionPageRecord::initEnemy(float) {
    const std::vector<EnemyInfoData>& enemies = UserInfo::getInstance()->_enemies;
    // The profile's list may have been replaced since the count was taken.
    if (_enemy_cursor < _enemy_count && static_cast<size_t>(_enemy_cursor) < enemies.size()) {
        MenuOptionPageMonster* row = _enemy_list ? MenuOptionPageMonster::createPage() : nullptr;
        if (row) {
            _enemy_list->addObjectWithMotion(row, kRowSlide, kRowOffset);
            row->setData(enemies[_enemy_cursor]);
            // Relies on the setData call just above, which computes _score. Rows scoring 150 and
            // then 200 make the label read 150, then 350; a row that could not be created adds
            // nothing.
            _score_total = saturatingAdd(_score_total, row->_score);
            if (_score_total_label) _score_total_label->setString(std::to_string(_score_total));
        }
        ++_enemy_cursor;
        return;
    }
    _enemy_cursor = _enemy_count = 0;
    unschedule(kEnemyFillKey);
}

// --- the ranking -----------------------------------------------------------------------

void MenuOptionPageRecord::onRankingButton() {
    UserInfo* profile = UserInfo::getInstance();
    // A login type of -1 means no login yet: the player gets the login prompt, and no ranking is
    // requested.
    if (profile->_login_type == -1) {
        profile->pushLoginMode();
        return;
    }
    // The reply may come after the tab is gone, so the callback holds this handle instead of a
    // bare pointer and checks it before use.
    const engine::NodeHandle<MenuOptionPageRecord> self(this);
    profile->lookScoreRanking([self] {
        if (MenuOptionPageRecord* tab = self.get()) tab->showRanking();
    });
}

void MenuOptionPageRecord::showRanking() {
    MenuRankingPage* ranking = MenuRankingPage::createPage();
    if (!ranking) return;
    addChild(ranking, kRankingZ);
    ranking->popUp();
}

// --- leaving ---------------------------------------------------------------------------

void MenuOptionPageRecord::onExit() {
    // The node pointers do not own what they point to and dangle once the children are removed, so
    // they are cleared straight away. Unused textures are purged after that, when the removed
    // nodes no longer hold on to theirs.
    removeAllChildrenWithCleanup(true);
    _rating_panel = _weapon_panel = _monster_panel = nullptr;
    _time_label = _games_label = _winrate_label = nullptr;
    _kills_caption = _kills_total_label = _score_caption = _score_total_label = nullptr;
    _ranking_button = nullptr;
    for (ClickButton*& tab : _tab_buttons) tab = nullptr;
    _weapon_list = _enemy_list = nullptr;
    engine::TextureCache::getInstance()->removeUnusedTextures();
    engine::Node::onExit();
}
