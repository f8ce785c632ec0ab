#pragma once
// The barracks: a full-screen menu page holding one vertical list of role
// cells (barracks/MenuRolePageCell.h), where the player selects the role
// that goes into battle and buys roles the profile holds but does not own.
//
// Display order, computed once per page from the profile and the role
// table: the selected role, then the owned roles and then the roles not
// owned in profile order, then the table's roles that the profile does not
// hold in table order. A role is listed once, at its first place; an id the
// role table does not hold is not listed (it has no row to show). A role
// the profile does not hold is shown only when its view level is unlocked;
// a held role is shown whatever its view level.
//
// The list fills one cell per 0.05 s tick, so the page is on screen at
// once; the builder unschedules itself when done and stops when the page
// leaves. The selected role's select button is locked from the moment its
// cell joins the list (when the player owns it: a saved selection not owned
// keeps its buy or unlock-condition button); selecting another role moves
// the lock and saves the selection at once. Buying with gold completes at once; buying with
// diamonds completes only on the server's success reply, and a reply that
// comes after the page (and so its cells) left does nothing. A bought role
// is not selected and the order stays.
//
// Leaving the stage removes the cells and drops the page's two atlases.
// Main thread only.

#include <vector>

#include "engine/Geometry.h"
#include "menu/MenuPage.h"

class MenuRolePageCell;
class ScrollHolder;

class MenuRolePage : public MenuPage {
public:
    static constexpr const char* kAtlas = "UI/Menu_Role_Page.plist";
    static constexpr const char* kAtlasTexture = "UI/Menu_Role_Page.pvr.ccz";
    static constexpr const char* kShopAtlas = "UI/Menu_Shop_Page.plist";
    static constexpr const char* kShopAtlasTexture = "UI/Menu_Shop_Page.pvr.ccz";
    static constexpr float kBuildInterval = 0.05f;
    static constexpr int kRowSpacing = 240;
    static constexpr float kSlideIn = 0.15f;
    static constexpr float kSlideOut = 0.25f;
    static constexpr int kGuideRoles = 11;
    // Purchase kind of a role in the diamond request.
    static constexpr int kDiamondKindRole = 1;

    static MenuRolePage* createPage();

    bool init() override;
    void PageOut() override;
    void onExit() override;

    void updataRoleList();
    void initRole(float unused);
    void changeRole(engine::Node* cell);
    void updataRole(engine::Node* cell);
    void BuyRole(MenuRolePageCell* cell);

    std::vector<int> _role_ids;
    int _build_index = 0;
    int _build_count = 0;
    ScrollHolder* _role_list = nullptr;
    MenuRolePageCell* _selected_cell = nullptr;
    engine::Size _visible_size;

protected:
    MenuRolePage() = default;
    ~MenuRolePage() override = default;
};
