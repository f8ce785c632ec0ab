// The weapon page's purchase, upgrade and evolution: what each step takes,
// gives, plays and counts, the carousel's hold while a button is held,
// diamonds through the server, and rows that lead nowhere.

#include <gtest/gtest.h>

#include "WeaponPageFixture.h"
#include "data/DataController.h"
#include "data/TaskDailyInfo.h"
#include "data/WeaponInfo.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "profile/UserInfo.h"
#include "support/ScriptedTransport.h"
#include "ui/ClickButton.h"
#include "ui/FloatView.h"
#include "ui/NumberView.h"
#include "ui/SwitchHolderX.h"
#include "ui/SwitchSlot.h"
#include "ui/TheMessageBox.h"

namespace barracks_test {
namespace {

using holdline_test::ScriptedTransport;
constexpr const char* kSpend = "/rmb/rmbCost.json";
constexpr const char* kUpload = "/updateCData.json";

// Adds one daily task to the page fixture and the helpers that read its results. The profile is a
// singleton, so what a test spends or buys stays in it until something sets it again.
class WeaponStep : public WeaponPageFixture {
protected:
    void SetUp() override {
        WeaponPageFixture::SetUp();
        // A skip or a fatal failure in the base SetUp returns only from that function, so it is
        // asked for here before the tables and the profile are touched.
        if (IsSkipped() || HasFatalFailure()) return;
        // One daily task counting weapon steps.
        loadRows<TaskDailyInfo>({"6,24000,daily_level,24100,11,0,3,0,300,2,5,0"});
        UserInfo* profile = UserInfo::getInstance();
        // The list, its index and the by-type map describe the same tasks and are emptied
        // together. The task pushed next is then the front of the list, which stepsCounted() reads
        // without looking for an id.
        profile->_daily_tasks.clear();
        profile->_daily_task_index.clear();
        profile->_daily_tasks_by_type.clear();
        profile->pushDailyTaskData(TaskData(6, 0, false, false));
    }
    static int stepsCounted() { return UserInfo::getInstance()->_daily_tasks.front().progress; }
    static bool rewardShows(const std::string& image) {
        return rewardShowsPicture(MenuWeaponPage::iconPath(image));
    }
    static bool played(const std::string& sound) {
        // The path must stand at the very start of the recorded call; whatever follows it, such as
        // further arguments, is ignored.
        for (const std::string& call : effectsPlayed())
            if (call.find("ost/sfx/" + sound + ".mp3") == 0) return true;
        return false;
    }
    // The sprite can keep its last frame after it is hidden, so a frame counts as shown only while
    // the effect is visible.
    static bool effectShows(const MenuWeaponPage* p, const std::string& frame) {
        return p->_effect->isVisible() &&
               p->_effect->isFrameDisplayed(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame));
    }
    // Lets the 18 effect frames play out.
    void effectEnds() { step(framesFor(MenuWeaponPage::kEffectFrames * MenuWeaponPage::kEffectDelay) + 2); }
    // Counts just the records that are still at zero kills. A result of 1 therefore means that the
    // record was made, and made once.
    int killRecords(int weaponId) const {
        int n = 0;
        for (const WeaponForKill& record : UserInfo::getInstance()->_weapon_kills)
            if (record.weaponId == weaponId && record.kills == 0) ++n;
        return n;
    }
    // Leaves the finger down: touch 0 begins on the button and one frame delivers it. Follow it
    // with release() or an Ended event of the test's own, or the touch stays open.
    void press(ClickButton* button) {
        director()->queueDesignTouch(Phase::Began, 0, onScreen(button));
        step(1);
    }
    // Lifts the same touch 0 over the button itself, so the press ends as a tap and not as a
    // cancel.
    void release(ClickButton* button) {
        director()->queueDesignTouch(Phase::Ended, 0, onScreen(button));
        step(1);
    }
};

TEST_F(WeaponStep, AGoldPurchaseTakesTheGoldShowsTheIconAndBadgesTheSlot) {
    ASSERT_NE(openShop(), nullptr);
    centre(102);
    MenuWeaponPage* p = page();
    ASSERT_EQ(p->_shown_weapon_id, 10200);
    ASSERT_EQ(p->_button_state, MenuWeaponPage::kPurchase);
    tapNode(p->_purchase_button);
    UserInfo* profile = UserInfo::getInstance();
    // Gold falls from 5000 to 4500, the price being 500. The payment, the reward box and the new
    // id 10201 are there at once; only the panel waits for the effect, which is why its checks
    // come after effectEnds().
    EXPECT_EQ(profile->_gold, 4500);
    EXPECT_TRUE(rewardShows("weapon_102"));
    EXPECT_EQ(TheMessageBox::getInstance()->getSlot(0)->getCountView()->getNumber(), 1);
    EXPECT_EQ(profile->getWeaponIdByName(102), 10201);
    EXPECT_TRUE(p->_upgrade_button->isLocked()) << "while the effect plays";
    EXPECT_TRUE(played("sfx_weapon_unload")) << "the purchase press";
    EXPECT_TRUE(played("sfx_weapon_levelstar"));

    effectEnds();
    EXPECT_EQ(p->_shown_weapon_id, 10201);
    EXPECT_EQ(p->_left_values[0]->getString(), "1/2");
    EXPECT_EQ(p->_button_state, MenuWeaponPage::kEvolve) << "10201 evolves";
    EXPECT_TRUE(slotHas(p->_current_slot, "Menu_Weapon_qzxz_ygm.png"));
    EXPECT_EQ(countOf(p->_current_slot, "Menu_Weapon_wqbg_c.png"), 2) << "box drawn a second time";
    EXPECT_EQ(killRecords(10201), 1) << "one zero kill record";
    EXPECT_EQ(stepsCounted(), 0) << "a purchase is no step";
    EXPECT_FALSE(p->_carousel->isBlocked());
    EXPECT_EQ(p->_current_slot->getImagePath(), MenuWeaponPage::iconPath("weapon_102"));
}

TEST_F(WeaponStep, AnUpgradeCountsTheTaskPlaysTheStarSoundAndTheUpgradeFrames) {
    ASSERT_NE(openShop(), nullptr);
    MenuWeaponPage* p = page();
    ASSERT_EQ(p->_shown_weapon_id, 10101);
    tapNode(p->_upgrade_button);
    // The step from 10101 to 10102 costs 1000 of the 5000 gold.
    EXPECT_EQ(UserInfo::getInstance()->_gold, 4000);
    EXPECT_EQ(stepsCounted(), 1);
    EXPECT_TRUE(played("sfx_weapon_levelstar"));
    EXPECT_FALSE(played("sfx_weapon_levelup"));
    // The instance is tested before its visibility, because an upgrade may run without a message
    // box ever having been made.
    EXPECT_FALSE(TheMessageBox::getInstance() && TheMessageBox::getInstance()->isVisible()) << "no reward box";
    ASSERT_EQ(p->_upgrade_frames.size(), 18u);
    // Either of two neighbouring pictures will do, so the check does not depend on the exact frame
    // in which the tap took effect.
    EXPECT_TRUE(effectShows(p, "shop_qzup_02.png") || effectShows(p, "shop_qzup_01.png"));
    // Seventeen delays lead from the first of the 18 pictures to the last. Stopping one frame
    // short keeps the effect on screen for the checks below.
    step(framesFor(17 * MenuWeaponPage::kEffectDelay) - 1);
    EXPECT_TRUE(effectShows(p, "shop_qzup_18.png") || effectShows(p, "shop_qzup_17.png"));
    EXPECT_EQ(p->_shown_weapon_id, 10101) << "the panel waits for the effect";
    effectEnds();
    EXPECT_FALSE(p->_effect->isVisible());
    EXPECT_EQ(p->_shown_weapon_id, 10102);
    EXPECT_FALSE(p->_upgrade_button->isLocked());
    EXPECT_FALSE(p->_carousel->isBlocked());
}

TEST_F(WeaponStep, AnEvolutionPlaysItsFramesAndTheLevelUpSound) {
    std::vector<Row> rows;
    Row row{15001, 150};
    row.level = 1;
    row.priceType = 1;
    row.priceLevel = 300;
    // The copy made on the next line keeps these values, so 15002 names itself as both its next
    // and its highest id. That is the end of the family, and the page must show it as the top
    // level.
    row.nextId = row.maxId = 15002;
    Row top = row;
    top.id = 15002;
    top.level = 3;
    loadWeapons({row, top});
    setOwned({{150, {15001, 0}}});
    ASSERT_NE(openShop(), nullptr);
    MenuWeaponPage* p = page();
    ASSERT_EQ(p->_button_state, MenuWeaponPage::kEvolve);
    tapNode(p->_upgrade_button);
    // The evolution takes priceLevel, 300, from 5000 gold.
    EXPECT_EQ(UserInfo::getInstance()->_gold, 4700);
    EXPECT_TRUE(played("sfx_weapon_levelup"));
    EXPECT_TRUE(effectShows(p, "shop_qzjj_02.png") || effectShows(p, "shop_qzjj_01.png"));
    effectEnds();
    EXPECT_EQ(p->_shown_weapon_id, 15002);
    EXPECT_EQ(p->_button_state, MenuWeaponPage::kTopLevel);
    EXPECT_EQ(stepsCounted(), 1);
}

TEST_F(WeaponStep, TheCarouselStandsWhileAButtonIsHeldAndIsFreedByEveryEnd) {
    ASSERT_NE(openShop(), nullptr);
    MenuWeaponPage* p = page();
    UserInfo* profile = UserInfo::getInstance();

    press(p->_upgrade_button);
    EXPECT_TRUE(p->_carousel->isBlocked());
    // The finger slides 200 units off the button before it lifts, so the press is cancelled: the
    // carousel is freed and the 5000 gold stays whole.
    director()->queueDesignTouch(Phase::Moved, 0, onScreen(p->_upgrade_button) + engine::Vec2(0.f, 200.f));
    step(1);
    director()->queueDesignTouch(Phase::Ended, 0, onScreen(p->_upgrade_button) + engine::Vec2(0.f, 200.f));
    step(1);
    EXPECT_FALSE(p->_carousel->isBlocked()) << "cancelled";
    EXPECT_EQ(profile->_gold, 5000);

    // One gold less than the upgrade's price of 1000, the closest amount that must still be
    // refused.
    profile->_gold = 999;
    press(p->_upgrade_button);
    release(p->_upgrade_button);
    EXPECT_FALSE(p->_carousel->isBlocked()) << "gold refused";
    EXPECT_TRUE(promptShows(DataController::readStrFromId("10100")));
    EXPECT_EQ(profile->getWeaponIdByName(101), 10101);
}

TEST_F(WeaponStep, DiamondsStepOnlyOnTheServersSuccess) {
    const std::string shortText = DataController::readStrFromId("10101");
    const std::string lostText = DataController::readStrFromId("10136");
    struct Case {
        const char* what;
        int diamonds;
        bool scripted;
        size_t requests;
        const std::string* prompt;
        bool stepped, blocked;
    };
    // The last column is the carousel's state right after the tap, before the effect has had time
    // to end. The step itself is checked later, once the effect is over.
    const Case cases[] = {
        {"too few diamonds", 100, true, 0, &shortText, false, false},
        {"the request fails", 5000, false, 1, &lostText, false, true},
        {"the server agrees (the effect holds it)", 5000, true, 1, nullptr, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a transport of its own, so the request counts below belong to that case
        // alone.
        ScriptedTransport server;
        // Without an answer for this address the request fails, yet it is still counted. That is
        // how the second case expects one request and no step.
        if (c.scripted) server.answer(kSpend, R"({"resultCode":1,"data":4000})");
        // The upload is answered in every case, which leaves the spend request as the only one
        // that differs.
        server.answer(kUpload, R"({"resultCode":1})");
        setOwned({{101, {10101, 0}}, {102, {10201, 0}}});
        UserInfo* profile = UserInfo::getInstance();
        profile->_diamond = c.diamonds;
        ASSERT_NE(openShop(), nullptr);
        centre(102);
        MenuWeaponPage* p = page();
        ASSERT_EQ(p->_shown_weapon_id, 10201);
        ASSERT_EQ(p->_price_currency, 1);
        tapNode(p->_upgrade_button);
        EXPECT_EQ(server.count(kSpend), c.requests);
        if (c.requests) {
            EXPECT_TRUE(ScriptedTransport::bodyHolds(server.lastBody(kSpend), "type=3"));
            EXPECT_TRUE(ScriptedTransport::bodyHolds(server.lastBody(kSpend), "typeId=10201"));
        }
        // A null prompt means that no text is looked for, not that the screen is known to show
        // none.
        if (c.prompt) {
            EXPECT_TRUE(promptShows(*c.prompt));
        }
        // This has to be read before effectEnds(): on success the effect holds the carousel, and
        // the hold is gone once it has played out.
        EXPECT_EQ(p->_carousel->isBlocked(), c.blocked);
        effectEnds();
        EXPECT_EQ(profile->getWeaponIdByName(102), c.stepped ? 10202 : 10201);
        if (c.stepped) {
            // 4000 is the balance given in the reply's data field.
            EXPECT_EQ(profile->_diamond, 4000);
            EXPECT_TRUE(played("sfx_weapon_levelup"));
            EXPECT_EQ(p->_shown_weapon_id, 10202);
            EXPECT_FALSE(p->_carousel->isBlocked());
        }
    }
}

TEST_F(WeaponStep, ASuccessAfterThePageLeftStepsNothingOnThePage) {
    ScriptedTransport server;
    // The reply is held back to the next frame, so it arrives after the button was released and
    // the menu has gone.
    server.answer(kSpend, R"({"resultCode":1,"data":4000})", ScriptedTransport::Via::Success,
                  ScriptedTransport::When::NextFrame);
    setOwned({{101, {10101, 0}}, {102, {10201, 0}}});
    UserInfo* profile = UserInfo::getInstance();
    profile->_diamond = 5000;
    ASSERT_NE(openShop(), nullptr);
    centre(102);
    releaseAsTheMenuLeaves(page()->_upgrade_button);
    ASSERT_EQ(server.count(kSpend), 1u);
    // The two checks part the reply's effects: the balance moves from 5000 to 4000, while the
    // weapon stays at 10201 because the page that would step it has left.
    EXPECT_EQ(profile->_diamond, 4000) << "the reply itself was taken";
    EXPECT_EQ(profile->getWeaponIdByName(102), 10201);
    // One more second runs so that anything still waiting on the departed page would come up
    // inside this test.
    step(framesFor(1.f));
}

TEST_F(WeaponStep, Weapon20400InDiamondsIsBoughtWithoutPaymentOrRequest) {
    Row row{20400, 204, 1};
    row.priceLevelType = 1;
    row.priceLevel = 900;
    row.nextId = row.maxId = 20401;
    Row next = row;
    next.id = 20401;
    next.level = 1;
    loadWeapons({row, next});
    setOwned({{204, {20400, 0}}});
    UserInfo::getInstance()->_login_type = -1;
    // A balance of -1 is below the price of 900, so reaching 20401 shows that no balance check
    // stood in the way.
    UserInfo::getInstance()->_diamond = -1;
    ScriptedTransport server;
    ASSERT_NE(openShop(), nullptr);
    // The tap picks the list that holds 20400, and the second that follows lets the change finish
    // before the shown id is read.
    tapNode(shop->_type_buttons[1]);
    step(framesFor(1.f));
    ASSERT_EQ(page()->_shown_weapon_id, 20400);
    tapNode(page()->_purchase_button);
    EXPECT_EQ(server.count(kSpend), 0u);
    EXPECT_EQ(UserInfo::getInstance()->getWeaponIdByName(204), 20401);
    // The rows above set no image of their own, so the picture expected is weapon_101 and not one
    // named after 204.
    EXPECT_TRUE(rewardShows("weapon_101"));
}

TEST_F(WeaponStep, RowsThatLeadNowhereCrashNothing) {
    struct Case {
        const char* what;
        int nextId, priceLevelType, specialrank, type;
    };
    // Each case spoils one field of a row that would otherwise lead to 15002 for gold, so a
    // failure points at that field.
    const Case cases[] = {
        {"next id -1", -1, 0, 0, 0},
        {"an unknown next id", 99999, 0, 0, 0},
        {"specialrank 7", 15002, 0, 7, 0},
        {"type 5", 15002, 0, 0, 5},
        {"price type 2", 15002, 2, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Row row{15001, 150};
        row.level = 1;
        row.nextId = c.nextId;
        row.maxId = 15002;
        row.priceLevelType = c.priceLevelType;
        row.specialrank = c.specialrank;
        row.type = c.type;
        Row top = row;
        top.id = 15002;
        top.level = 3;
        top.nextId = -1;
        loadWeapons({row, top});
        setOwned({{150, {15001, 0}}});
        // Set anew for each case, since an earlier one may have spent gold.
        UserInfo::getInstance()->_gold = 5000;
        ASSERT_NE(openShop(), nullptr);
        MenuWeaponPage* p = page();
        p->setListDataForShop({WeaponLinker(15001, 150)});  // type 5 is in no type's list
        settle();
        ASSERT_EQ(p->_shown_weapon_id, 15001);
        tapNode(p->_upgrade_button);
        effectEnds();
        EXPECT_FALSE(p->_carousel->isBlocked());
        const int now = UserInfo::getInstance()->getWeaponIdByName(150);
        // Price type 0 is gold and 1 is diamonds; 2 is neither, so the tap must leave both gold
        // and weapon as they were.
        if (c.priceLevelType == 2) {
            EXPECT_EQ(UserInfo::getInstance()->_gold, 5000) << "nothing bought";
            EXPECT_EQ(now, 15001);
        }
        // Covers the ids -1 and 99999. Specialrank 7 and type 5 enter neither branch: for them the
        // freed carousel and a run that gets this far are the result.
        if (c.nextId != 15002) {
            EXPECT_EQ(now, 15001) << "no row to move to";
            EXPECT_EQ(p->_shown_weapon_id, 15001) << "the panel stays on the family";
        }
    }
}

TEST_F(WeaponStep, EquippedEmptySlotsAndMissingIconsCrashNothing) {
    loadWeapons({Row{15001, 150}});
    setOwned({{150, {15001, 0}}});
    // No slot holds a weapon, yet the owned family 150 must still be listed.
    setEquipped("-1;-1;-1");
    ASSERT_NE(openShop(), nullptr);
    EXPECT_EQ(slotIds(), (std::vector<int>{150}));
    // A family whose icon the package lacks shows the placeholder.
    Row other{16000, 160};
    other.image = "weapon_999";
    // The table is replaced before the list is set, because the list names 16000, which the first
    // table lacks.
    loadWeapons({Row{15001, 150}, other});
    page()->setListDataForShop({WeaponLinker(16000, 160), WeaponLinker(15001, 150)});
    settle();
    EXPECT_EQ(slotIds().size(), 2u);
}

}  // namespace
}  // namespace barracks_test
