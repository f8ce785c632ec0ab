// The weapon page's detail panel: the value rows and gains by weapon type,
// the stars, the radar's polygons, the price and its colour, a running
// price cut with its countdown, the button states and the unlock message.

#include <gtest/gtest.h>

#include <cmath>

#include "WeaponPageFixture.h"
#include "data/DataController.h"
#include "data/WeaponInfo.h"
#include "engine/DrawNode.h"
#include "engine/Label.h"
#include "engine/SpriteFrameCache.h"
#include "profile/UserInfo.h"
#include "ui/ClickButton.h"
#include "ui/FloatView.h"
#include "ui/NumberView.h"
#include "ui/SwitchHolderX.h"

namespace barracks_test {
namespace {

using engine::Vec2;

// Feeds chosen weapon rows to an open weapon page and reads back what its detail panel displays.
// Most tests open the shop first, then replace the weapon table and call the page's display
// methods directly, so the carousel plays no part in which row is shown. One page instance serves
// a whole test, and a display call therefore also has to clear what the previous one left. The
// price and cut tests set the profile's money, ownership or clock before reading the panel.
class WeaponPanel : public WeaponPageFixture {
protected:
    // Family 150 of the given type: rows 15001 (shown, level 1), 15002 (the
    // next, level 2) and 15003 (the top, level 3).
    void loadFamily(int type, int through = 0) {
        // Each row starts as a copy of the one before, so a field not set again stays equal. From
        // 15001 to 15002 the gains are cost +2, atk +10, number +1 and aoe +20, while rate stays
        // 300 and must show no gain. The rate changes only in 15003, which supplies the far end of
        // the radar.
        Row shown{15001, 150, type};
        shown.level = 1;
        shown.rank = 2;
        shown.nextId = 15002;
        shown.maxId = 15003;
        shown.atk = 100;
        shown.rate = 300;
        shown.number = 2;
        shown.cost = 10;
        shown.aoe = 60;
        shown.through = through;
        Row next = shown;
        next.id = 15002;
        next.level = 2;
        next.nextId = 15003;
        next.atk = 110;
        next.number = 3;
        next.cost = 12;
        next.aoe = 80;
        Row top = next;
        top.id = 15003;
        top.level = 3;
        top.rank = 4;
        top.nextId = -1;
        top.atk = 200;
        top.rate = 600;
        top.number = 4;
        top.aoe = 100;
        loadWeapons({shown, next, top});
    }
    // Looks the row up in the table loaded last, so loadWeapons() has to come first.
    void show(int weaponId) { page()->setShowWeaponData(WeaponInfo::getInfoById(weaponId)); }
    std::string left(int row) const { return page()->_left_values[size_t(row)]->getString(); }
    const FloatView* right(int row) const { return page()->_right_values[size_t(row)]; }
    static bool shows(const engine::Sprite* sprite, const std::string& frame) {
        return sprite->isFrameDisplayed(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame));
    }
    static void expectPoints(const std::vector<Vec2>& actual, const std::vector<Vec2>& expected) {
        // The size check leaves this helper before an index can run past the shorter list. It ends
        // only the helper, not the calling test. Points are compared by position, so the vertex
        // order matters too.
        ASSERT_EQ(actual.size(), expected.size());
        for (size_t i = 0; i < actual.size(); ++i) {
            EXPECT_NEAR(actual[i].x, expected[i].x, 0.01f) << i;
            EXPECT_NEAR(actual[i].y, expected[i].y, 0.01f) << i;
        }
    }
};

TEST_F(WeaponPanel, ValueRowsGainsAndRadarByType) {
    // These are the tips of the radar's six axes at full scale. A vertex is the tip times the
    // value over a divisor that depends on the weapon type: atk 100 over 800 for a machine gun
    // gives (-7.25, 12.5).
    const Vec2 damage(-58.f, 100.f), rate(-58.f, -100.f), pellets(115.f, 0.f), range(58.f, 100.f),
        blast(58.f, -100.f), pierce(-115.f, 0.f);
    struct Case {
        const char* what;
        int type, through;
        const char *row4, *row6, *row7;
        bool gain4, gain6;
        // Vertices of the shown row and of the top row.
        std::vector<Vec2> mine, best;
    };
    // The polygons list their vertices counterclockwise, starting at damage, and a type uses only
    // the axes that apply to it. Ratios are not clamped: the shotgun's top rate of 600 over 450
    // reaches 1.33 times the tip. The same aoe of 60 appears as row 4 for the shotgun and as row 6
    // for the rocket launcher; for the other types both rows hold fixed texts.
    const Case cases[] = {
        {"machine gun", 0, 0, "max", "N", "N", false, false,
         {damage * (100.f / 800), rate * (300.f / 1200), pellets * (2.f / 5)},
         {damage * (200.f / 800), rate * (600.f / 1200), pellets * (4.f / 5)}},
        {"shotgun", 1, 0, "60", "N", "N", true, false,
         {damage * (100.f / 700), rate * (300.f / 450), pellets * (2.f / 15), range * (60.f / 440)},
         {damage * (200.f / 700), rate * (600.f / 450), pellets * (4.f / 15), range * (100.f / 440)}},
        {"sniper rifle", 2, 1, "max", "N", "Y", false, false,
         {damage * (100.f / 4800), pierce, rate * (300.f / 180), pellets * 2.f},
         {damage * (200.f / 4800), pierce, rate * (600.f / 180), pellets * 4.f}},
        {"rocket launcher", 3, 0, "max", "60", "N", false, true,
         {damage * (100.f / 6600), rate * (300.f / 240), blast * (60.f / 300), pellets * (2.f / 6)},
         {damage * (200.f / 6600), rate * (600.f / 240), blast * (100.f / 300), pellets * (4.f / 6)}},
        {"unknown type 5", 5, 0, "max", "N", "N", false, false, {}, {}},
    };
    ASSERT_NE(openShop(), nullptr);
    // The cases share one page, so finding exactly two shapes each time proves that the radar is
    // cleared before it is drawn. The unknown type stands last, after a case that left polygons
    // behind, so its empty radar is a real check.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        loadFamily(c.type, c.through);
        show(15001);
        EXPECT_EQ(left(0), "1/3");
        EXPECT_TRUE(right(0)->isVisible()) << "the next row's level differs";
        EXPECT_EQ(left(1), "10");
        EXPECT_TRUE(right(1)->isVisible());
        EXPECT_EQ(right(1)->getString(), "+2");
        EXPECT_EQ(left(2), "100");
        EXPECT_EQ(right(2)->getString(), "+10");
        EXPECT_EQ(left(3), "300");
        EXPECT_FALSE(right(3)->isVisible()) << "the same rate";
        EXPECT_EQ(left(4), c.row4);
        EXPECT_EQ(right(4)->isVisible(), c.gain4);
        if (c.gain4) {
            EXPECT_EQ(right(4)->getString(), "+20");
        }
        EXPECT_EQ(left(5), "2");
        EXPECT_EQ(right(5)->getString(), "+1");
        EXPECT_EQ(left(6), c.row6);
        EXPECT_EQ(right(6)->isVisible(), c.gain6);
        if (c.gain6) {
            EXPECT_EQ(right(6)->getString(), "+20");
        }
        EXPECT_EQ(left(7), c.row7);

        const auto& shapes = page()->_radar->getShapes();
        // The value rows are filled for an unknown type as well; only the polygon checks are
        // skipped, since there is no shape to index.
        if (c.mine.empty()) {
            EXPECT_TRUE(shapes.empty()) << "a type outside 0 to 3 only clears the radar";
            continue;
        }
        ASSERT_EQ(shapes.size(), 2u);
        expectPoints(shapes[0].points, c.mine);
        expectPoints(shapes[1].points, c.best);
        EXPECT_FLOAT_EQ(shapes[0].color.a, 1.f);
        EXPECT_FLOAT_EQ(shapes[1].color.a, 0.4f) << "the top row second, translucent";
        EXPECT_FLOAT_EQ(shapes[1].borderWidth, 1.f);
        EXPECT_FLOAT_EQ(shapes[1].borderColor.a, 0.f);
    }
}

