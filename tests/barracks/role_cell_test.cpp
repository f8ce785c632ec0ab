// One barracks row: its three looks, its skill bars and numbers, the
// critical and rank readings, the unlock-condition button and the sweep.

#include <string>
#include <vector>

#include "BarracksFixture.h"
#include "data/DataController.h"
#include "engine/Random.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "profile/UserInfo.h"
#include "ui/ClickButton.h"
#include "ui/FloatView.h"
#include "ui/ProgressView.h"
#include "ui/TheMessageBox.h"

namespace barracks_test {
namespace {

using engine::Color3B;

// A skill's number is orange while it can still grow and red once it has reached its maximum.
const Color3B kOrange(255, 168, 0);
const Color3B kRed(255, 0, 0);

// Values are shares, so 1.5 reads as 150 on the row. typeData is the number of kills per step and
// upBase the share that each step adds, up to pMax.
RoleSkillInfo skill(float proportional, float pMax, float upBase, int typeData) {
    RoleSkillInfo s;
    s.proportional = proportional;
    s.pMax = pMax;
    s.upBase = upBase;
    s.typeData = typeData;
    return s;
}

// A role row as the table gives it: the package's 1003 ("Nova", portrait
// role_1003) with the fields a case changes.
CharacterInfo record(int priceType = 0, int price = 500, int rank = 4, int critical = 1500) {
    // Works on a copy, so the changes stay out of the loaded table. The critical value is given as
    // the integer from the file and goes through the table's own scaling, which keeps its rounding
    // the same as for a loaded row.
    CharacterInfo info = CharacterInfo::getInfoById(1003);
    info.priceType = priceType;
    info.price = price;
    info.rank = rank;
    info.critical = table::scaled(critical);
    return info;
}

// Tests single rows outside the barracks page. Each test fills a row through setDataforCharacter
// or setDataForInfo and compares what its labels, buttons and bars then show.
class RoleCell : public BarracksFixture {
protected:
    // Every call makes a new row at the same spot, so tests that loop remove the old one first to
    // keep rows from piling up.
    MenuRolePageCell* cell() {
        MenuRolePageCell* c = looseCell();
        if (c) c->setPosition(320.f, 568.f);
        return c;
    }
    static engine::SpriteFrame* frame(const char* name) {
        return engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    }
    // Counts by visibility, because a row keeps its star sprites and hides those above the rank.
    static int starsShown(const MenuRolePageCell* c) {
        int shown = 0;
        for (const engine::Sprite* star : c->_stars) shown += star->isVisible() ? 1 : 0;
        return shown;
    }
};

TEST_F(RoleCell, ShowsAnOwnedAHeldAndAnUnknownRoleEachInItsLook) {
    // Held means that the profile has a record of the role, owned or not; NotHeld is a role known
    // from the table alone.
    enum class Kind { Owned, HeldForGold, HeldForGems, NotHeld };
    struct Case {
        const char* what;
        Kind kind;
    };
    const Case cases[] = {
        {"owned", Kind::Owned},
        {"held, sold for gold", Kind::HeldForGold},
        {"held, sold for diamonds", Kind::HeldForGems},
        {"not held", Kind::NotHeld},
    };
    // Loaded through the same cache and path as the row's portrait, so comparing texture pointers
    // is enough to show that the right picture is used.
    const engine::Texture2D* portrait =
        engine::TextureCache::getInstance()->addImage(MenuRolePageCell::portraitPath("role_1003"));
    ASSERT_NE(portrait, nullptr) << "the package has the portrait";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MenuRolePageCell* row = cell();
        ASSERT_NE(row, nullptr);
        // A price of 777 differs from the default 500, so the number on the row can only come from
        // this record.
        const CharacterInfo info = record(c.kind == Kind::HeldForGems ? 1 : 0, 777);
        if (c.kind == Kind::NotHeld) {
            // A role without a record is filled from the table alone. One with a record needs two
            // calls: the data first, then the type, 1 for owned and 0 for sale.
            row->setDataForInfo(info);
        } else {
            row->setDataforCharacter(role(1003, c.kind == Kind::Owned), info);
            row->setType(c.kind == Kind::Owned ? 1 : 0);
        }
        // An owned role is held but not for sale, so the two flags split the four cases into three
        // looks.
        const bool held = c.kind != Kind::NotHeld, forSale = c.kind == Kind::HeldForGold || c.kind == Kind::HeldForGems;
        EXPECT_EQ(row->_role_id, 1003);
        EXPECT_EQ(row->_price, 777);
        EXPECT_EQ(row->_icon_path, "Textures/Characters/Icons/role_1003_0.pvr.ccz");
        EXPECT_EQ(row->_portrait->getTexture(), portrait);
        for (const engine::Label* name : row->_name_labels) EXPECT_EQ(name->getString(), "Nova");
        EXPECT_EQ(row->_skill_label->getString(), DataController::readStrFromId(32102));
        EXPECT_EQ(starsShown(row), 4);

        // Select button for an owned role, the unlock condition for an
        // unknown one, none for one for sale.
        EXPECT_EQ(row->_select_button->isVisible(), !forSale);
        EXPECT_EQ(row->_select_button->isLocked(), forSale);
        // Both sides are true or false, so this line asks for the unlock frame on an unknown role
        // and forbids it on any other.
        EXPECT_EQ(row->_select_button->getFrameNormal() == frame("unlock_condition_0.png"), !held);
        EXPECT_EQ(row->_buy_button->isVisible(), forSale);
        EXPECT_EQ(row->_buy_button->isLocked(), !forSale);
        // Holds in all four cases, even where the buy button is hidden.
        EXPECT_TRUE(row->_buy_button->isRedPointShown());
        EXPECT_EQ(row->_price_icon->isVisible(), forSale);
        EXPECT_EQ(row->_price_view->isVisible(), forSale);
        if (forSale) {
            EXPECT_TRUE(row->_price_icon->isFrameDisplayed(
                frame(c.kind == Kind::HeldForGold ? "shop_page_common_gold.png" : "shop_page_common_gem.png")));
            EXPECT_EQ(row->_price_view->getString(), "777");
        }

        // An unknown role: a black portrait with the question mark, "?" for
        // life and critical, no slots, no bars.
        EXPECT_EQ(row->_portrait->getColor() == Color3B(0, 0, 0), !held);
        EXPECT_EQ(row->_portrait->getChildrenCount(), held ? 0u : 1u);
        EXPECT_EQ(row->_life_view->getString(), held ? "1300" : "?");
        // The lone "?" sits further left than a number does.
        EXPECT_FLOAT_EQ(row->_life_view->getPositionX(), held ? 263.f : 242.f);
        EXPECT_EQ(row->_critical_view->getString(), held ? "14." : "?");
        EXPECT_EQ(row->_slot_view->getString(), held ? "2" : "");
        for (int i = 0; i < MenuRolePageCell::kSkills; ++i) {
            EXPECT_EQ(row->_skill_bars[i]->isVisible(), held) << i;
            EXPECT_EQ(row->_skill_views[i]->getString().empty(), !held) << i;
            // On a held role the mark depends on how far the skill has grown, so only the unknown
            // role has a fixed answer here.
            if (!held) {
                EXPECT_FALSE(row->_max_marks[i]->isVisible()) << i;
            }
        }
        row->removeFromParentAndCleanup(true);
    }
}

TEST_F(RoleCell, TheUnlockConditionButtonShowsTheRolesUnlockTextAndNothingElse) {
    MenuRolePageCell* row = cell();
    ASSERT_NE(row, nullptr);
    // Filled from the table alone, which turns the select button into the one that explains how to
    // unlock the role.
    row->setDataForInfo(CharacterInfo::getInfoById(1004));
    EXPECT_EQ(row->_unlock_text_id, 30204);
    const std::string text = DataController::readStrFromId(30204);
    ASSERT_FALSE(text.empty());
    tapNode(row->_select_button);
    EXPECT_TRUE(promptShows(text));
    EXPECT_EQ(TheMessageBox::getInstance()->getTitleLabel()->getString(), TheMessageBox::_origin_attention);
    UserInfo* profile = UserInfo::getInstance();
    // The button is the same object that selects an owned role, so the test also shows that the
    // choice, the gold and the saved selection are left alone.
    EXPECT_EQ(profile->_selected_character, 1000);
    EXPECT_EQ(profile->_gold, 5000);
    EXPECT_FALSE(profile->isCharacterAvailable(1004));
    EXPECT_EQ(saved("userdata_selected_character"), "");
}

TEST_F(RoleCell, ABarRunsToItsSkillsShareOfTheMaximumAndSaysSoInPercent) {
    struct Case {
        const char* what;
        RoleSkillInfo skill;
        int kills;
        float fill;
        const char* number;
        bool full;  // red with its max mark
        float length;
    };
    // The share is proportional plus upBase for each full typeData kills, capped at pMax. 199
    // kills at 100 a step make one step: 1 + 0.25 = 1.25, shown as "125/150" and filled to 1.25 /
    // 1.5. A step of 0 kills must not divide, and a maximum of 0 or less gives an empty bar. The
    // bar's length is half the maximum: 1.5 gives 0.75.
    const Case cases[] = {
        {"at its maximum from the start", skill(1.5f, 1.5f, 0.f, 100), 0, 1.f, "150/150", true, 0.75f},
        {"below it", skill(1.f, 1.5f, 0.25f, 100), 199, 1.25f / 1.5f, "125/150", false, 0.75f},
        {"grown up to it and capped", skill(1.f, 1.5f, 0.25f, 100), 100000, 1.f, "150/150", true, 0.75f},
        {"a step of 0 kills never grows", skill(1.f, 2.f, 0.5f, 0), 5000, 0.5f, "100/200", false, 1.f},
        {"no maximum", skill(0.5f, 0.f, 0.1f, 10), 100, 0.f, "0/0", false, 0.f},
        {"a negative maximum", skill(0.5f, -1.f, 0.1f, 10), 100, 0.f, "0/0", false, 0.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MenuRolePageCell* row = cell();
        ASSERT_NE(row, nullptr);
        CharacterInfo info = record();
        // Only the machine gun skill is replaced, and it is shown by bar 0, so that index alone is
        // read below.
        info.skillMachine = c.skill;
        row->setDataforCharacter(role(1003, true, c.kills), info);
        ProgressView* bar = row->_skill_bars[0];
        // The target is set at once, while the visible progress gets there only after the run that
        // is stepped through below.
        EXPECT_NEAR(bar->getTarget(), c.fill, 1e-6f);
        EXPECT_FLOAT_EQ(bar->getScaleX(), c.length);
        EXPECT_EQ(row->_skill_views[0]->getString(), c.number);
        EXPECT_EQ(row->_skill_views[0]->getNumberColor(), c.full ? kRed : kOrange);
        EXPECT_EQ(row->_max_marks[0]->isVisible(), c.full);
        step(framesFor(MenuRolePageCell::kBarRun) + 2);
        EXPECT_NEAR(bar->getProgress(), c.fill, 1e-6f) << "after half a second";
        row->removeFromParentAndCleanup(true);
    }
}

TEST_F(RoleCell, TheBarsRunMachineGunRifleShotgunRocketsWithTheirKillCounters) {
    MenuRolePageCell* row = cell();
    ASSERT_NE(row, nullptr);
    CharacterInfo info = record();
    // All four skills are equal, so different numbers can come only from the kill counters.
    info.skillMachine = info.skillShotgun = info.skillRifle = info.skillBazooka = skill(1.f, 4.f, 0.25f, 100);
    // Kills by weapon type 0 machine gun, 1 shotgun, 2 rifle, 3 rockets.
    row->setDataforCharacter(role(1003, true, 100, 200, 300, 400), info);
    // The bars do not follow the weapon types: bar 1 is the rifle and bar 2 the shotgun. So 300
    // rifle kills give 1 + 3 x 0.25 = 1.75 in second place, and 200 shotgun kills give 1.5 in
    // third.
    const char* numbers[] = {"125/400", "175/400", "150/400", "200/400"};
    // Two columns and two rows, filled left to right from the top.
    const engine::Vec2 bars[] = {{154.f, 116.f}, {297.f, 116.f}, {154.f, 38.f}, {297.f, 38.f}};
    const engine::Vec2 marks[] = {{289.f, 132.f}, {437.f, 132.f}, {289.f, 51.f}, {437.f, 51.f}};
    const engine::Vec2 views[] = {{235.f, 140.f}, {377.f, 140.f}, {235.f, 59.f}, {377.f, 59.f}};
    for (int i = 0; i < MenuRolePageCell::kSkills; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(row->_skill_views[i]->getString(), numbers[i]);
        EXPECT_EQ(row->_skill_bars[i]->getPosition(), bars[i]);
        EXPECT_EQ(row->_skill_bars[i]->getAnchorPoint(), engine::Vec2(0.f, 0.5f));
        EXPECT_EQ(row->_max_marks[i]->getPosition(), marks[i]);
        EXPECT_EQ(row->_skill_views[i]->getPosition(), views[i]);
    }
}

TEST_F(RoleCell, CriticalIsCutTowardZeroAndRanksShowAtMostFiveStars) {
    struct Case {
        int critical;
        const char* shown;
        int rank;
        int stars;
    };
    // 10000 stands for 100 percent and the fraction is cut, not rounded. 1500 would be exactly 15,
    // but the stored float comes out just under it and reads "14."; 500 reads "4." for the same
    // reason. Ranks are held to 0 to 5 stars: 7 shows five and -2 shows none.
    const Case cases[] = {
        {2500, "25.", 0, 0}, {1500, "14.", 5, 5}, {0, "0.", 7, 5}, {10000, "100.", 3, 3}, {500, "4.", -2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.critical);
        MenuRolePageCell* row = cell();
        ASSERT_NE(row, nullptr);
        row->setDataforCharacter(role(1003, true), record(0, 500, c.rank, c.critical));
        EXPECT_EQ(row->_critical_view->getString(), c.shown);
        EXPECT_EQ(starsShown(row), c.stars);
        // The unknown row is filled by the other method, so the star limits are checked on both
        // paths.
        MenuRolePageCell* unknown = cell();
        ASSERT_NE(unknown, nullptr);
        unknown->setDataForInfo(record(0, 500, c.rank, c.critical));
        EXPECT_EQ(starsShown(unknown), c.stars) << "an unknown role shows its stars too";
        row->removeFromParentAndCleanup(true);
        unknown->removeFromParentAndCleanup(true);
    }
}

TEST_F(RoleCell, TheSweepComesFirstAfterFiveSecondsThenEightToTwentyOneSecondsApartAsSeeded) {
    // Runs one row for 75 seconds and returns the frame numbers at which a sweep began. The seed
    // is set before the row is made, so the waits drawn by the row start from the same point in
    // every run.
    auto sweeps = [this](uint32_t seed) {
        engine::Random::seed(seed);
        MenuRolePageCell* row = cell();
        std::vector<int> starts;
        if (!row) return starts;
        bool running = false;
        for (int frame = 1; frame <= framesFor(75.f); ++frame) {
            step(1);
            // A sweep is seen only as running actions on the flash, so its start and end are the
            // frames where this changes.
            const bool now = row->_flash->getNumberOfRunningActions() > 0;
            if (now && !running) {
                starts.push_back(frame);
                // The start is found after its first frame, when the flash may have moved a little
                // already, hence the margin of 1.
                EXPECT_NEAR(row->_flash->getPositionY(), 24.f, 1.f) << "from the foot of the row";
                EXPECT_FLOAT_EQ(row->_flash->getPositionX(), 310.f);
            }
            if (!now && running) {
                EXPECT_FLOAT_EQ(row->_flash->getPositionY(), 211.f);
                EXPECT_EQ(row->_flash->getOpacity(), 0) << "faded out at the top";
            }
            running = now;
        }
        row->removeFromParentAndCleanup(true);
        return starts;
    };
    const std::vector<int> starts = sweeps(20261228);
    // The longest waits still fit: 5 + 3 x 21 = 68 seconds puts a fourth start inside the 75.
    ASSERT_GE(starts.size(), 4u);
    EXPECT_EQ(starts[0], framesFor(MenuRolePageCell::kFirstSweep));
    for (size_t k = 1; k < starts.size(); ++k) {
        // Measured from start to start, so the sweep's own length is part of the gap. At 6 frames
        // to a tenth of a second, the limits of 8 and 21 seconds are 480 and 1260 frames.
        const int gap = starts[k] - starts[k - 1];
        EXPECT_EQ(gap % 6, 0) << "whole tenths of a second";
        EXPECT_GE(gap, framesFor(8.f)) << k;
        EXPECT_LE(gap, framesFor(21.f)) << k;
    }
    EXPECT_EQ(sweeps(20261228), starts) << "the same seed, the same sweeps";
    // Another seed has to give other starts, or the waits would not be random at all.
    EXPECT_NE(sweeps(7), starts);
}

TEST_F(RoleCell, WithoutItsBackgroundNoCellIsMade) {
    // The frame cache is shared by the whole process, so strict mode is switched off again. The
    // check between is an EXPECT, which lets the reset run even when it fails.
    engine::SpriteFrameCache::getInstance()->setStrict(true);
    EXPECT_EQ(MenuRolePageCell::createPage(), nullptr);
    engine::SpriteFrameCache::getInstance()->setStrict(false);
}

}  // namespace
}  // namespace barracks_test
