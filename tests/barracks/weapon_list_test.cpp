// The weapon page's listing: the order of the families of one type, which
// of them get a slot, the slots' badges and boxes, the guide's weapon and
// the seen flags.

#include <gtest/gtest.h>

#include "WeaponPageFixture.h"
#include "data/WeaponInfo.h"
#include "profile/UserInfo.h"
#include "ui/ClickButton.h"
#include "ui/FloatView.h"
#include "ui/SwitchHolderX.h"
#include "ui/SwitchSlot.h"

namespace barracks_test {
namespace {

// Loads a small weapon table with ownership and equipment into the fixture, opens the shop on it
// and compares the carousel's slots with the expected families. The data has to be in place before
// openShop(), because the tests read the list the page holds once it is open. _family_list is the
// page's full list, while slotIds() gives the families that got a slot, so the two can differ. The
// later tests also look inside single slots and follow a seen flag from memory into the saved
// profile.
class WeaponList : public WeaponPageFixture {
protected:
    // One machine-gun family per row pair: rows F00 (level 0) and F01
    // (level 1) of family F, all of rank 2 and specialrank 1 unless said.
    static std::vector<Row> families(const std::vector<std::pair<int, int>>& familyAndViewLevel) {
        // Returns two consecutive rows per family in the order given, so rows[i] belongs to entry
        // i / 2; tests that patch single rows rely on this. Family 110 gives 11000 at level 0,
        // pointing to 11001, and 11001 at level 1 with nextId -1 as the end of the chain.
        std::vector<Row> rows;
        for (const auto& [family, view] : familyAndViewLevel) {
            Row first{family * 100, family};
            first.level = 0;
            first.nextId = family * 100 + 1;
            first.maxId = family * 100 + 1;
            first.levelMax = 1;
            first.specialrank = 1;
            first.viewlevel = view;
            // The copy carries viewlevel, maxId and the ranks over, so only the id, the level and
            // the link differ within a family.
            Row second = first;
            second.id = family * 100 + 1;
            second.level = 1;
            second.nextId = -1;
            rows.push_back(first);
            rows.push_back(second);
        }
        return rows;
    }
};

// An owned entry pairs the family with its current row and the end time of a sale, 0 meaning none.
// Rows ending in 00 are level 0, owned but not bought; rows ending in 01 are bought. 116 and 117
// are missing from the owned map and therefore count as locked.
TEST_F(WeaponList, SaleEquippedBoughtUnboughtAndLockedInThatOrder) {
    loadWeapons(families({{110, 1000}, {111, 1000}, {112, 1000}, {113, 1000}, {114, 1000}, {115, 1001},
                          {116, 1000}, {117, 1001}}));
    setOwned({{110, {11000, now + 3600}},
              {111, {11100, now + 60}},
              {112, {11201, 0}},
              {113, {11301, 0}},
              {114, {11400, 0}},
              {115, {11500, 0}}});
    setEquipped("-1;112;113");
    ASSERT_NE(openShop(), nullptr);

    // The full list is checked before the slots because a view level of 1001 acts differently on
    // the two groups: unbought 115 is dropped from the list itself, while locked 117 stays in it
    // and only gets no slot.
    std::vector<int> listed;
    for (const WeaponLinker& entry : page()->_family_list) listed.push_back(entry.name);
    EXPECT_EQ(listed, (std::vector<int>{111, 110, 112, 113, 114, 116, 117}))
        << "sale reversed, the first equipped, bought, unbought, locked; 115 (unbought, view level locked) left out";
    EXPECT_EQ(slotIds(), (std::vector<int>{111, 110, 112, 113, 114, 116})) << "117 is kept without a slot";
    EXPECT_EQ(page()->_family_list[2], WeaponLinker(11201, 112)) << "an owned family is listed by its current row";
    EXPECT_EQ(page()->_family_list[5], WeaponLinker(11600, 116)) << "a locked family keeps its entry";
    EXPECT_EQ(page()->_carousel->getCurrentSlot()->getId(), 111);
}

// 110 comes earlier in the equipment string but is locked, so it must not lead and lands behind
// the bought families.
TEST_F(WeaponList, EquippedEmptySlotsAndFamiliesNotOwnedAreNoCandidates) {
    loadWeapons(families({{110, 1000}, {111, 1000}, {112, 1000}}));
    setOwned({{111, {11101, 0}}, {112, {11201, 0}}});
    // -1, a family not owned, then 112: 112 leads, 111 follows as bought.
    setEquipped("-1;110;112");
    ASSERT_NE(openShop(), nullptr);
    EXPECT_EQ(slotIds(), (std::vector<int>{112, 111, 110}));
}

TEST_F(WeaponList, SpecialRankOrdersHighestFirstAndRankAmongEquals) {
    std::vector<Row> rows = families({{110, 1000}, {111, 1000}, {112, 1000}, {113, 1000}});
    // specialrank 0, 4, 2, 2; among the two 2s the higher rank first.
    const int special[] = {0, 4, 2, 2};
    const int rank[] = {1, 1, 1, 3};
    // i / 2 gives both rows of a family the same ranks, so the result does not depend on which
    // level is current. With every family bought, only the ranks decide: 111 (4), then 113 (2,
    // rank 3), 112 (2, rank 1) and 110 (0).
    for (size_t i = 0; i < rows.size(); ++i) {
        rows[i].specialrank = special[i / 2];
        rows[i].rank = rank[i / 2];
    }
    loadWeapons(rows);
    setOwned({{110, {11001, 0}}, {111, {11101, 0}}, {112, {11201, 0}}, {113, {11301, 0}}});
    ASSERT_NE(openShop(), nullptr);
    EXPECT_EQ(slotIds(), (std::vector<int>{111, 113, 112, 110}));
}

// The guide's weapon swaps places with the first entry instead of pushing the list down. The
// sorted order 110, 111, 122 becomes 122, 111, 110; an insertion at the front would give 122, 110,
// 111.
TEST_F(WeaponList, TheGuidesWeaponTakesTheFirstPlace) {
    std::vector<Row> rows = families({{110, 1000}, {111, 1000}});
    Row guide{30200, 122};
    guide.nextId = 30201;
    guide.maxId = 30201;
    rows.push_back(guide);
    loadWeapons(rows);
    setOwned({{110, {11001, 0}}, {111, {11101, 0}}});
    UserInfo::getInstance()->_guide_data[7] = 2611;
    ASSERT_NE(openShop(), nullptr);
    EXPECT_EQ(slotIds(), (std::vector<int>{122, 111, 110}))
        << "30200 takes the first place, the former first takes its place";
}

// Without an entry for key 7, family 122 is merely a locked family and follows the bought 110.
TEST_F(WeaponList, WithoutTheGuideStepTheGuidesWeaponStaysWhereItSorts) {
    std::vector<Row> rows = families({{110, 1000}});
    Row guide{30200, 122};
    rows.push_back(guide);
    loadWeapons(rows);
    setOwned({{110, {11001, 0}}});
    ASSERT_NE(openShop(), nullptr);
    EXPECT_EQ(slotIds(), (std::vector<int>{110, 122}));
    EXPECT_EQ(UserInfo::getInstance()->_guide_data.count(7), 1u) << "reading the key enters it";
}

TEST_F(WeaponList, SlotsCarryBoxRankBadgeBoughtAndNewBadgesAndTheSaleRibbon) {
    std::vector<Row> rows = families({{110, 1000}, {111, 1000}, {112, 1000}, {113, 1000}});
    // Rows 4 and 5 are family 112, rows 6 and 7 family 113. The group goes before the rank in the
    // order: 113 has the highest specialrank, yet comes last because it is locked.
    rows[4].specialrank = rows[5].specialrank = 4;
    rows[6].specialrank = rows[7].specialrank = 7;  // no box, no badge
    loadWeapons(rows);
    setOwned({{110, {11001, 0}}, {111, {11100, 0}}, {112, {11200, now + 100}}});
    ASSERT_NE(openShop(), nullptr);
    // Order: 112 (sale), 110 (bought), 111 (unbought), 113 (locked).
    ASSERT_EQ(slotIds(), (std::vector<int>{112, 110, 111, 113}));

    SwitchSlot* bought = slotOf(110);
    EXPECT_TRUE(slotHas(bought, "Menu_Weapon_qzxz_ygm.png"));
    EXPECT_TRUE(slotHas(bought, "Menu_Weapon_wqbg_b.png"));
    EXPECT_TRUE(slotHas(bought, "Menu_Weapon_qzlv_b.png"));
    EXPECT_FALSE(slotHas(bought, "Menu_Weapon_qz_sala.png"));

    SwitchSlot* unseen = slotOf(111);
    EXPECT_TRUE(slotHas(unseen, "Menu_Weapon_qzxz_xwq.png")) << "owned, unbought, not yet seen";

    SwitchSlot* sale = slotOf(112);
    EXPECT_TRUE(slotHas(sale, "Menu_Weapon_wqbg_s.png"));
    EXPECT_TRUE(slotHas(sale, "Menu_Weapon_qzlv_ss.png"));
    EXPECT_TRUE(slotHas(sale, "Menu_Weapon_qz_sala.png"));
    EXPECT_FALSE(slotHas(sale, "Menu_Weapon_qzxz_xwq.png")) << "shown first, so seen before it loaded";

    SwitchSlot* locked = slotOf(113);
    ASSERT_NE(locked, nullptr);
    EXPECT_EQ(locked->getChildrenCount(), 0u) << "specialrank 7: no box and no badge";

    centre(111);
    // The slot pointer taken before the move is still the current slot, so the badge is removed by
    // redrawing the same slot, not by building a new one.
    ASSERT_EQ(page()->_carousel->getCurrentSlot(), unseen);
    EXPECT_FALSE(slotHas(unseen, "Menu_Weapon_qzxz_xwq.png")) << "the first sight removes the new badge";
    EXPECT_TRUE(slotHas(unseen, "Menu_Weapon_wqbg_b.png")) << "the box is drawn again";
    EXPECT_TRUE(UserInfo::getInstance()->_checked_weapons[111]);
}

// Being shown marks a family as seen in memory only. The saved string follows at two moments, a
// press on a type button and the page's exit, and each is checked with the family on show just
// before it: 101 for the press, 201 for the exit.
TEST_F(WeaponList, SeenFlagsAreSavedOnATypePressAndOnExit) {
    ASSERT_NE(openShop(), nullptr);
    ASSERT_EQ(page()->_carousel->getCurrentSlot()->getId(), 101);
    EXPECT_EQ(saved("userdata_checkedWeapons").find("101"), std::string::npos) << "not saved yet";
    tapNode(shop->_type_buttons[1]);
    step(framesFor(1.f));
    EXPECT_NE(saved("userdata_checkedWeapons").find("101"), std::string::npos);
    EXPECT_EQ(page()->_carousel->getCurrentSlot()->getId(), 201) << "the S press lists the shotguns";
    EXPECT_TRUE(shop->_type_buttons[1]->isLocked());
    EXPECT_FALSE(shop->_type_buttons[0]->isLocked());

    EXPECT_EQ(saved("userdata_checkedWeapons").find("201"), std::string::npos);
    menu->replacePage(pageFactory("next"));
    step(framesFor(0.5f));
    EXPECT_NE(saved("userdata_checkedWeapons").find("201"), std::string::npos) << "saved when the page left";
}

// With nothing owned there is no bought or unbought family to start on, so the page opens on a
// locked one and shows question marks in place of values.
TEST_F(WeaponList, ATypeWithOnlyLockedFamiliesStartsOnTheUnlockCondition) {
    loadWeapons(families({{110, 1000}, {111, 1000}}));
    setOwned({});
    ASSERT_NE(openShop(), nullptr);
    EXPECT_EQ(slotIds(), (std::vector<int>{110, 111}));
    EXPECT_EQ(page()->_button_state, MenuWeaponPage::kUnlockCondition);
    EXPECT_EQ(page()->_left_values[0]->getString(), "?");
    EXPECT_EQ(page()->_unlock_text_id, 31000);
}

}  // namespace
}  // namespace barracks_test