// The shown row's rank sets the white stars and the top row's rank the visible ones. With ranks 2
// and 4, stars 0 and 1 are white, 2 and 3 black, and star 4 is hidden.
TEST_F(WeaponPanel, StarsWhiteBlackAndHidden) {
    ASSERT_NE(openShop(), nullptr);
    loadFamily(0);
    show(15001);
    const engine::Color3B white(255, 255, 255), black(0, 0, 0);
    for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE(k);
        const engine::Sprite* star = page()->_stars[size_t(k)];
        EXPECT_EQ(star->isVisible(), k < 4);
        if (k < 2) {
            EXPECT_EQ(star->getColor(), white);
        }
        if (k == 2 || k == 3) {
            EXPECT_EQ(star->getColor(), black);
        }
    }
}

// Row 15003 has nextId -1, so there is no next row to compare with or to pay for.
TEST_F(WeaponPanel, TheTopLevelHidesGainsAndPriceAndLocksTheUpgrade) {
    ASSERT_NE(openShop(), nullptr);
    loadFamily(0);
    show(15003);
    EXPECT_EQ(left(0), "3/3");
    for (int k = 0; k < 7; ++k) EXPECT_FALSE(right(k)->isVisible()) << k;
    EXPECT_EQ(page()->_button_state, MenuWeaponPage::kTopLevel);
    EXPECT_TRUE(page()->_max_badge->isVisible());
    EXPECT_TRUE(shows(page()->_max_badge, "shop_page_weapon_max.png"));
    EXPECT_FALSE(page()->_price_icon->isVisible());
    EXPECT_FALSE(page()->_price_view->isVisible());
    EXPECT_FALSE(page()->_price_caption->isVisible());
    EXPECT_TRUE(page()->_upgrade_button->isLocked());
    EXPECT_EQ(page()->_price_view->getNumberColor(), engine::Color3B(255, 0, 0)) << "the top level is never white";
}

