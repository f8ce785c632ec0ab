#pragma once
// The options page's record tab: the player's statistics from the profile.
//   rating panel   play time since the game data began (refreshed every
//                  second; the first second shows the text filled with
//                  1, 1, 1, 1), battles played, win rate, and the ranking
//                  button (the kill-score ranking popup, MenuRankingPage,
//                  at z 5 over the tab once the server has answered; the
//                  login prompt while offline);
//   weapon panel   the kills of each weapon the player owns (level above
//                  0), behind four weapon-type tabs M, S, R, B (types 0 to
//                  3; other types are listed nowhere); a tab press lists its
//                  weapons anew;
//   monster panel  kills and score (kills x point) of every enemy kind, with
//                  the kills total right away and the score total counting
//                  up as the rows arrive.
// Rows come one per 0.05 s, each sliding in from 640 px to the right in
// 0.15 s. Kill sums and scores are worked in 64 bits; the digit views show
// them saturated at the int range.
//
// The texts "10123" (four values), "10124" and "10125" + "%" (one each) are
// filled by DataController::formatIntegers. The tab loads no atlas: the
// host page loads "UI/Menu_Option_Page" and the enemy portraits, the menu
// the digits. The ranking request's completion holds a weak handle: a
// reply after the tab has left opens nothing. Main thread only.

#include <cstdint>
#include <vector>

#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/Sprite.h"
#include "profile/ProfileRecords.h"

class ClickButton;
class ScrollHolder;

class MenuOptionPageRecord : public engine::Node {
public:
    static constexpr float kRowTick = 0.05f;
    static constexpr float kRowSlide = 0.15f;
    static constexpr float kClockTick = 1.f;
    static constexpr int kRankingZ = 5;
    static constexpr int kWeaponSpacing = 160;
    static constexpr int kEnemySpacing = 134;
    static constexpr const char* kWeaponFillKey = "initWeapon";
    static constexpr const char* kEnemyFillKey = "initEnemy";
    static constexpr const char* kClockKey = "updateTime";

    static MenuOptionPageRecord* createPage();

    using engine::Node::init;
    bool init() override;
    void onExit() override;

    void updateTime(float unused);
    void initWeapon(float unused);
    void initEnemy(float unused);
    void onButtonForM();
    void onButtonForS();
    void onButtonForR();
    void onButtonForB();
    void onRankingButton();
    void showRanking();

    // The play-time text for `seconds` of play.
    static std::string playTimeText(int64_t seconds);

    // --- the tab's state and nodes (nodes owned by the scene graph) --------
    engine::Size _visible_size;
    int _weapon_cursor = 0;
    int _weapon_count = 0;
    int _enemy_cursor = 0;
    int _enemy_count = 0;
    int64_t _score_total = 0;
    engine::Sprite* _rating_panel = nullptr;
    engine::Label* _time_label = nullptr;
    engine::Label* _games_label = nullptr;
    engine::Label* _winrate_label = nullptr;
    ClickButton* _ranking_button = nullptr;
    engine::Sprite* _weapon_panel = nullptr;
    ClickButton* _tab_buttons[4] = {};
    ScrollHolder* _weapon_list = nullptr;
    std::vector<WeaponForKill> _kills_by_type[4];
    std::vector<WeaponForKill> _shown_kills;
    engine::Sprite* _monster_panel = nullptr;
    ScrollHolder* _enemy_list = nullptr;
    engine::Label* _kills_caption = nullptr;
    engine::Label* _kills_total_label = nullptr;
    engine::Label* _score_caption = nullptr;
    engine::Label* _score_total_label = nullptr;

protected:
    MenuOptionPageRecord() = default;
    ~MenuOptionPageRecord() override = default;

private:
    void buildRatingPanel();
    void buildWeaponPanel();
    void buildMonsterPanel();
    void selectType(int type);
};
