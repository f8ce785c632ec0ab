// The shop page's two tabs: what each opening shows, the slides between
// them, the press gate, the exit on each tab, the type buttons' red points
// and the bottom panel's counts.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "ShopPageFixture.h"
#include "data/DataController.h"
#include "data/WeaponInfo.h"
#include "profile/UserInfo.h"
#include "ui/ClickButton.h"
#include "ui/ScrollHolder.h"

namespace barracks_test {
namespace {

using engine::Vec2;

// Moves the shop between its weapon page and its item-pack list and checks where each stands,
// which buttons are locked and what the mascot says. Opening on tab 2 shows the item packs and the
// other numbers tried show the weapons; the cells are built a little later by a scheduled call, so
// tests wait before reading them. The places of both contents are worked out from the screen size
// and compared after a slide has ended. Tab presses pass a timed gate, which has to reopen before
// a further press is taken.
class ShopTabs : public ShopPageFixture {
protected:
    std::string mascotText() const { return DataController::readStrFromId(MenuShopPage::kMascotText); }
    // Resting and parked places. At 640 by 1136 the weapon page rests at (320, 496) and parks at x
    // -320 or 960; the item list rests at (320, 568) and parks on the right at 960.
    Vec2 weaponHome() const { return Vec2(width() / 2.f, height() - 640.f); }
    Vec2 weaponLeft() const { return Vec2(-width() / 2.f, height() - 640.f); }
    Vec2 weaponRight() const { return Vec2(width() * 1.5f, height() - 640.f); }
    Vec2 listHome() const { return Vec2(width() / 2.f, height() / 2.f); }
    Vec2 listRight() const { return Vec2(width() * 1.5f, height() / 2.f); }
    // Presses a tab button and keeps the finger down for one frame, so the
    // look it shows during the press can be read.
    void pressHeld(ClickButton* button) {
        const Vec2 point = onScreen(button);
        director()->queueDesignTouch(Phase::Began, 0, point);
        step(1);
        // Remembered so that lift ends the touch where it began; a call to pressHeld has to come
        // before lift.
        held = point;
    }
    void lift() {
        director()->queueDesignTouch(Phase::Ended, 0, held);
        step(1);
    }
    void slideEnds() { step(framesFor(MenuShopPage::kSlide) + 1); }
    static bool showsNormal(const ClickButton* button) { return button->isFrameDisplayed(button->getFrameNormal()); }
    // A set leaves order and repeats out, so lists compare by the families they hold.
    std::set<int> listedFamilies() const {
        std::set<int> names;
        for (const WeaponLinker& entry : page()->_family_list) names.insert(entry.name);
        return names;
    }
    static std::set<int> machineGuns() {
        std::set<int> names;
        for (const WeaponLinker& entry : WeaponInfo::weaponlinker_m) names.insert(entry.name);
        return names;
    }
    Vec2 held;
};

// The request is kept as given while the opening tab becomes 0, so 5 and -1 behave as 0 does.
TEST_F(ShopTabs, EveryOpeningButTwoShowsTheMachineGunsAndParksTheItemList) {
    ASSERT_FALSE(mascotText().empty());
    for (int tab : {0, 5, -1}) {
        SCOPED_TRACE(tab);
        ASSERT_NE(openOn(tab), nullptr);
        EXPECT_EQ(MenuShopPage::_requested_tab, tab);
        EXPECT_EQ(shop->_current_tab, MenuShopPage::kWeaponsTab);
        EXPECT_EQ(shop->_opening_tab, 0);
        EXPECT_TRUE(shop->_weapon_tab_button->isLocked());
        EXPECT_FALSE(shop->_item_tab_button->isLocked());
        EXPECT_FALSE(shop->_bottom_panel->isVisible());
        EXPECT_TRUE(page()->isVisible());
        EXPECT_EQ(at(page()), weaponHome());
        // M selected: its button locked, the marker on it, the machine guns listed.
        EXPECT_TRUE(shop->_type_buttons[0]->isLocked());
        for (int k = 1; k < 4; ++k) EXPECT_FALSE(shop->_type_buttons[k]->isLocked()) << k;
        EXPECT_EQ(at(shop->_type_marker), at(shop->_type_buttons[0]));
        // Two empty sets would be equal, so the guns must be there for the next check to mean
        // something.
        EXPECT_FALSE(machineGuns().empty());
        EXPECT_EQ(listedFamilies(), machineGuns());

        // The builder is scheduled during the opening and must be gone again one frame past the
        // build delay.
        EXPECT_TRUE(shop->isScheduled(schedule_selector(MenuShopPage::initItem)));
        step(framesFor(MenuShopPage::kBuildDelay) + 1);
        EXPECT_FALSE(shop->isScheduled(schedule_selector(MenuShopPage::initItem)));
        EXPECT_EQ(cells().size(), ItemShopInfo::infoList.size()) << "built, off screen";
        EXPECT_EQ(at(shop->_item_list), listRight());
        step(framesFor(0.3f));
        EXPECT_TRUE(mascotSays(mascotText()));
    }
}

TEST_F(ShopTabs, OpeningOnTwoShowsTheItemPacksAndTheMascotGoesOnceTheyAreBuilt) {
    ASSERT_NE(openOn(2), nullptr);
    EXPECT_EQ(MenuShopPage::_requested_tab, 2);
    EXPECT_EQ(shop->_current_tab, MenuShopPage::kItemsTab);
    EXPECT_EQ(shop->_opening_tab, 2);
    EXPECT_FALSE(shop->_weapon_tab_button->isLocked());
    EXPECT_TRUE(shop->_item_tab_button->isLocked());
    EXPECT_TRUE(shop->_bottom_panel->isVisible());
    EXPECT_FALSE(page()->isVisible());
    // Hidden and parked at the right, although the first switch to weapons brings it in from the
    // left.
    EXPECT_EQ(at(page()), weaponRight());
    EXPECT_EQ(menu->_petter_label->getString(), mascotText()) << "PageIn speaks";
    EXPECT_TRUE(cells().empty()) << "nothing is built before 0.05 s";

    step(framesFor(MenuShopPage::kBuildDelay) + 1);
    const std::vector<MenuShopPageItem*> built = cells();
    ASSERT_EQ(built.size(), ItemShopInfo::infoList.size());
    EXPECT_EQ(at(shop->_item_list), listHome());
    EXPECT_GT(at(built[0]).x, 0.f) << "the cells slide in from the right";
    step(framesFor(MenuShopPage::kCellSlideIn) + 1);
    // Coordinates here are inside the list: x 0 is the resting place and rows go down by 185, to
    // 0, -185, -370.
    for (size_t k = 0; k < built.size(); ++k)
        EXPECT_EQ(at(built[k]), Vec2(0.f, -185.f * static_cast<float>(k))) << k;
    step(framesFor(0.3f));
    EXPECT_TRUE(mascotHidden());
}

TEST_F(ShopTabs, CellsStandUnderTheFrameWithTheirBuyButtonsAtTheRight) {
    ASSERT_NE(openOn(2), nullptr);
    buildItems();
    const std::vector<MenuShopPageItem*> built = cells();
    ASSERT_GE(built.size(), 3u);
    for (size_t k = 0; k < 3; ++k) {
        const Vec2 button = onScreen(built[k]->_buy_button);
        EXPECT_FLOAT_EQ(button.x, 540.f) << k;
        EXPECT_FLOAT_EQ(button.y, 836.f - 185.f * static_cast<float>(k)) << k;
        EXPECT_FALSE(built[k]->_buy_button->isLocked()) << k;
    }
    // The tab buttons sit on the frame, clear of the top bar and the type bar.
    EXPECT_EQ(onScreen(shop->_weapon_tab_button), Vec2(118.f, 1002.f));
    EXPECT_EQ(onScreen(shop->_item_tab_button), Vec2(320.f, 1002.f));
    EXPECT_EQ(shop->_item_list->getManagedButtonCount(), built.size());
}

TEST_F(ShopTabs, TabsSlideBothWaysAndTheFirstSwitchToWeaponsShowsTheWeaponPage) {
    ASSERT_NE(openOn(2), nullptr);
    buildItems();
    // A press inside the gate's time would be refused, so the wait comes first.
    step(framesFor(MenuShopPage::kPressGate));

    // Item packs to weapons: the weapon page comes in from the left, the
    // list leaves to the right, slowly first (sine ease-in).
    tapNode(shop->_weapon_tab_button);
    EXPECT_TRUE(page()->isVisible());
    // The tap used two frames. At 8 of 15 a steady slide would be past half, 0.53, while the sine
    // ease-in gives 1 - cos(48 degrees), about 0.33, so 0.45 separates the two.
    step(6);  // 8 of the slide's 15 frames in all
    const float done = (at(page()).x - weaponLeft().x) / (weaponHome().x - weaponLeft().x);
    EXPECT_GT(done, 0.f);
    EXPECT_LT(done, 0.45f) << "eased in";
    EXPECT_GT(at(shop->_item_list).x, listHome().x);
    slideEnds();
    EXPECT_EQ(at(page()), weaponHome());
    EXPECT_EQ(at(shop->_item_list), listRight());
    EXPECT_EQ(shop->_current_tab, MenuShopPage::kWeaponsTab);
    EXPECT_TRUE(shop->_weapon_tab_button->isLocked());
    EXPECT_FALSE(shop->_item_tab_button->isLocked());
    EXPECT_FALSE(shop->_bottom_panel->isVisible());
    EXPECT_TRUE(mascotSays(mascotText()));

    // Weapons to item packs: the list comes in from the right, the weapon
    // page leaves to the left and the mascot goes down.
    step(framesFor(MenuShopPage::kPressGate));
    tapNode(shop->_item_tab_button);
    // The tap has just started the slides, so both are caught on the way: the list still right of
    // home, the page already left of it.
    EXPECT_GT(at(shop->_item_list).x, listHome().x);
    EXPECT_LT(at(page()).x, weaponHome().x);
    slideEnds();
    EXPECT_EQ(at(shop->_item_list), listHome());
    EXPECT_EQ(at(page()), weaponLeft());
    EXPECT_EQ(shop->_current_tab, MenuShopPage::kItemsTab);
    EXPECT_TRUE(shop->_item_tab_button->isLocked());
    EXPECT_FALSE(shop->_weapon_tab_button->isLocked());
    EXPECT_TRUE(shop->_bottom_panel->isVisible());
    EXPECT_TRUE(mascotHidden());
}

TEST_F(ShopTabs, ASecondTabPressWithinFourTenthsOnlyRestoresTheButtonsLook) {
    ASSERT_NE(openOn(0), nullptr);
    // Opening ran the weapons tab as a press, which closed the gate; PageIn
    // opened it again, so a press well before 0.4 s is taken.
    step(framesFor(MenuShopPage::kEntryTime) + 1);
    tapNode(shop->_item_tab_button);
    ASSERT_EQ(shop->_current_tab, MenuShopPage::kItemsTab);
    EXPECT_FALSE(shop->_press_open);

    // Still inside the 0.4 seconds for which the accepted press closed the gate.
    step(framesFor(0.2f));
    // The finger stays down here because a full tap would hide whether the look was reset during
    // the press or just on release.
    pressHeld(shop->_weapon_tab_button);
    EXPECT_TRUE(showsNormal(shop->_weapon_tab_button)) << "the pressed look is taken back at once";
    lift();
    slideEnds();
    EXPECT_EQ(shop->_current_tab, MenuShopPage::kItemsTab);
    EXPECT_EQ(at(shop->_item_list), listHome());
    // The weapon page may be hidden or away from home; what must not happen is that it stands
    // there visible.
    EXPECT_FALSE(page()->isVisible() && at(page()) == weaponHome());

    // 0.4 s after the accepted press the gate is open again.
    step(framesFor(MenuShopPage::kPressGate));
    EXPECT_TRUE(shop->_press_open);
    tapNode(shop->_weapon_tab_button);
    EXPECT_EQ(shop->_current_tab, MenuShopPage::kWeaponsTab);
}

TEST_F(ShopTabs, TheSelectedTabAndTypeTakeNoPress) {
    ASSERT_NE(openOn(0), nullptr);
    settle();
    // Kept to show later that going to the second type and back gives the same families.
    const std::set<int> listed = listedFamilies();
    tapNode(shop->_weapon_tab_button);
    EXPECT_TRUE(shop->_press_open) << "a locked tab closes no gate";
    EXPECT_EQ(page()->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(shop->_current_tab, MenuShopPage::kWeaponsTab);

    // The type buttons have no gate: S at once, then M again.
    tapNode(shop->_type_buttons[1]);
    EXPECT_TRUE(shop->_type_buttons[1]->isLocked());
    EXPECT_FALSE(shop->_type_buttons[0]->isLocked());
    EXPECT_EQ(at(shop->_type_marker), at(shop->_type_buttons[1]));
    tapNode(shop->_type_buttons[1]);
    EXPECT_TRUE(shop->_type_buttons[1]->isLocked());
    tapNode(shop->_type_buttons[0]);
    EXPECT_EQ(listedFamilies(), listed);
    EXPECT_EQ(at(shop->_type_marker), at(shop->_type_buttons[0]));
}

TEST_F(ShopTabs, LeavingSlidesTheShownContentOutAndLocksTheList) {
    struct Case {
        int tab;
        bool weapons;
    };
    for (const Case c : {Case{0, true}, Case{2, false}}) {
        SCOPED_TRACE(c.tab);
        ASSERT_NE(openOn(c.tab), nullptr);
        buildItems();
        // The content that is not showing must stay where it was, so both places are noted before
        // the exit starts.
        const Vec2 listBefore = at(shop->_item_list);
        const Vec2 pageBefore = at(page());
        menu->replacePage(pageFactory("next"));
        // The slide takes 15 frames, so 16 pass here, two short of the 18 in 0.3 seconds; the old
        // page is still current and can be measured.
        slideEnds();  // before the page goes, 0.3 s after the request
        ASSERT_EQ(menu->_current_page, shop);
        EXPECT_EQ(at(shop->_background), Vec2(width() / 2.f, height() + 50.f));
        if (c.weapons) {
            // Leaving goes to the right, unlike a switch to the item packs, which sends the weapon
            // page left.
            EXPECT_EQ(at(page()), weaponRight());
            EXPECT_EQ(at(shop->_item_list), listBefore);
            // The list is off screen already and is not slid out, so it keeps listening.
            EXPECT_TRUE(shop->_item_list->isListening());
        } else {
            EXPECT_EQ(at(shop->_item_list), listRight());
            EXPECT_FALSE(shop->_item_list->isListening());
            EXPECT_EQ(at(page()), pageBefore);
        }
        step(framesFor(0.3f));
        EXPECT_NE(menu->_current_page, shop);
    }
}

TEST_F(ShopTabs, TheTypeBadgesFollowTheRedPointsEveryFrame) {
    ASSERT_NE(openOn(0), nullptr);
    UserInfo* profile = UserInfo::getInstance();
    profile->_tip_data.clear();
    // Keys are one above the button index, so key 3 belongs to button 2.
    profile->_tip_data[3] = 2;
    shop->_type_buttons[1]->showRedPoint();  // a badge the counts do not back
    step(1);
    EXPECT_FALSE(shop->_type_buttons[0]->isRedPointShown());
    EXPECT_FALSE(shop->_type_buttons[1]->isRedPointShown());
    EXPECT_TRUE(shop->_type_buttons[2]->isRedPointShown());
    EXPECT_FALSE(shop->_type_buttons[3]->isRedPointShown());
    // Asked with count, and before the indexing below, because operator[] would itself add the
    // missing key.
    for (int key = 1; key <= 4; ++key) EXPECT_EQ(profile->_tip_data.count(key), 1u) << "missing key added: " << key;
    EXPECT_EQ(profile->_tip_data[1], 0);

    // The counts are changed without telling the page; the next frame has to move the badge by
    // itself.
    profile->_tip_data[3] = 0;
    profile->_tip_data[4] = 1;
    step(1);
    EXPECT_FALSE(shop->_type_buttons[2]->isRedPointShown());
    EXPECT_TRUE(shop->_type_buttons[3]->isRedPointShown());
}

TEST_F(ShopTabs, TheBottomPanelCounts1000Then1002Then1003Then1001AndTheCoins) {
    ASSERT_NE(openOn(2), nullptr);
    // The items hold 1, 2, 3 and 4 from 1000 up, so the 3 and 4 of 1002 and 1003 come before the 2
    // of 1001.
    EXPECT_EQ(countTexts(), (std::vector<std::string>{"1", "3", "4", "2", "77"}));
    const float xs[] = {60.f, 169.f, 278.f, 387.f, 496.f};
    // Each number takes two labels, black at the even index and white one unit higher at the odd
    // one. The pairs stand 109 apart.
    for (size_t pair = 0; pair < 5; ++pair) {
        const engine::Label* black = shop->_count_labels[2 * pair];
        const engine::Label* white = shop->_count_labels[2 * pair + 1];
        EXPECT_EQ(at(black), Vec2(xs[pair], 28.f)) << pair;
        EXPECT_EQ(at(white), Vec2(xs[pair], 29.f)) << pair;
        EXPECT_EQ(black->getColor(), engine::Color3B(0, 0, 0)) << pair;
        EXPECT_EQ(white->getColor(), engine::Color3B(255, 255, 255)) << pair;
        EXPECT_EQ(black->getString(), white->getString()) << pair;
        // The white text draws over its black shadow.
        const auto& drawn = shop->_bottom_panel->getChildren();
        EXPECT_LT(std::find(drawn.begin(), drawn.end(), black), std::find(drawn.begin(), drawn.end(), white)) << pair;
    }
}

}  // namespace
}  // namespace barracks_test
