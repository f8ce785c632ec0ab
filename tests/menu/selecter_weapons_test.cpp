// The character selector's weapon slots and grid: filling the slots for
// the character's slot count, the grid's columns and order, choosing a
// slot and putting a gun into it, and bad equipped lists.

#include <filesystem>
#include <string>
#include <vector>

#include "SelecterFixture.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "ui/GuideUI.h"

namespace menu_test {
namespace {

using Ints = std::vector<int>;

class SelecterWeapons : public SelecterFixture {
protected:
    static std::vector<bool> visibleSlots(MenuCharacterSelecter* overlay) {
        return {overlay->getSlotBox(0)->isVisible(), overlay->getSlotBox(1)->isVisible(),
                overlay->getSlotBox(2)->isVisible()};
    }
    static std::vector<bool> lockedSlots(MenuCharacterSelecter* overlay) {
        return {overlay->getSlotBox(0)->getButton()->isLocked(), overlay->getSlotBox(1)->getButton()->isLocked(),
                overlay->getSlotBox(2)->getButton()->isLocked()};
    }
    // An emptied box must lose every trace of its former gun that is checked here, the icon's
    // scale included: a filled box draws its icon at kIconScale, an empty one at 1.
    static bool looksEmpty(WeaponBox* box) {
        if (box->getFamily() != -1 || box->getQualityMark()->isVisible() || box->getIcon()->getScale() != 1.f)
            return false;
        for (int i = 0; i < WeaponBox::kStars; ++i)
            if (box->getStar(i)->isVisible()) return false;
        return true;
    }
};

TEST_F(SelecterWeapons, SlotsFollowTheCharactersSlotCountAndShortListsAreWrittenBack) {
    // The last argument is the slot count. 1, 2 and 3 are the plain cases; 0 and 4 lie outside the
    // three boxes and show how the selector bounds the count.
    loadRows<CharacterInfo>({role(1000, 3, 1), role(1001, 3, 2), role(1002, 3, 3), role(1003, 3, 0), role(1004, 3, 4)});
    UserInfo* profile = UserInfo::getInstance();
    profile->_roles[2].owned = true;
    // _role_index maps a role id to its place in _roles, so the two appended roles need the
    // entries 3 and 4 set by hand. This counts on the fixture's profile starting with three roles.
    profile->_roles.push_back(RoleData(1003, -1, -1, -1, -1, 0, 0, 0, 0, true));
    profile->_roles.push_back(RoleData(1004, -1, -1, -1, -1, 0, 0, 0, 0, true));
    profile->_role_index[1003] = 3;
    profile->_role_index[1004] = 4;
    MenuCharacterSelecter* overlay = selecter();
    ASSERT_NE(overlay, nullptr);

    struct Case {
        int character;
        Ints shown;
        std::vector<bool> visible, locked;
        const char* stored;
    };
    // The list saved before each case is 101;201;301;. With two slots the third gun is cut from
    // the boxes and from the saved list, giving 101;201;-1;. Box 1 is locked as the selected slot,
    // box 2 is free and box 3 is locked as beyond the count, hence true, false, true. A count of 0
    // still shows one box but empties the list, and a count of 4 behaves as 3.
    const Case cases[] = {
        {1000, {101, -1, -1}, {true, false, false}, {true, true, true}, "101;-1;-1;"},
        {1001, {101, 201, -1}, {true, true, false}, {true, false, true}, "101;201;-1;"},
        {1002, {101, 201, 301}, {true, true, true}, {true, false, false}, "101;201;301;"},
        {1003, {-1, -1, -1}, {true, false, false}, {false, true, true}, "-1;-1;-1;"},
        {1004, {101, 201, 301}, {true, true, true}, {true, false, false}, "101;201;301;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.character);
        // A character with fewer slots overwrites the saved list, so the three guns go back in
        // before each case. Otherwise character 1001 would start from the single gun that 1000
        // left.
        equip("101;201;301;");
        profile->_selected_character = c.character;
        overlay->rebuildCharacterList();
        EXPECT_EQ(slotFamilies(overlay), c.shown);
        EXPECT_EQ(visibleSlots(overlay), c.visible);
        if (c.shown[0] > 0) {
            EXPECT_EQ(overlay->getSelectedSlot(), overlay->getSlotBox(0)) << "slot 1 with a gun is selected";
            EXPECT_EQ(lockedSlots(overlay), c.locked);
        }
        EXPECT_EQ(equipped(), c.stored);
    }

    // After a one-slot character the list keeps one gun: a three-slot one
    // finds slots 2 and 3 empty, and usable.
    equip("101;201;301;");
    profile->_selected_character = 1000;
    overlay->rebuildCharacterList();
    profile->_selected_character = 1002;
    overlay->rebuildCharacterList();
    EXPECT_EQ(slotFamilies(overlay), (Ints{101, -1, -1}));
    EXPECT_TRUE(looksEmpty(overlay->getSlotBox(1)));
    EXPECT_EQ(visibleSlots(overlay), (std::vector<bool>{true, true, true}));
    // Boxes 2 and 3 were locked for the one-slot character, and the rebuild has to unlock them
    // again; box 1 stays locked because it is selected.
    EXPECT_EQ(lockedSlots(overlay), (std::vector<bool>{true, false, false}));
}

TEST_F(SelecterWeapons, ABoxShowsItsGunsIconQualityAndStars) {
    // The fourth argument gives the stars and the fifth the quality: 4 shows ss and 0 shows c. 9
    // is no known grade, so the second box keeps the a frame.
    loadRows<WeaponInfo>({gun(10101, 101, 0, 3, 4), gun(20101, 201, 1, 0, 9), gun(30101, 301, 2, 5, 0)});
    equip("101;201;301;");
    MenuCharacterSelecter* overlay = selecter();
    ASSERT_NE(overlay, nullptr);
    const struct {
        int slot;
        const char* quality;  // the frame kept when the grade is unknown
        int stars;
    } cases[] = {{0, "role_select_qzlv_ss.png", 3}, {1, "role_select_qzlv_a.png", 0}, {2, "role_select_qzlv_c.png", 5}};
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slot);
        WeaponBox* box = overlay->getSlotBox(c.slot);
        EXPECT_EQ(box->getIcon()->getScale(), WeaponBox::kIconScale);
        EXPECT_EQ(box->getIcon()->getTexture(),
                  engine::TextureCache::getInstance()->getTextureForKey("Textures/Weapons/Icons/weapon_101_0.pvr.ccz"));
        EXPECT_TRUE(box->getQualityMark()->isVisible());
        EXPECT_EQ(box->getQualityMark()->getSpriteFrame(), frames->getSpriteFrameByName(c.quality));
        std::vector<bool> stars, expected;
        for (int i = 0; i < WeaponBox::kStars; ++i) {
            stars.push_back(box->getStar(i)->isVisible());
            expected.push_back(i < c.stars);
        }
        EXPECT_EQ(stars, expected) << "stars fill from the right";
    }
    EXPECT_EQ(overlay->getSlotBox(0)->getStar(0)->getPositionX(), 92.f);
}

TEST_F(SelecterWeapons, TheGridGivesEachGunTypeItsColumnAndFillsRowsWithEmptyCells) {
    // The third argument is the gun type and picks the column, 0 to 3. Row 30100 has a last
    // argument of 0, its level, which keeps the owned family 301 out of the grid.
    loadRows<WeaponInfo>({gun(10101, 101, 0, 3), gun(10201, 102, 0, 2), gun(20101, 201, 1, 3), gun(30100, 301, 2, 3, 0, 0),
                          gun(40101, 401, 3, 5), gun(40201, 402, 3, 4), gun(40301, 403, 3, 1)});
    own({{101, 10101}, {102, 10201}, {201, 20101}, {301, 30100}, {401, 40101}, {402, 40201}, {403, 40301}});
    MenuCharacterSelecter* overlay = selecter();
    ASSERT_NE(overlay, nullptr);
    // Three launchers make the fourth column the longest, so the grid has three rows of four cells
    // and the shorter columns are filled up with -1. Within a column the higher rank comes first:
    // 5, 4, 1 for 401, 402, 403.
    EXPECT_EQ(gridFamilies(overlay), (Ints{101, 201, -1, 401,  //
                                           102, -1, -1, 402,   //
                                           -1, -1, -1, 403}))
        << "the sniper rifle is owned but not bought";
    const std::vector<engine::Node*> grid = cells(overlay);
    for (size_t k = 0; k < grid.size(); ++k) {
        SCOPED_TRACE(k);
        // Cells are laid out row by row from the top left. Cell 6 is column 2 of row 1, at x 58 +
        // 224 = 282 and y 167 - 80 = 87.
        const float column = static_cast<float>(k % 4), row = static_cast<float>(k / 4);
        EXPECT_EQ(grid[k]->getPosition(), engine::Vec2(58.f + 112.f * column, 167.f - 80.f * row));
    }
    EXPECT_EQ(overlay->getWeaponGrid()->getParent(), overlay->getPanel());
    EXPECT_EQ(overlay->getWeaponGrid()->getLocalZOrder(), 99);
    EXPECT_EQ(overlay->getWeaponGrid()->getPosition(), engine::Vec2(33.f, 182.f));
    EXPECT_EQ(overlay->addWeaponBox(30100), nullptr) << "a row of level 0 is not inserted";
    EXPECT_EQ(overlay->addWeaponBox(99999), nullptr);
    EXPECT_EQ(cells(overlay).size(), 12u);
}

TEST_F(SelecterWeapons, TheGridIsOrderedByRankThenQualityByTheExchangeSort) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;  // launchers, families 401 up, in family order
        Ints column;
    };
    // An exchange sort compares the first place with each later one and swaps when the later key
    // is higher. For ranks 1, 1, 3 that swaps 401 with 403 and leaves 403, 402, 401, where a
    // stable sort would give 403, 401, 402. In the last case quality 2 puts 402 and 403 before 401
    // in spite of its rank 5, and rank 3 then puts 403 before 402.
    const Case cases[] = {
        {"ranks 1, 3, 2", {gun(40101, 401, 3, 1), gun(40201, 402, 3, 3), gun(40301, 403, 3, 2)}, {402, 403, 401}},
        {"equal keys stay", {gun(40101, 401, 3, 2), gun(40201, 402, 3, 2)}, {401, 402}},
        // Not a stable sort: the higher key swaps past both equal ones.
        {"1, 1, 3", {gun(40101, 401, 3, 1), gun(40201, 402, 3, 1), gun(40301, 403, 3, 3)}, {403, 402, 401}},
        {"quality over rank", {gun(40101, 401, 3, 5, 0), gun(40201, 402, 3, 1, 2), gun(40301, 403, 3, 3, 2)},
         {403, 402, 401}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        loadRows<WeaponInfo>(c.rows);
        std::vector<std::pair<int, int>> guns;
        for (size_t i = 0; i < c.rows.size(); ++i)
            guns.push_back({401 + static_cast<int>(i), 40101 + 100 * static_cast<int>(i)});
        own(guns);
        MenuCharacterSelecter* overlay = selecter();
        ASSERT_NE(overlay, nullptr);
        Ints column;
        const Ints families = gridFamilies(overlay);
        // Launchers are type 3, so their column is found at indices 3, 7 and 11 of the flat list.
        for (size_t k = 3; k < families.size(); k += 4) column.push_back(families[k]);
        EXPECT_EQ(column, c.column);
    }
}

