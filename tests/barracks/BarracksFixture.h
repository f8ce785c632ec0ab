#pragma once
// The barracks in the menu on the built sample package (support/MenuFixture.h):
// the package's tables installed and loaded, and a profile holding roles
// 1000 (owned, selected), 1001, 1002 and 1003 (not owned), as a first start
// gives, with levels 1000 (unlocked) and 1001 (locked), gold 5000 and
// diamonds unknown.
//
// openBarracks() runs the menu with the role page as its first page (so it
// is built at once); buildAll() lets the builder and the cells' slides end.

#include <string>
#include <utility>
#include <vector>

#include "barracks/MenuRolePage.h"
#include "barracks/MenuRolePageCell.h"
#include "profile/ProfileRecords.h"
#include "support/MenuFixture.h"

namespace barracks_test {

class BarracksFixture : public menu_test::MenuFixture {
protected:
    void SetUp() override;

    // --- the profile -----------------------------------------------------------
    static RoleData role(int id, bool owned, int kills0 = 0, int kills1 = 0, int kills2 = 0, int kills3 = 0) {
        return RoleData(id, -1, -1, -1, -1, kills0, kills1, kills2, kills3, owned);
    }
    // The profile's roles as given (ids the table lacks and repeats too); an
    // id's first record is the one the index names.
    static void setRoles(const std::vector<RoleData>& roles);
    // Level ids with their unlocked flags, in profile order.
    static void setLevels(const std::vector<std::pair<int, bool>>& levels);
    // The text of a coded file of the writable directory; "" when missing.
    static std::string saved(const std::string& file);

    // A role table row in its file form: the package's skills 100 to 103,
    // three rank stars, critical 500, three slots.
    static std::string roleRow(int id, int priceType, int price, int viewlevel);

    // The reward box is up with one slot showing the picture of this file.
    static bool rewardShowsPicture(const std::string& path);

    // --- the page --------------------------------------------------------------
    MenuRolePage* openBarracks();
    // Steps until the builder has unscheduled itself, then lets the last
    // slide end.
    void buildAll(MenuRolePage* page);
    static bool building(const MenuRolePage* page) {
        return page->isScheduled(schedule_selector(MenuRolePage::initRole));
    }
    static std::vector<MenuRolePageCell*> cells(const MenuRolePage* page);
    static std::vector<int> listedIds(const MenuRolePage* page);
    static MenuRolePageCell* cellOf(const MenuRolePage* page, int roleId);

    // Presses the node and lifts the finger in the frame that puts another
    // scene on stage, before that frame's scheduler delivers a reply due
    // then: the reply finds the menu gone.
    void releaseAsTheMenuLeaves(const engine::Node* button);

    // A cell on the running menu's layer, with the page's two atlases loaded.
    MenuRolePageCell* looseCell();

    MenuScene* menu = nullptr;
};

}  // namespace barracks_test