// The displayed price is cut to a whole number, but the colour compares the money with the exact
// price. 1001 x 0.7 is 700.7: the view reads 700, yet 700 gold is too little and stays red, while
// 701 is enough. Having exactly the price also counts as enough, as 1001 gold shows without the
// factor.
TEST_F(WeaponPanel, PriceAndColourAgainstTheUntruncatedPrice) {
    struct Case {
        const char* what;
        int vip, gold, diamonds, currency, shown;
        bool white;
    };
    // The currency not in use is set to mislead: 5000 gold must not turn a diamond price white,
    // and no gold must not turn it red. A factor applies only where vip is above 0.
    const Case cases[] = {
        {"1001 x 0.7 with 700 gold", 1, 700, -1, 0, 700, false},
        {"1001 x 0.7 with 701 gold", 1, 701, -1, 0, 700, true},
        {"1001 without the factor", 0, 1001, -1, 0, 1001, true},
        {"diamonds short", 0, 5000, 1000, 1, 1001, false},
        {"diamonds enough", 0, 0, 1001, 1, 1001, true},
    };
    ASSERT_NE(openShop(), nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Row row{15001, 150};
        row.level = 1;
        row.levelMax = 2;
        row.nextId = row.maxId = 15002;
        row.priceLevel = 1001;
        row.priceLevelType = c.currency;
        Row top = row;
        top.id = 15002;
        top.level = 2;
        loadWeapons({row, top});
        UserInfo* profile = UserInfo::getInstance();
        profile->_vip_days = c.vip;
        profile->_gold = c.gold;
        profile->_diamond = c.diamonds;
        show(15001);
        EXPECT_EQ(page()->_price_view->getNumber(), c.shown);
        EXPECT_EQ(page()->_price_currency, c.currency);
        EXPECT_EQ(page()->_price_view->getNumberColor(),
                  c.white ? engine::Color3B(255, 255, 255) : engine::Color3B(255, 0, 0));
        EXPECT_TRUE(shows(page()->_price_icon, c.currency ? "shop_page_common_gem.png" : "shop_page_common_gold.png"));
    }
}

TEST_F(WeaponPanel, AnUnknownCurrencyLeavesIconAndColourAsTheyWere) {
    ASSERT_NE(openShop(), nullptr);
    Row row{15001, 150};
    row.level = 1;
    row.levelMax = 2;
    row.nextId = row.maxId = 15001;
    row.priceLevelType = 2;
    loadWeapons({row});
    // With no gold, a price wrongly treated as a gold price would turn red. The white left from
    // the weapon shown at opening proves that currency 2 touches neither the colour nor the icon.
    UserInfo::getInstance()->_gold = 0;
    ASSERT_EQ(page()->_price_view->getNumberColor(), engine::Color3B(255, 255, 255)) << "101 with 5000 gold";
    show(15001);
    EXPECT_TRUE(shows(page()->_price_icon, "shop_page_common_gold.png"));
    EXPECT_EQ(page()->_price_view->getNumberColor(), engine::Color3B(255, 255, 255));
}

