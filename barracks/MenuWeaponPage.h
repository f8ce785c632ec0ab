#pragma once
// The weapon carousel of the shop's weapons tab: a swipe carousel of the
// weapon families of one type over a detail panel showing the centred
// family (name, level, stars, stat values with the next row's gains, the
// stat polygon over the family's top row, the price of the next step and a
// running price cut with its countdown) and two action buttons that buy,
// upgrade and evolve it. Not a page of its own: the shop page embeds it
// and hands it a type's families on every type press (setListDataForShop).
//
// A family is the set of weapon rows sharing one name id; a slot's id is
// that name id. Listing order: a family with a running price cut and not
// yet bought leads (the last of them first), then the first equipped
// family of the type, the bought families, the unbought ones whose view
// level is unlocked, and the families the player does not own. A family
// not owned whose view level is still locked is kept in _family_list but
// gets no slot; one owned but unbought behind a locked view level and
// without a cut is not listed.
//
// A paid step (gold at once, diamonds on the server's success reply, which
// reaches the page through a handle, so a reply after the page left does
// nothing) moves the family to its next row, plays a sound and an 18-frame
// effect and then shows the new row. The carousel stands still while an
// action button is held and is released by every path except a diamond
// request in flight or failed.
//
// The seen flags are saved on every rebuild of the list and when the page
// leaves the stage. Main thread only.

#include <string>
#include <vector>

#include "data/WeaponInfo.h"
#include "engine/Geometry.h"
#include "engine/Node.h"
#include "engine/SpriteFrame.h"

namespace engine {
class DrawNode;
class Label;
class Sprite;
}  // namespace engine
class ClickButton;
class FloatView;
class NumberView;
class SwitchHolderX;
class SwitchSlot;

class MenuWeaponPage : public engine::Node {
public:
    static constexpr const char* kAtlas = "UI/Menu_Weapon_Page.plist";
    static constexpr const char* kAtlasTexture = "UI/Menu_Weapon_Page.pvr.ccz";
    static constexpr int kLeftRows = 8;
    static constexpr int kRightRows = 7;
    static constexpr int kStars = 5;
    static constexpr int kEffectFrames = 18;
    static constexpr float kEffectDelay = 0.033f;
    static constexpr int kFillerSlots = 4;
    static constexpr int kDiamondKindWeapon = 3;
    // Bought without payment when priced in diamonds.
    static constexpr int kFreeWeapon = 20400;
    static constexpr int kGuideKey = 7;
    static constexpr int kGuideStep = 2611;
    static constexpr int kGuideWeapon = 30200;
    static constexpr int kGuideFamily = 122;
    static constexpr int kTaskWeaponStep = 11;

    // Button states (setWeaponType).
    enum State { kPurchase = 1, kUpgrade = 2, kEvolve = 3, kTopLevel = 10, kUnlockCondition = 11 };

    static std::string iconPath(const std::string& image) { return "Textures/Weapons/Icons/" + image + "_0.pvr.ccz"; }

    static MenuWeaponPage* createPage();

    bool init() override;
    void onExit() override;

    // --- listing --------------------------------------------------------------
    void setListDataForShop(std::vector<WeaponLinker> families);
    void showWeaponById(SwitchSlot* slot);
    void setWeaponData(engine::Node* slot);
    void addWeaponBox_score(WeaponInfo row, SwitchSlot* slot);

    // --- detail panel ---------------------------------------------------------
    void setShowWeaponData(WeaponInfo row);
    void setShowWeaponDataForlock(WeaponInfo row);
    // A centred filler slot: nothing to show and nothing to press.
    void showEmptySlot();
    void offtime(float unused);
    void onButtonUnlockCondition();

    // --- steps ----------------------------------------------------------------
    void setWeaponType(int state);
    void onButtonLEFT();
    void onButtonRIGHT();
    void uplevelaction(float unused);
    void updataOver();

    // --- state ----------------------------------------------------------------
    int _shown_family = 0;
    int _shown_weapon_id = 0;
    int _shown_level = 0;
    int _price_currency = 0;
    int _unlock_text_id = 0;
    std::vector<WeaponLinker> _family_list;
    SwitchSlot* _current_slot = nullptr;
    int _button_state = 0;  // the last setWeaponType

    // --- parts (children, owned by the scene graph) ---------------------------
    engine::Sprite* _background = nullptr;
    engine::Size _bg_size;
    engine::Label* _name_label = nullptr;
    engine::Node* _panel = nullptr;
    std::vector<FloatView*> _left_values;
    std::vector<FloatView*> _right_values;
    std::vector<engine::Sprite*> _stars;
    engine::Sprite* _price_icon = nullptr;
    NumberView* _price_view = nullptr;
    engine::Sprite* _price_caption = nullptr;
    engine::Sprite* _max_badge = nullptr;
    ClickButton* _upgrade_button = nullptr;
    ClickButton* _purchase_button = nullptr;
    ClickButton* _upgrade_twin = nullptr;
    ClickButton* _purchase_twin = nullptr;
    NumberView* _list_price_view = nullptr;
    engine::Label* _countdown_label = nullptr;
    engine::DrawNode* _radar = nullptr;
    engine::Sprite* _carousel_frame = nullptr;
    engine::Sprite* _effect = nullptr;
    SwitchHolderX* _carousel = nullptr;
    // Retained until the destructor.
    std::vector<engine::SpriteFrame*> _upgrade_frames;
    std::vector<engine::SpriteFrame*> _evolve_frames;
    // Radar maxima by weapon type.
    std::vector<float> _radar_max[4];

protected:
    MenuWeaponPage() = default;
    ~MenuWeaponPage() override;

    void drawRadar(const WeaponInfo& row, const WeaponInfo& top);
    // The family's current row when the player owns it.
    static bool ownedRow(int family, WeaponInfo& row);
    static bool cutRuns(int family);
    void clearSlot(SwitchSlot* slot);
};
