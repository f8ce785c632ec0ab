#pragma once
// The shop page. For now it hosts only the weapons tab: the weapon page
// (barracks/MenuWeaponPage.h) under a bar of four weapon-type buttons (M
// machine guns, S shotguns, R sniper rifles, B rocket launchers) that choose
// the families it lists. Every tab asked for opens the weapons tab; the tab
// of the last request is kept, so the callers that send the player to a
// shop tab are told apart.
//
// Leaving the stage drops the shop and weapon atlases and the animation
// cache. Main thread only.

#include "engine/Geometry.h"
#include "menu/MenuPage.h"

namespace engine {
class Sprite;
}
class ClickButton;
class MenuWeaponPage;

class MenuShopPage : public MenuPage {
public:
    static constexpr const char* kAtlas = "UI/Menu_Shop_Page.plist";
    static constexpr const char* kAtlasTexture = "UI/Menu_Shop_Page.pvr.ccz";
    static constexpr float kWeaponPageDrop = 640.f;  // below the top edge
    static constexpr float kSlideOut = 0.25f;

    static MenuShopPage* createPage(int tab);

    // The tab of the last createPage; -1 before the first.
    static inline int _requested_tab = -1;

    bool init() override;
    void PageOut() override;
    void onExit() override;

    void setType(int tab);
    void initWeaponPage();
    void onWeaponButtonByM();
    void onWeaponButtonByS();
    void onWeaponButtonByR();
    void onWeaponButtonByB();

    int _current_tab = 0;  // 0 none yet, 1 weapons
    engine::Size _visible_size;
    MenuWeaponPage* _weapon_page = nullptr;
    engine::Sprite* _type_bar = nullptr;
    engine::Sprite* _type_marker = nullptr;
    ClickButton* _type_buttons[4] = {nullptr, nullptr, nullptr, nullptr};  // M, S, R, B

protected:
    MenuShopPage() = default;
    ~MenuShopPage() override = default;

    void chooseType(int type);
};