TEST_F(WeaponPanel, ARunningCutShowsListPriceCutPriceAndACountdownWithoutDays) {
    ASSERT_NE(openShop(), nullptr);
    Row row{15000, 150};
    row.level = 0;
    row.nextId = row.maxId = 15001;
    row.priceLevel = 1000;
    row.cutprice = 400;
    Row next = row;
    next.id = 15001;
    next.level = 1;
    loadWeapons({row, next});
    // The end lies two days and 3661 seconds ahead, and 3661 seconds are 1 hour, 1 minute and 1
    // second. The days count for the running time but not for the label.
    setOwned({{150, {15000, now + 2 * 86400 + 3661}}});
    show(15000);
    EXPECT_TRUE(page()->_list_price_view->isVisible());
    EXPECT_EQ(page()->_list_price_view->getNumber(), 1000);
    EXPECT_EQ(page()->_price_view->getNumber(), 400);
    EXPECT_EQ(page()->_price_view->getNumberColor(), engine::Color3B(207, 170, 3));
    EXPECT_TRUE(shows(page()->_price_caption, "Menu_Weapon_zt.png"));
    EXPECT_EQ(page()->_price_caption->getPosition(), Vec2(250.f, 55.f));
    EXPECT_TRUE(page()->_countdown_label->isVisible());
    // The label is refreshed by the scheduled offtime, so a frame has to run after the clock is
    // moved and before the text is read.
    step(1);
    EXPECT_EQ(page()->_countdown_label->getString(), "01:01:01") << "whole days dropped";
    advance(61);
    step(1);
    EXPECT_EQ(page()->_countdown_label->getString(), "01:00:00");
    // 4000 seconds take the remaining 2 days and 1 hour to 172400 seconds. Without the whole day
    // that is 86000, or 23:53:20, so the hours wrap round when a day boundary is crossed.
    advance(4000);
    step(1);
    EXPECT_EQ(page()->_countdown_label->getString(), "23:53:20");

    // A locked family shown next hides the cut's parts; the countdown runs on.
    page()->setShowWeaponDataForlock(WeaponInfo::getInfoById(15000));
    EXPECT_FALSE(page()->_list_price_view->isVisible());
    EXPECT_FALSE(page()->_countdown_label->isVisible());
    EXPECT_TRUE(page()->isScheduled(schedule_selector(MenuWeaponPage::offtime)));
}

// The row is shown while the cut still has 5 seconds to run, then the clock moves 10. The time
// left would be negative, and the label stops at zero instead.
TEST_F(WeaponPanel, AnEndedCutReadsZeros) {
    ASSERT_NE(openShop(), nullptr);
    Row row{15000, 150};
    row.nextId = row.maxId = 15000;
    loadWeapons({row});
    setOwned({{150, {15000, now + 5}}});
    show(15000);
    advance(10);
    step(1);
    EXPECT_EQ(page()->_countdown_label->getString(), "00:00:00");
}