TEST_F(SelecterWeapons, ASlotThenAGunEquipsItAndTheMarksFollow) {
    MenuCharacterSelecter* overlay = selecter();
    ASSERT_NE(overlay, nullptr);
    openCampaign(overlay);
    EXPECT_EQ(overlay->getSelectedSlot(), nullptr) << "nothing is equipped, so no slot is selected";
    press(cellOf(overlay, 201));
    // The text still lacks the closing semicolon that the selector writes, as in 201;-1;-1; below,
    // so the press did not save the list at all.
    EXPECT_EQ(equipped(), "-1;-1;-1") << "a gun without a selected slot goes nowhere";

    press(overlay->getSlotBox(0));
    EXPECT_EQ(overlay->getSelectedSlot(), overlay->getSlotBox(0));
    EXPECT_TRUE(overlay->getSlotBox(0)->getButton()->isLocked());
    press(cellOf(overlay, 201));
    EXPECT_EQ(equipped(), "201;-1;-1;");
    EXPECT_EQ(overlay->getSlotBox(0)->getFamily(), 201);
    EXPECT_EQ(overlay->getMarkedBox(), cellOf(overlay, 201));
    EXPECT_TRUE(cellOf(overlay, 201)->getEquippedMark()->isVisible());

    // Slot 2 selected: the grid is rebuilt with 201 marked as equipped elsewhere.
    press(overlay->getSlotBox(1));
    EXPECT_FALSE(overlay->getSlotBox(0)->getButton()->isLocked());
    EXPECT_EQ(overlay->getMarkedBox(), nullptr);
    // Looked up again after the press, since the rebuild makes new cells and a box found before it
    // must not be used.
    WeaponBox* elsewhere = cellOf(overlay, 201);
    EXPECT_EQ(elsewhere->getEquippedMark()->getSpriteFrame(),
              engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("role_select_icon_e1.png"));
    press(elsewhere);
    EXPECT_EQ(equipped(), "201;-1;-1;") << "a gun already in a slot is refused";
    EXPECT_EQ(overlay->getSlotBox(1)->getFamily(), -1);

    press(cellOf(overlay, 301));
    EXPECT_EQ(equipped(), "201;301;-1;");
    press(cellOf(overlay, 401));
    EXPECT_EQ(equipped(), "201;401;-1;") << "the selected slot's gun is replaced";
    EXPECT_FALSE(cellOf(overlay, 301)->getEquippedMark()->isVisible()) << "the old gun's mark went";
    EXPECT_EQ(overlay->getMarkedBox(), cellOf(overlay, 401));

    // The selected slot ignores presses: the grid is not rebuilt.
    const std::vector<engine::Node*> before = cells(overlay);
    press(overlay->getSlotBox(1));
    EXPECT_EQ(cells(overlay), before);
    EXPECT_EQ(overlay->getSelectedSlot(), overlay->getSlotBox(1));
}

