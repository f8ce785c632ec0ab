#pragma once
// The character selector of a running menu on the sample package's tables:
// the profile owns the characters 1000 and 1001 (not 1002) and the guns of
// the fresh sample profile (families 101, 201, 301 and 401 at their first
// level), equips nothing and has level 1000 selected. Tests may load rows
// of their own over the sample tables (the package's copy is fresh for
// every test).

#include <string>
#include <vector>

#include "data/CharacterInfo.h"
#include "data/DataController.h"
#include "data/LevelInfo.h"
#include "data/WeaponInfo.h"
#include "menu/CharacterSelectHead.h"
#include "menu/MenuCharacterSelecter.h"
#include "menu/WeaponBox.h"
#include "support/MenuFixture.h"
#include "ui/ClickButton.h"
#include "ui/UiScrollMatrix.h"

namespace menu_test {

class SelecterFixture : public MenuFixture {
protected:
    static constexpr float kOpenTime = MenuCharacterSelecter::kMoveTime;

    void SetUp() override {
        MenuFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(DataController::tableTranslation());
        UserInfo::preloaStatic();
        UserInfo* profile = UserInfo::getInstance();
        profile->_roles = {RoleData(1000, -1, -1, -1, -1, 0, 0, 0, 0, true),
                           RoleData(1001, -1, -1, -1, -1, 0, 0, 0, 0, true),
                           RoleData(1002, -1, -1, -1, -1, 0, 0, 0, 0, false)};
        profile->_role_index = {{1000, 0}, {1001, 1}, {1002, 2}};
        own({{101, 10101}, {201, 20101}, {301, 30101}, {401, 40101}});
        equip("-1;-1;-1");
        profile->_selected_character = 1000;
        profile->_selected_level = 1000;
        profile->_selected_endless = 100;
        profile->_selected_farm = 1000;
        profile->setEliteNumber(3);
    }

    // family -> owned row
    static void own(const std::vector<std::pair<int, int>>& guns) {
        UserInfo* profile = UserInfo::getInstance();
        profile->_weapons.clear();
        for (const auto& [family, id] : guns) profile->_weapons.insert_or_assign(family, WeaponInfoData(family, id, 0));
    }
    static void equip(const std::string& list) { ASSERT_TRUE(DataController::writeCodedDataToFile("userdata_weaponids", list)); }
    static std::string equipped() {
        std::string text;
        DataController::readDataFromCodedFile("userdata_weaponids", text);
        return text;
    }

    // A character row: rank stars and weapon slots.
    static std::string role(int id, int rank, int slots) {
        return std::to_string(id) + ",30100,role_1000,0,0,0," + std::to_string(rank) +
               ",1000,100,100,101,102,103,0,200,100,500,30200,500," + std::to_string(slots) + ",0,1";
    }
    // A bought gun (level above 0 unless given) of a type, rank and quality.
    static std::string gun(int id, int family, int type, int rank, int specialrank = 0, int level = 1) {
        return std::to_string(id) + "," + std::to_string(family) + ",weapon_101,0,0," + std::to_string(type) +
               ",-1,sfx_fire_0,fire_0,bullet_0," + std::to_string(rank) + ",3;" + std::to_string(level) +
               ",0,500,20,600,1,3,10,0,0,0,0,300,5000,20000,31000," + std::to_string(specialrank) + ",250,1";
    }
    // A campaign level row (type 1: elite).
    static std::string level(int id, int cost, const std::string& recommend, int type = 0) {
        return std::to_string(id) + ",21000,21100,level_1_1,0," + std::to_string(type) + "," + std::to_string(cost) +
               ",-1,-1,-1,-1,-1,1,2,3,0,200,-1,-1,-1,-1,1001,;,0,0,1,10," + recommend;
    }

    // A running menu's overlay with the head of the selected character.
    MenuCharacterSelecter* selecter() {
        runMenu();
        MenuCharacterSelecter* overlay = MenuCharacterSelecter::getInstance();
        EXPECT_NE(overlay, nullptr);
        if (overlay) overlay->rebuildCharacterList();
        return overlay;
    }
    // Opens and lets the panel arrive.
    void openCampaign(MenuCharacterSelecter* overlay) {
        overlay->popUp();
        step(framesFor(kOpenTime) + 1);
    }

    static std::vector<engine::Node*> cells(MenuCharacterSelecter* overlay) {
        return overlay->getWeaponGrid()->getContentNode()->getChildren();
    }
    // The families of the grid, -1 for an empty cell.
    static std::vector<int> gridFamilies(MenuCharacterSelecter* overlay) {
        std::vector<int> families;
        for (engine::Node* cell : cells(overlay)) {
            auto* box = dynamic_cast<WeaponBox*>(cell);
            families.push_back(box ? box->getFamily() : -1);
        }
        return families;
    }
    static WeaponBox* cellOf(MenuCharacterSelecter* overlay, int family) {
        for (engine::Node* cell : cells(overlay))
            if (auto* box = dynamic_cast<WeaponBox*>(cell); box && box->getFamily() == family) return box;
        return nullptr;
    }
    static std::vector<int> slotFamilies(MenuCharacterSelecter* overlay) {
        return {overlay->getSlotBox(0)->getFamily(), overlay->getSlotBox(1)->getFamily(),
                overlay->getSlotBox(2)->getFamily()};
    }
    static void press(WeaponBox* box) { tapNode(box->getButton()); }
};

}  // namespace menu_test
