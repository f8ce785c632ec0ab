// The barracks list: which roles it shows in which order, where its rows
// stand, how it fills one row a tick and what it leaves behind.

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "BarracksFixture.h"
#include "data/CharacterInfo.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "menu/MenuMainPage.h"
#include "profile/UserInfo.h"
#include "ui/ClickButton.h"
#include "ui/ScrollHolder.h"

namespace barracks_test {
namespace {

using Ids = std::vector<int>;

// Opens the barracks page over chosen role tables, held roles and level records, lets frames run
// and compares the rows with what those inputs should give. Data goes into the tables and the
// shared profile first, because the page has its id list ready before a row is built. Rows then
// come from a scheduled builder, which tests run to its end or watch frame by frame. Two tests
// swap in the main page to see what the builder, the list and the caches keep.
class RoleList : public BarracksFixture {};

// The expected order can be worked out by hand: in the second case 1002 is selected and comes
// first, 1000 is the other owned role, 1001 and 1003 are held but not owned, and 1004 is left from
// the table, giving 1002, 1000, 1001, 1003, 1004.
TEST_F(RoleList, ListsTheSelectionThenOwnedThenNotOwnedThenTableRolesEachOnce) {
    // Package table order 1000 to 1004; 1000 to 1003 have view level 1, which
    // is no level and so reads as the profile's first level record; 1004 has
    // view level 1000.
    struct Case {
        const char* what;
        std::vector<RoleData> roles;
        int selected;
        // Level id and whether it is open. The order counts, since view level 1 falls back to the
        // first pair: with {1001, false} in front, 1002 and 1003 drop out, while 1004 looks up
        // 1000 and stays.
        std::vector<std::pair<int, bool>> levels;
        Ids listed;
        bool selectedLocked;  // the selected role's cell holds the lock
    };
    const Case cases[] = {
        {"a first start",
         {role(1000, true), role(1001, false), role(1002, false), role(1003, false)},
         1000,
         {{1000, true}},
         {1000, 1001, 1002, 1003, 1004},
         true},
        {"the selection first although later in the table, owned before not owned",
         {role(1000, true), role(1001, false), role(1002, true), role(1003, false)},
         1002,
         {{1000, true}},
         {1002, 1000, 1001, 1003, 1004},
         true},
        {"owned and not owned each in profile order",
         {role(1003, true), role(1001, false), role(1000, true), role(1002, false)},
         1000,
         {{1000, true}},
         {1000, 1003, 1001, 1002, 1004},
         true},
        {"a selection held but not owned is listed once",
         {role(1000, true), role(1001, false), role(1002, false), role(1003, false)},
         1002,
         {{1000, true}},
         {1002, 1000, 1001, 1003, 1004},
         false},
        {"a selection not held is listed once",
         {role(1000, true), role(1001, false)},
         1004,
         {{1000, true}},
         {1004, 1000, 1001, 1002, 1003},
         false},
        {"table roles behind a locked view level are left out, held ones stay",
         {role(1000, true), role(1001, false)},
         1000,
         {{1001, false}, {1000, true}},
         {1000, 1001, 1004},
         true},
        {"every view level locked",
         {role(1000, true)},
         1000,
         {{1000, false}},
         {1000},
         true},
        {"a selection not held behind a locked view level is not listed",
         {role(1000, true)},
         1004,
         {{1000, false}},
         {1000},
         false},
        {"ids the table does not hold are not listed",
         {role(1000, true), role(5000, true), role(1001, false), role(6000, false)},
         9999,
         {{1000, true}},
         {1000, 1001, 1002, 1003, 1004},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setRoles(c.roles);
        setLevels(c.levels);
        UserInfo::getInstance()->_selected_character = c.selected;
        MenuRolePage* page = openBarracks();
        ASSERT_NE(page, nullptr);
        buildAll(page);
        EXPECT_EQ(listedIds(page), c.listed);
        MenuRolePageCell* chosen = cellOf(page, c.selected);
        if (c.selectedLocked) {
            ASSERT_NE(chosen, nullptr);
            EXPECT_EQ(page->_selected_cell, chosen);
            EXPECT_TRUE(chosen->_select_button->isLocked());
        } else {
            EXPECT_EQ(page->_selected_cell, nullptr);
        }
        // Every other row's button takes touches, but for the hidden select
        // button of a role held and not owned.
        for (MenuRolePageCell* cell : cells(page)) {
            if (cell == chosen) continue;
            // A role the profile does not hold keeps false here and so must be open to touches:
            // with 1000 owned and 1001 held but not owned, 1001 expects a lock while 1002 and 1003
            // do not.
            bool heldNotOwned = false;
            for (const RoleData& r : c.roles)
                if (r.id == cell->_role_id) heldNotOwned = !r.owned;
            EXPECT_EQ(cell->_select_button->isLocked(), heldNotOwned) << cell->_role_id;
        }
    }
}

TEST_F(RoleList, ARepeatedTableRowOrProfileRecordIsListedOnceAtItsFirstPlace) {
    // The table starts with 1001, yet the list starts with 1000: the profile supplies 1000 and
    // 1001, and the table adds just 1002, its repeats falling away.
    loadRows<CharacterInfo>({roleRow(1001, 0, 10, 1000), roleRow(1000, 0, 10, 1000), roleRow(1001, 0, 10, 1000),
                             roleRow(1002, 0, 10, 1000), roleRow(1002, 0, 10, 1000)});
    setRoles({role(1000, true), role(1001, false), role(1000, true)});
    MenuRolePage* page = openBarracks();
    ASSERT_NE(page, nullptr);
    // Repeats are gone from the id list itself, before a row exists, so the builder has none to
    // skip.
    EXPECT_EQ(page->_role_ids, (Ids{1000, 1001, 1002}));
    buildAll(page);
    EXPECT_EQ(listedIds(page), (Ids{1000, 1001, 1002}));
}

TEST_F(RoleList, RowsStand240ApartUnderTheTopBarWithTheirButtonsAtTheRight) {
    MenuRolePage* page = openBarracks();
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->_visible_size.width, 640.f);
    ASSERT_EQ(page->_visible_size.height, 1136.f);
    buildAll(page);
    const std::vector<MenuRolePageCell*> rows = cells(page);
    ASSERT_EQ(rows.size(), 5u);
    for (size_t k = 0; k < rows.size(); ++k) {
        SCOPED_TRACE(k);
        // Rows go to 866, 626, 386, 146 and -94: the fifth is built although its buttons lie below
        // the screen's lower edge.
        const float y = 866.f - 240.f * static_cast<float>(k);
        const engine::Vec2 select = onScreen(rows[k]->_select_button), buy = onScreen(rows[k]->_buy_button);
        EXPECT_NEAR(select.x, 532.f, 0.01f);
        EXPECT_NEAR(select.y, y, 0.01f);
        EXPECT_EQ(buy, select) << "the two buttons share one place";
        EXPECT_NEAR(onScreen(rows[k]).y, y + 60.f, 0.01f);
    }
}

TEST_F(RoleList, BuildsOneRowATwentiethOfASecondAndThenStops) {
    MenuRolePage* page = openBarracks();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(cells(page).empty()) << "nothing is built in init";
    EXPECT_EQ(page->_build_count, 5);
    EXPECT_TRUE(building(page));

    std::vector<int> arrivals;  // the frame of each new row
    size_t seen = 0;
    // The limit of 60 frames ends the loop should the builder not unschedule itself; five rows at
    // three frames each need 15.
    for (int frame = 1; frame <= 60 && building(page); ++frame) {
        step(1);
        const std::vector<MenuRolePageCell*> now = cells(page);
        ASSERT_LE(now.size(), seen + 1) << "one row a tick";
        if (now.size() > seen) {
            arrivals.push_back(frame);
            // It slides in from 640 to the right of its place.
            EXPECT_GT(now.back()->getPositionX(), 320.f);
            seen = now.size();
        }
    }
    EXPECT_FALSE(building(page)) << "the builder unscheduled itself";
    EXPECT_EQ(page->_build_index, 0);
    EXPECT_EQ(page->_build_count, 0);
    ASSERT_EQ(arrivals.size(), 5u);
    // A twentieth of a second is three frames, and the first row waits for a full interval too:
    // arrivals are 3, 6, 9, 12 and 15.
    EXPECT_EQ(arrivals[0], 3);
    for (size_t i = 1; i < arrivals.size(); ++i) EXPECT_EQ(arrivals[i] - arrivals[i - 1], 3) << i;
    // The last row began its slide most recently, so waiting one slide from here brings them all
    // to rest at x 0.
    step(framesFor(MenuRolePage::kSlideIn) + 1);
    for (MenuRolePageCell* cell : cells(page)) EXPECT_FLOAT_EQ(cell->getPositionX(), 0.f);
    EXPECT_EQ(page->_role_list->getItemCount(), 5);
}

TEST_F(RoleList, APageLeftWhileBuildingStopsBuilding) {
    MenuRolePage* opened = openBarracks();
    ASSERT_NE(opened, nullptr);
    // Holds a reference, so the page can still be examined after the menu has let it go.
    engine::RefPtr<MenuRolePage> page(opened);
    // The first row comes on frame 3 and the second is due on frame 6, so four frames leave the
    // page in the middle of building.
    step(4);
    ASSERT_EQ(cells(page.get()).size(), 1u);
    ASSERT_TRUE(building(page.get()));
    menu->replacePage(&MenuMainPage::create);
    // The list slides off to the right and takes no touches on its way.
    step(framesFor(MenuRolePage::kSlideOut) + 1);
    EXPECT_FLOAT_EQ(page->_role_list->getPositionX(), 960.f);
    EXPECT_FALSE(page->_role_list->isListening());
    step(framesFor(MenuScene::kSwitchWait));
    ASSERT_NE(dynamic_cast<MenuMainPage*>(menu->_current_page), nullptr);
    EXPECT_FALSE(page->isRunning());
    EXPECT_FALSE(building(page.get()));
    EXPECT_EQ(page->_role_list, nullptr);
    EXPECT_EQ(page->_selected_cell, nullptr);
    EXPECT_EQ(page->getChildrenCount(), 0u);
    // A second is time for some twenty more ticks; a builder that was still scheduled would have
    // added children by now.
    step(framesFor(1.f));
    EXPECT_EQ(page->getChildrenCount(), 0u);
}

TEST_F(RoleList, APageThatLeavesDropsItsAtlasesAndPortraits) {
    MenuRolePage* page = openBarracks();
    ASSERT_NE(page, nullptr);
    buildAll(page);
    step(framesFor(MenuRolePageCell::kBarRun) + 1);
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    engine::TextureCache* textures = engine::TextureCache::getInstance();
    const std::vector<std::string> pictures = {"UI/Menu_Role_Page.png", "UI/Menu_Shop_Page.png",
                                               "Textures/Characters/Icons/role_1000_0.pvr.ccz"};
    // Shows that the pictures were loaded at all, without which finding none afterwards would
    // prove nothing.
    for (const std::string& picture : pictures)
        ASSERT_NE(textures->getTextureForKey(picture), nullptr) << picture << " while the page stands";

    menu->replacePage(&MenuMainPage::create);
    step(framesFor(MenuScene::kSwitchWait) + 1);
    ASSERT_NE(dynamic_cast<MenuMainPage*>(menu->_current_page), nullptr);
    // Frames and textures sit in separate caches, so dropping an atlas has to be seen in both: its
    // file, its frames by name and its picture.
    EXPECT_FALSE(frames->isSpriteFramesWithFileLoaded(MenuRolePage::kAtlas));
    EXPECT_FALSE(frames->isSpriteFramesWithFileLoaded(MenuRolePage::kShopAtlas));
    EXPECT_EQ(frames->findSpriteFrame("Menu_Role_Page_bg.png"), nullptr);
    EXPECT_EQ(frames->findSpriteFrame("shop_page_common_gold.png"), nullptr);
    for (const std::string& picture : pictures) EXPECT_EQ(textures->getTextureForKey(picture), nullptr) << picture;
}

TEST_F(RoleList, AnEmptyRoleTableGivesAnEmptyList) {
    loadRows<CharacterInfo>({});
    MenuRolePage* page = openBarracks();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->_role_ids.empty());
    buildAll(page);
    EXPECT_TRUE(cells(page).empty());
    // With no row to make, the builder must not be left ticking on the page.
    EXPECT_FALSE(building(page));
}

}  // namespace
}  // namespace barracks_test
