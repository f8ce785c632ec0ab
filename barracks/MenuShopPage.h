#pragma once
// The shop page, with two tabs under a top frame that carries their buttons:
//
//   weapons     the weapon page (barracks/MenuWeaponPage.h) under a bar of
//               four weapon-type buttons (M machine guns, S shotguns, R
//               sniper rifles, B rocket launchers) that choose the families
//               it lists; the mascot speaks while it is shown;
//   item packs  a vertical list of item-pack cells
//               (barracks/MenuShopPageItem.h) over a bottom panel with the
//               counts of the battle items 1000, 1002, 1003, 1001 and the
//               endless coins.
//
// createPage(2) opens the item packs, any other tab the weapons. The tab of
// the last createPage is kept, so the callers that send the player to a
// shop tab are told apart.
//
// A tab press slides the old content out and the new in (0.25 s, sine
// ease-in; the item list lives to the right, the weapon page to the left)
// and closes the press gate for 0.4 s: a tab press meanwhile only gives its
// button back its normal look. PageIn opens the gate again. The selected
// tab's and type's buttons are locked. The type buttons have no gate.
//
// The cells are built in one pass 0.05 s after the tab is set, so the page
// is on screen first. The type buttons' red points follow the profile's
// counts 1 to 4 every frame. Leaving the stage drops the shop and weapon
// atlases and the animation cache. Main thread only.

#include <array>

#include "engine/Geometry.h"
#include "menu/MenuPage.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine
class ClickButton;
class MenuWeaponPage;
class ScrollHolder;

class MenuShopPage : public MenuPage {
public:
    static constexpr const char* kAtlas = "UI/Menu_Shop_Page.plist";
    static constexpr const char* kAtlasTexture = "UI/Menu_Shop_Page.pvr.ccz";
    static constexpr const char* kFont = "fonts/title.ttf";
    static constexpr float kFontSize = 38.f;
    static constexpr float kWeaponPageDrop = 640.f;  // below the top edge
    static constexpr float kSlide = 0.25f;
    static constexpr float kEntryTime = 0.2f;
    static constexpr float kPressGate = 0.4f;
    static constexpr int kGateTag = 0x5407;  // the gate timer's action
    static constexpr float kBuildDelay = 0.05f;
    static constexpr float kCellSlideIn = 0.15f;
    static constexpr int kCellSpacing = 185;
    static constexpr int kGuideShop = 21;
    static constexpr const char* kMascotText = "10154";
    // The current tab.
    static constexpr int kNoTab = 0;
    static constexpr int kWeaponsTab = 1;
    static constexpr int kItemsTab = 2;
    // Per pair on the bottom panel: the item counted (-1: the endless coins)
    // and its x.
    static constexpr int kCountPairs = 5;
    static constexpr int kCountedItems[kCountPairs] = {1000, 1002, 1003, 1001, -1};
    static constexpr float kCountXs[kCountPairs] = {60.f, 169.f, 278.f, 387.f, 496.f};

    // Null when the page cannot be built; then no tab is set.
    static MenuShopPage* createPage(int tab);

    // The tab of the last createPage; -1 before the first.
    static inline int _requested_tab = -1;

    bool init() override;
    void PageIn() override;
    void PageOut() override;
    void onExit() override;

    void setType(int tab);
    void onWeaponButtonClik();
    void onItemButtonClik();
    void onWeaponButtonByM();
    void onWeaponButtonByS();
    void onWeaponButtonByR();
    void onWeaponButtonByB();
    void RunIn(int tab);
    void RunOut(int tab);
    void unlockPress();
    void initWeaponPage();
    void initItem(float unused);
    void setItemNumber();
    void updataRedPoint(float unused);

    // --- state ------------------------------------------------------------------
    bool _press_open = true;
    int _current_tab = kNoTab;
    int _opening_tab = 0;  // 2 when opened on the item packs
    int _item_cursor = 0;
    int _item_total = 0;

    // --- parts (children, owned by the scene graph) -----------------------------
    engine::Sprite* _background = nullptr;
    ClickButton* _weapon_tab_button = nullptr;
    ClickButton* _item_tab_button = nullptr;
    ScrollHolder* _item_list = nullptr;
    MenuWeaponPage* _weapon_page = nullptr;
    engine::Size _visible_size;
    engine::Size _bg_size;
    engine::Sprite* _bottom_panel = nullptr;
    // Black then white label of each pair, in the panel's order.
    std::array<engine::Label*, 2 * kCountPairs> _count_labels{};
    ClickButton* _type_buttons[4] = {nullptr, nullptr, nullptr, nullptr};  // M, S, R, B
    engine::Sprite* _type_bar = nullptr;
    engine::Sprite* _type_marker = nullptr;

protected:
    MenuShopPage() = default;
    ~MenuShopPage() override = default;

    bool buildFrame();
    void chooseType(int type);
    // The shared part of the two tab presses.
    void switchTab(int tab);
    ClickButton* tabButton(int tab) const { return tab == kItemsTab ? _item_tab_button : _weapon_tab_button; }
    void forgetChildren();
};
