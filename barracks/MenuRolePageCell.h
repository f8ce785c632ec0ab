#pragma once
// One row of the barracks list: a sprite whose own frame is the row's
// background, showing one role of the role table in one of three looks:
//
//   owned         setDataforCharacter, then setType(1): the select button,
//                 no price and no buy button;
//   held          setDataforCharacter, then setType(0): the price with its
//                 gold or gem icon and the buy button with its red point,
//                 no select button;
//   not held      setDataForInfo: a black portrait with a question mark,
//                 "?" for life and critical, no price, no skill bars; the
//                 select button becomes the unlock-condition button, which
//                 shows the role's unlock text in the message box.
//
// A held role shows four skill bars in the order machine gun, rifle,
// shotgun, rocket launcher (kill counters of weapon types 0, 2, 1 and 3).
// A bar's length grows with its skill's maximum (scale maximum x 0.5); it
// runs to value / maximum in 0.5 s, and its number reads value and maximum
// in percent joined by '/', red with the max mark shown when the skill is
// at its maximum, orange without the mark below it. A skill whose maximum
// is 0 or less runs its bar to 0 and reads "0/0" in orange, no mark.
//
// The page binds the select and buy buttons to its own handlers and keeps
// the profile index; the cell handles only the unlock-condition button and
// its highlight, which sweeps up the row first 5.0 s after init, then at
// random intervals of 8.0 to 21.0 s, drawn from the shared random engine.
//
// Frames come from the role page's and the shop page's atlases, which the
// page loads before it makes cells. Main thread only.

#include <array>
#include <string>

#include "data/CharacterInfo.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "profile/ProfileRecords.h"

class ClickButton;
class FloatView;
class ProgressView;

class MenuRolePageCell : public engine::Sprite {
public:
    static constexpr const char* kBackground = "Menu_Role_Page_bg.png";
    static constexpr const char* kEmptyPortrait = "empty_box.pvr.ccz";
    static constexpr const char* kFont = "fonts/text.ttf";
    static constexpr float kFontSize = 22.f;
    static constexpr float kFirstSweep = 5.0f;
    // The sweep's schedule. A keyed closure: the scheduler does not hold the
    // cell, so a cell removed while the scheduler runs goes (with its hold
    // on the atlas texture) before its page drops the atlas.
    static constexpr const char* kFlashKey = "flashOnce";
    static constexpr float kBarRun = 0.5f;
    static constexpr int kStars = 5;
    static constexpr int kSkills = 4;
    // The portrait path of a role's image stem.
    static std::string portraitPath(const std::string& image);

    // Null when init fails.
    static MenuRolePageCell* createPage();

    bool init() override;
    void onExit() override;

    void setDataforCharacter(const RoleData& role, const CharacterInfo& info);
    void setDataForInfo(const CharacterInfo& info);
    // 0 not bought, 1 owned; other values change nothing.
    void setType(int type);
    void onUnlockCondition();
    void flashOnce(float unused);

    // --- the row's nodes (children, owned by the scene graph) ------------------
    engine::Sprite* _portrait = nullptr;
    std::array<engine::Label*, 2> _name_labels{};
    std::array<engine::Sprite*, kStars> _stars{};
    FloatView* _life_view = nullptr;
    FloatView* _critical_view = nullptr;
    FloatView* _slot_view = nullptr;
    engine::Label* _skill_label = nullptr;
    // Machine gun, rifle, shotgun, rocket launcher.
    std::array<ProgressView*, kSkills> _skill_bars{};
    std::array<engine::Sprite*, kSkills> _max_marks{};
    std::array<FloatView*, kSkills> _skill_views{};
    ClickButton* _select_button = nullptr;
    ClickButton* _buy_button = nullptr;
    engine::Sprite* _price_icon = nullptr;
    FloatView* _price_view = nullptr;
    engine::Sprite* _flash = nullptr;

    // --- what the page reads back ----------------------------------------------
    engine::Size _size;
    int _role_index = 0;
    int _price_type = 0;
    int _price = 0;
    int _role_id = 0;
    int _unlock_text_id = 0;
    std::string _icon_path;

protected:
    MenuRolePageCell() = default;
    ~MenuRolePageCell() override = default;

private:
    bool buildLayout();
    void showRank(int rank);
    void showPortrait(const std::string& image);
    void showSkill(int which, const RoleSkillInfo& skill, int kills);
    void forgetChildren();
};