TEST_F(SelecterWeapons, AGunForTheThirdSlotGoesIntoTheFirstEmptyPlaceOfTheList) {
    equip("101;-1;-1");
    MenuCharacterSelecter* overlay = selecter();
    ASSERT_NE(overlay, nullptr);
    openCampaign(overlay);
    press(overlay->getSlotBox(2));
    press(cellOf(overlay, 201));
    // Slot 3 is selected, but the saved list takes the gun at its first -1, which is place 2. The
    // box and the list disagree until the selector is opened again.
    EXPECT_EQ(equipped(), "101;201;-1;");
    EXPECT_EQ(slotFamilies(overlay), (Ints{101, -1, 201})) << "the box shows it where it was put";
    overlay->hideDown();
    step(framesFor(kOpenTime) + 1);
    openCampaign(overlay);
    EXPECT_EQ(slotFamilies(overlay), (Ints{101, 201, -1})) << "the next opening shows the stored list";
    EXPECT_EQ(overlay->getSelectedSlot(), overlay->getSlotBox(0));
}

TEST_F(SelecterWeapons, BadEquippedListsShowEmptySlotsAndKeepTheStoredList) {
    MenuCharacterSelecter* overlay = selecter();
    ASSERT_NE(overlay, nullptr);
    struct Case {
        const char* saved;
        Ints shown;
    };
    // A place keeps its meaning when an earlier entry is bad: 555;999;201; shows 201 in slot 3 and
    // does not move it up. Missing places show as empty, and a fourth entry is not shown.
    const Case cases[] = {
        {"201", {201, -1, -1}},
        {"201;301;401;101", {201, 301, 401}},
        {"555;999;201;", {-1, -1, 201}},  // unknown families
        {"102;-1;-1", {-1, -1, -1}},      // a family of the table the player does not own
        {"garbage", {-1, -1, -1}},
        {"", {-1, -1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        equip(c.saved);
        openCampaign(overlay);
        EXPECT_EQ(slotFamilies(overlay), c.shown);
        for (int i = 0; i < 3; ++i)
            if (c.shown[static_cast<size_t>(i)] < 0) {
                EXPECT_TRUE(looksEmpty(overlay->getSlotBox(i))) << i;
            }
        EXPECT_EQ(equipped(), c.saved) << "a three-slot character writes nothing back";
        // The grid comes from the owned guns and not from the equipped list, so a bad list leaves
        // it whole.
        EXPECT_EQ(gridFamilies(overlay), (Ints{101, 201, 301, 401}));
    }

    // A missing list (file and twin gone) is created empty.
    for (const auto& entry : std::filesystem::directory_iterator(tmp / "data"))
        if (entry.path().filename().string().rfind("userdata_weaponids", 0) == 0) std::filesystem::remove(entry.path());
    openCampaign(overlay);
    EXPECT_EQ(slotFamilies(overlay), (Ints{-1, -1, -1}));
    EXPECT_EQ(equipped(), "-1;-1;-1");
}

TEST_F(SelecterWeapons, GridGunsOfTheTutorialFamiliesAreRegistered) {
    loadRows<WeaponInfo>({gun(10001, 100, 0, 1), gun(11001, 110, 3, 1), gun(11701, 117, 3, 1), gun(12201, 122, 2, 1)});
    own({{100, 10001}, {110, 11001}, {117, 11701}, {122, 12201}});
    MenuCharacterSelecter* overlay = selecter();
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(GuideUI::isButtonRegistered("to_chongfeng2", cellOf(overlay, 100)->getButton()));
    EXPECT_TRUE(GuideUI::isButtonRegistered("to_xiandan2", cellOf(overlay, 110)->getButton()));
    EXPECT_TRUE(GuideUI::isButtonRegistered("to_xiandan3", cellOf(overlay, 117)->getButton()));
    // Family 122 is looked up among the registered sprites, although the node is a box's button
    // like the other three.
    EXPECT_TRUE(GuideUI::isSpriteRegistered("to_juji2", cellOf(overlay, 122)->getButton()));
}

}  // namespace
}  // namespace menu_test