// Level 0 leads to a purchase; from level 1 on, priceType 0 means an upgrade and 1 an evolution.
// An upgrade and an evolution share the caption and differ in the button's picture.
TEST_F(WeaponPanel, ButtonStatesFollowTheRow) {
    struct Case {
        const char* what;
        int level, priceType;
        bool owned;
        int state;
        const char* caption;
    };
    const Case cases[] = {
        {"not yet bought", 0, 0, true, MenuWeaponPage::kPurchase, "Menu_Weapon_gmjg.png"},
        {"an upgrade", 1, 0, true, MenuWeaponPage::kUpgrade, "Menu_Weapon_sjfy.png"},
        {"an evolution", 1, 1, true, MenuWeaponPage::kEvolve, "Menu_Weapon_sjfy.png"},
        {"not owned", 0, 0, false, MenuWeaponPage::kUnlockCondition, nullptr},
    };
    ASSERT_NE(openShop(), nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Row row{15000, 150};
        row.level = c.level;
        row.priceType = c.priceType;
        row.nextId = row.maxId = 15009;
        Row top = row;
        top.id = 15009;
        top.level = 3;
        loadWeapons({row, top});
        // The owned flag only picks the display method; the profile's ownership is not changed
        // here. The locked state thus comes from calling setShowWeaponDataForlock, not from the
        // row.
        if (c.owned)
            show(15000);
        else
            page()->setShowWeaponDataForlock(WeaponInfo::getInfoById(15000));
        MenuWeaponPage* p = page();
        EXPECT_EQ(p->_button_state, c.state);
        // The two buttons exclude each other: a purchase locks the upgrade button, and an upgrade
        // or evolution hides and locks the purchase button. In the locked state the upgrade button
        // stays pressable because it opens the unlock message.
        switch (c.state) {
        case MenuWeaponPage::kPurchase:
            EXPECT_TRUE(p->_upgrade_button->isLocked());
            EXPECT_TRUE(p->_purchase_button->isVisible());
            EXPECT_FALSE(p->_purchase_button->isLocked());
            break;
        case MenuWeaponPage::kUpgrade:
        case MenuWeaponPage::kEvolve:
            EXPECT_FALSE(p->_upgrade_button->isLocked());
            EXPECT_TRUE(shows(p->_upgrade_button, c.state == MenuWeaponPage::kEvolve ? "shop_page_evolution_0.png"
                                                                                        : "shop_page_weapon_bt_up_0.png"));
            EXPECT_FALSE(p->_purchase_button->isVisible());
            EXPECT_TRUE(p->_purchase_button->isLocked());
            break;
        default:
            EXPECT_FALSE(p->_upgrade_button->isLocked());
            EXPECT_TRUE(shows(p->_upgrade_button, "unlock_condition_0.png"));
            EXPECT_FALSE(p->_purchase_button->isVisible());
            EXPECT_TRUE(shows(p->_max_badge, "Menu_Weapon_qz_wjs.png"));
            EXPECT_FALSE(p->_price_view->isVisible());
            for (int k = 0; k < 8; ++k) EXPECT_EQ(left(k), "?");
            for (const engine::Sprite* star : p->_stars) EXPECT_FALSE(star->isVisible());
            EXPECT_TRUE(p->_radar->getShapes().empty());
            break;
        }
        if (c.caption) {
            EXPECT_TRUE(shows(p->_price_caption, c.caption));
        }
    }
}

// Unlike most tests here, the table and the empty ownership are set before the shop opens, so the
// page itself chooses the locked display and the text id that the press then uses.
TEST_F(WeaponPanel, TheUnlockConditionButtonShowsTheUnlockText) {
    loadFamily(0);
    setOwned({});
    ASSERT_NE(openShop(), nullptr);
    ASSERT_EQ(page()->_button_state, MenuWeaponPage::kUnlockCondition);
    ASSERT_EQ(page()->_unlock_text_id, 31000);
    tapNode(page()->_upgrade_button);
    EXPECT_TRUE(promptShows(DataController::readStrFromId("31000")));
    EXPECT_FALSE(page()->_carousel->isBlocked()) << "the carousel is free again";
}

// A null weapon stands for a slot without a family. The page already shows a real weapon, so the
// name, the radar and both buttons have to be cleared; the buttons are locked as well as hidden.
TEST_F(WeaponPanel, AFillerSlotShowsNothingToPress) {
    ASSERT_NE(openShop(), nullptr);
    page()->showWeaponById(nullptr);
    EXPECT_EQ(page()->_name_label->getString(), "");
    EXPECT_TRUE(page()->_radar->getShapes().empty());
    EXPECT_FALSE(page()->_upgrade_button->isVisible());
    EXPECT_TRUE(page()->_upgrade_button->isLocked());
    EXPECT_FALSE(page()->_purchase_button->isVisible());
    EXPECT_TRUE(page()->_purchase_button->isLocked());
    EXPECT_FALSE(page()->_countdown_label->isVisible());
}

// Uses the fixture's own table, without loadWeapons(). The page keeps the row id, 10101, while the
// name is looked up by the family id, 101. Three radar points are the machine gun's damage, rate
// and pellets.
TEST_F(WeaponPanel, TheFirstDisplayShowsTheSamplesFirstMachineGun) {
    ASSERT_NE(openShop(), nullptr);
    EXPECT_EQ(page()->_shown_weapon_id, 10101);
    EXPECT_EQ(page()->_name_label->getString(), DataController::readStrFromId("101"));
    EXPECT_EQ(left(0), "1/3");
    EXPECT_EQ(page()->_price_view->getNumber(), 1000);
    EXPECT_EQ(page()->_button_state, MenuWeaponPage::kUpgrade);
    ASSERT_EQ(page()->_radar->getShapes().size(), 2u);
    EXPECT_EQ(page()->_radar->getShapes()[0].points.size(), 3u);
}

}  // namespace
}  // namespace barracks_test
