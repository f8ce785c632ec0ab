#pragma once
// One of the three big picture cells of the home page's list: kind 1 the
// campaign, 2 the endless mode, 3 the farm. The home page builds them, puts
// them in its list and decides which one expands; the cell draws its
// picture, decides whether its mode is playable, keeps its status line up
// to date and expands into easy, normal and hard buttons.
//
//   campaign  shows the player's star total; always open.
//   endless   playable once the star total reaches the easy threshold and
//             campaign level 1008 is unlocked; shows the attempts left and,
//             while the cooldown runs, a countdown.
//   farm      playable once the star total reaches the easy threshold (a
//             locked farm cell shows "owned/needed"); shows how far the
//             farm's stock has grown back.
//
// An endless or farm cell is Locked (for its whole life) or Collapsed;
// onButtonClik expands it (picture button locked, the difficulty buttons
// slide in, normal and hard locked with an "owned/needed" label while the
// star total is below their thresholds); ButtonOut collapses it again over
// 0.15 s. A collapse also stops every action of the cell itself, its idle
// sway included, and since _expanded is never cleared every later ButtonOut
// replays the collapse on the hidden buttons.
//
// The status views exist only for a logged-in player; offline
// addEndless / removeEndless / addFarm / removeFarm do nothing. A threshold
// of kOutOfReach (a table row that is missing) is never reached and its
// label reads "owned/?". Every cell sweeps a shine line over its picture at
// random times: the first 1.0 to 20.0 s after it was built, then 8.0 to
// 21.0 s apart. Main thread only.

#include <functional>
#include <limits>
#include <string>

#include "engine/Sprite.h"

class ClickButton;
class FloatView;
class ScrollHolder;

class MenuMainPageCell : public engine::Sprite {
public:
    static constexpr int kCampaign = 1;
    static constexpr int kEndless = 2;
    static constexpr int kFarm = 3;
    // The threshold of a difficulty whose table row is missing.
    static constexpr int kOutOfReach = std::numeric_limits<int>::max();
    // The campaign level that opens the endless mode.
    static constexpr int kEndlessLevel = 1008;
    static constexpr float kSlideTime = 0.15f;
    static constexpr float kSlideOffset = 100.f;
    // The cell's timers. They name the cell without holding it, so a cell
    // removed in the middle of a frame goes (and lets its pictures go) at
    // once.
    static constexpr const char* kShineKey = "flashOnce";
    static constexpr const char* kEndlessKey = "updadaEndless";
    static constexpr const char* kFarmKey = "updadaFarm";

    // A new cell with its three thresholds; null when init fails. The kind
    // is given to setData, not here.
    static MenuMainPageCell* createPage(int kind, int easyStars, int normalStars, int hardStars);

    bool init() override;
    void onExit() override;

    void setStarNumber(int easyStars, int normalStars, int hardStars);
    // Fills the cell for its kind; called once, after the cell is in its
    // list.
    void setData(int kind);
    // The list refuses the cell's buttons while it drags or is locked.
    void setScroll(ScrollHolder* list);
    // Shows and unlocks, or hides and locks, the three difficulty buttons.
    void setButtonVisible(bool visible);
    void onButtonClik();
    void ButtonIn();
    void ButtonOut();
    void InitializationState();
    void setDifficultyButtonClik(engine::Node* button);

    void addEndless();
    void removeEndless();
    void addFarm();
    void removeFarm();
    void updadaEndless(float unused);
    void updadaFarm(float unused);
    void flashOnce(float unused);
    static void doNothing() {}

    // The farm's stock now: (stock time + now - last result) / recoverTime,
    // capped at maxMonster; 0 when recoverTime is not positive or the clock
    // is behind the last result.
    static int farmStock(int64_t stockTime, int64_t now, int64_t lastResult, int recoverTime, int maxMonster);

    // --- read and set by the home page (and read by tests) -----------------
    std::function<void()> _on_difficulty = &MenuMainPageCell::doNothing;
    bool _expanded = false;
    engine::Sprite* _frame_sprite = nullptr;
    engine::Sprite* _lock_sprite = nullptr;
    ClickButton* _mode_button = nullptr;
    ClickButton* _easy_button = nullptr;
    ClickButton* _normal_button = nullptr;
    ClickButton* _hard_button = nullptr;
    engine::Size _cell_size;
    int _easy_stars = 0;
    int _normal_stars = 0;
    int _hard_stars = 0;
    int _kind = 0;
    int _star_total = 0;
    int _chosen_difficulty = 0;
    engine::Sprite* _shine_line = nullptr;
    engine::Sprite* _endless_caption = nullptr;
    FloatView* _hours_view = nullptr;
    FloatView* _minutes_view = nullptr;
    FloatView* _seconds_view = nullptr;
    FloatView* _attempts_view = nullptr;
    engine::Sprite* _farm_caption = nullptr;
    FloatView* _farm_count_view = nullptr;

protected:
    MenuMainPageCell() = default;
    ~MenuMainPageCell() override = default;

private:
    ClickButton* addDifficultyButton(const char* normal, const char* pressed, float homeX);
    engine::Vec2 homeOf(const ClickButton* button) const;
    // Locks a difficulty button below its threshold, with its label.
    void gateByStars(ClickButton* button, int threshold);
    void fillEndless();
    void fillFarm();
    void lockCell(const char* overlay);
    // A status view of the menu's common digits, centred, on the picture.
    FloatView* addStatusView(const std::string& text, float x, float y);
};
