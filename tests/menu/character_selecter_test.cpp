// The character selector's openings, head and rank stars, starts and
// hand-overs to a battle, closing, touches, and bad input.

#include <climits>
#include <string>
#include <vector>

#include "SelecterFixture.h"
#include "battle/BattleScene.h"
#include "battle/EndlessScene.h"
#include "battle/FarmScene.h"
#include "data/EndlessInfo.h"
#include "data/FarmInfo.h"
#include "data/GuideInfo.h"
#include "engine/AnimationCache.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "menu/BattleStartButton.h"
#include "profile/ProfileText.h"
#include "ui/FloatView.h"
#include "ui/GuideUI.h"
#include "ui/LoadingMask.h"
#include "ui/NumberView.h"
#include "ui/TheMessageBox.h"

namespace menu_test {
namespace {

using Strings = std::vector<std::string>;

// The helpers turn the overlay's state into single values, so that the tests can compare an
// opening, a refusal or a closing in one step.
class CharacterSelecter : public SelecterFixture {
protected:
    static std::string text(int id) { return DataController::readStrFromId(id); }
    static std::string text(const char* id) { return DataController::readStrFromId(id); }
    // Both texts are returned as one list, which lets a table row state the pair it expects.
    static Strings recommendations(MenuCharacterSelecter* overlay) {
        return {overlay->getRecommendLabel(0)->getString(), overlay->getRecommendLabel(1)->getString()};
    }
    // Visible alone is not enough: the block listener has to keep touches from the page, and the
    // panel has to take its own.
    static bool isOpen(MenuCharacterSelecter* overlay) {
        return overlay->isVisible() && overlay->isBlocking() && overlay->isPanelListening();
    }
    // This describes an overlay that has been closed, with both buttons locked. A newly made one
    // would not pass, since its start button is still unlocked, so the first test checks its state
    // piece by piece.
    static bool isClosed(MenuCharacterSelecter* overlay) {
        return !overlay->isVisible() && !overlay->isBlocking() && !overlay->isPanelListening() &&
               overlay->getQuitButton()->isLocked() && overlay->getStartButton()->isLocked();
    }
    static void pressStart(MenuCharacterSelecter* overlay) { tapNode(overlay->getStartButton()); }
    // 0 the campaign opening, 1 the endless one, 2 the farm one.
    static void popUpKind(MenuCharacterSelecter* overlay, int kind) {
        if (kind == 0) overlay->popUp();
        if (kind == 1) overlay->popUpEndless();
        if (kind == 2) overlay->popUpFarm();
    }
    static std::string runningSceneName() { return director()->getRunningScene()->getSceneName(); }
};

TEST_F(CharacterSelecter, TheMenuMakesOneClosedOverlayUnderItsBoxes) {
    MenuScene* menu = runMenu();
    MenuCharacterSelecter* overlay = MenuCharacterSelecter::getInstance();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->getParent(), menu);
    EXPECT_EQ(overlay->getLocalZOrder(), 8);
    EXPECT_FALSE(overlay->isVisible());
    EXPECT_EQ(overlay->getOpacity(), 0);
    EXPECT_FALSE(overlay->isBlocking());
    EXPECT_FALSE(overlay->getStartButton()->isLocked());
    // The head appears with the first rebuildCharacterList(), which the menu itself has not
    // called; until then the openings are refused.
    EXPECT_EQ(overlay->getHead(), nullptr);
    const engine::Size size = director()->getVisibleSize();
    // The panel waits with its centre half a screen below the bottom edge, so an opening raises it
    // from y -568 to 568 on a screen 1136 high.
    EXPECT_EQ(overlay->getPanel()->getPosition(), engine::Vec2(size.width / 2.f, -size.height / 2.f));
    EXPECT_EQ(overlay->getPanel()->getContentSize(), engine::Size(518.f, 780.f));
    // These are the texts the labels are made with. They matter later, because a recommendation of
    // 7 leaves a label as it is.
    EXPECT_EQ(recommendations(overlay), (Strings{"[12312]", "[12323]"}));
    EXPECT_TRUE(GuideUI::isButtonRegistered("to_start", overlay->getStartButton()));
    EXPECT_TRUE(GuideUI::isButtonRegistered("to_weapon01", overlay->getSlotBox(0)->getButton()));
    EXPECT_TRUE(GuideUI::isButtonRegistered("to_weapon02", overlay->getSlotBox(1)->getButton()));

    // A closed overlay lets the page have its touches.
    menu->replacePage(pageFactory("A"));
    step(framesFor(0.3f));
    // The same kind of tap reaches nothing below while the overlay is open, so this is the
    // counterpart of the touch test further down.
    tap(engine::Vec2(320.f, 500.f));
    EXPECT_EQ(pageTouches, 1);
}

TEST_F(CharacterSelecter, OpeningsFillThePanelFromTheirRow) {
    // The last argument holds two recommendations: -1 empties a label, 0 to 3 show texts 250 to
    // 253, 7 changes nothing, and a missing second entry empties the second label. So "-1;2" gives
    // an empty text and text 252.
    loadRows<LevelInfo>({level(1000, 5, "-1;2"), level(1006, 7, "0;3"), level(1008, 9, "7;1"), level(1001, 4, "3"),
                         level(1003, 6, "7;7")});
    MenuCharacterSelecter* overlay = selecter();
    ASSERT_NE(overlay, nullptr);
    UserInfo* profile = UserInfo::getInstance();

    struct Case {
        int kind;  // 0 campaign, 1 endless, 2 farm
        int id;
        Strings recommend;
        std::vector<int> guides;  // guide types asked for
    };
    // The order counts, as one overlay serves all rows. Level 1003 must come first to still find
    // the texts the labels were made with, and 1008 must follow 1000 to keep its empty first text.
    const Case cases[] = {
        {0, 1003, {"[12312]", "[12323]"}, {16}},  // 7 leaves the texts as they were
        {0, 1000, {"", text(252)}, {16}},
        {0, 1008, {"", text(251)}, {16, 116}},   // 7 again: the empty text stays
        {0, 1006, {text(250), text(253)}, {16, 216}},
        {0, 1001, {text(253), ""}, {16}},        // one entry: the second shows none
        {1, 101, {"", ""}, {}},
        {2, 1001, {"", ""}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + " " + std::to_string(c.id));
        // Dropped before each opening, so that a type found in the map afterwards was put there by
        // this opening and not by an earlier one.
        for (int type : {16, 116, 216}) GuideInfo::guideMap.erase(type);
        std::string title, description;
        int cost = 0;
        if (c.kind == 0) {
            profile->_selected_level = c.id;
            overlay->popUp();
            const LevelInfo row = LevelInfo::getInfoById(c.id);
            title = text(row.name);
            description = text(row.description);
            cost = row.costPower;
        } else if (c.kind == 1) {
            profile->_selected_endless = c.id;
            overlay->popUpEndless();
            const EndlessInfo row = EndlessInfo::getInfoById(c.id);
            // Endless and farm openings have a fixed title each and take just the description and
            // cost from their row, while a campaign level brings its own name.
            title = text("10016");
            description = text(row.description);
            cost = row.costPower;
        } else {
            profile->_selected_farm = c.id;
            overlay->popUpFarm();
            const FarmInfo row = FarmInfo::getInfoById(c.id);
            title = text("10017");
            description = text(row.description);
            cost = row.costPower;
        }
        step(framesFor(kOpenTime) + 1);
        EXPECT_TRUE(isOpen(overlay));
        EXPECT_EQ(overlay->getOpacity(), MenuCharacterSelecter::kOpenOpacity);
        EXPECT_EQ(onScreen(overlay->getPanel()), engine::Vec2(320.f, 568.f));
        // Guards the comparison after it: a missing text would otherwise match an empty label.
        EXPECT_FALSE(title.empty());
        EXPECT_EQ(overlay->getTitleLabel()->getString(), title);
        EXPECT_EQ(overlay->getTextLabel()->getString(), description);
        EXPECT_EQ(overlay->getCostView()->getNumber(), cost);
        EXPECT_EQ(recommendations(overlay), c.recommend);
        std::vector<int> asked;
        for (int type : {16, 116, 216})
            if (GuideInfo::guideMap.count(type)) asked.push_back(type);
        EXPECT_EQ(asked, c.guides);
    }
}

TEST_F(CharacterSelecter, RankStarsStandCentredUnderTheHead) {
    // The second argument is the rank. INT_MAX has to end as five stars and INT_MIN as none, so an
    // extreme value neither overflows nor makes a huge row.
    loadRows<CharacterInfo>(
        {role(1000, 5, 3), role(1001, 1, 3), role(1002, 0, 3), role(1003, INT_MAX, 3), role(1004, INT_MIN, 3)});
    UserInfo::getInstance()->_roles[2].owned = true;
    MenuCharacterSelecter* overlay = selecter();
    ASSERT_NE(overlay, nullptr);
    // The stars stand 18 apart around x 94, where the head is. Five run from 94 - 36 = 58 to 94 +
    // 36 = 130, and a single one stands at 94 itself. Rank 1000 comes back at the end to follow an
    // empty row.
    const struct {
        int character;
        std::vector<float> x;
    } cases[] = {{1000, {58.f, 76.f, 94.f, 112.f, 130.f}}, {1001, {94.f}}, {1002, {}},
                   {1003, {58.f, 76.f, 94.f, 112.f, 130.f}}, {1004, {}}, {1000, {58.f, 76.f, 94.f, 112.f, 130.f}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.character);
        UserInfo::getInstance()->_selected_character = c.character;
        overlay->rebuildCharacterList();
        std::vector<float> x;
        for (engine::Sprite* star : overlay->getRankStars()) {
            EXPECT_EQ(star->getParent(), overlay->getPanel());
            EXPECT_EQ(star->getPositionY(), 432.f);
            x.push_back(star->getPositionX());
        }
        EXPECT_EQ(x, c.x);
    }
    // Counts the star sprites among the panel's children and not in the overlay's list, which
    // would miss old stars that had left the list but were still on the panel. The last row has
    // rank 5, so five must be found.
    size_t stars = 0;
    for (engine::Node* child : overlay->getPanel()->getChildren())
        if (auto* sprite = dynamic_cast<engine::Sprite*>(child);
            sprite && sprite->getSpriteFrame() ==
                          engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("role_select_rank_star.png"))
            ++stars;
    EXPECT_EQ(stars, 5u) << "the stars of earlier heads are gone";
}

TEST_F(CharacterSelecter, TheHeadShowsTheSelectedCharacterAndSavesItWhenOwned) {
    MenuCharacterSelecter* overlay = selecter();
    ASSERT_NE(overlay, nullptr);
    CharacterSelectHead* head = overlay->getHead();
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->getCharacterId(), 1000);
    EXPECT_FALSE(head->isLocked());
    // The anchor is at the bottom centre, so this position is where the head stands; the star row
    // at y 432 lies just below it.
    EXPECT_EQ(head->getPosition(), engine::Vec2(94.f, 447.f));
    EXPECT_EQ(head->getAnchorPoint(), engine::Vec2(0.5f, 0.f));
    EXPECT_EQ(head->getTexturePath(), "Textures/Characters/Icons/role_1000_0.pvr.ccz");
    // The picture is in the texture cache while its head lives. The check after the change needs
    // this one, or the texture's absence would prove nothing.
    EXPECT_NE(engine::TextureCache::getInstance()->getTextureForKey(head->getTexturePath()), nullptr);

    UserInfo* profile = UserInfo::getInstance();
    profile->_selected_character = 1001;
    // Replaces the head, and because 1001 is owned it also writes the choice to the saved file.
    // The -1 below would show that nothing had been saved.
    overlay->rebuildCharacterList();
    EXPECT_EQ(engine::TextureCache::getInstance()->getTextureForKey("Textures/Characters/Icons/role_1000_0.pvr.ccz"),
              nullptr)
        << "the old head dropped its picture";
    EXPECT_EQ(profile_text::savedNumber(profile_text::file::kSelectedCharacter, -1), 1001);
}

TEST_F(CharacterSelecter, ACampaignStartHandsTheProcessToTheBattleOnceTheCurtainIsShut) {
    MenuCharacterSelecter* overlay = selecter();
    ASSERT_NE(overlay, nullptr);
    MenuScene* menu = MenuScene::getInstance();
    // The menu and its gold counter are held here, because the start drops both and they are still
    // inspected afterwards.
    engine::RefPtr<MenuScene> menuAlive(menu);
    engine::RefPtr<FloatView> gold(menu->_gold_view);
    UserInfo* profile = UserInfo::getInstance();
    // Set so that the start has something to clear.
    profile->_time_check_pending = true;
    openCampaign(overlay);
    EXPECT_EQ(overlay->getStartButton()->getClickEffect(), "sfx_battle_start");

    pressStart(overlay);
    // The profile starts with 60 stamina and the cost is taken on the press, before the curtain
    // has shut. The check at the end makes sure that the hand-over doesn't take it again.
    EXPECT_EQ(profile->_action, 55) << "level 1000 costs 5";
    EXPECT_FALSE(profile->_time_check_pending);
    EXPECT_FALSE(ticking(menu));
    ASSERT_NE(LoadingMask::getInstance(), nullptr);
    EXPECT_TRUE(LoadingMask::getInstance()->isBlockingTouches()) << "the curtain is closing";
    EXPECT_EQ(MenuCharacterSelecter::getInstance(), overlay) << "nothing is dropped before the curtain is shut";
    // The battle data is filled in before the menu goes, while the selection is still at hand.
    EXPECT_EQ(profile->getBattleData().levelFile, "level_1_1");

    // The fade and two more frames bring the moment when the curtain is shut: the menu has lost
    // its children but the battle is not yet the running scene.
    step(framesFor(LoadingMask::kCurtainFade) + 2);
    EXPECT_EQ(menu->getChildrenCount(), 0u);
    EXPECT_EQ(MenuCharacterSelecter::getInstance(), nullptr) << "the overlay went with the menu's children";
    // The menu's caches were dropped before the battle loaded its own art.
    EXPECT_EQ(engine::SpriteFrameCache::getInstance()->findSpriteFrame("role_select_back.png"), nullptr);
    EXPECT_EQ(engine::TextureCache::getInstance()->getTextureForKey(MenuCharacterSelecter::kAtlasTexture), nullptr);
    // Together with the two checks above this fixes the order. If the caches were dropped after
    // the battle had loaded, its own frame would be gone as well.
    EXPECT_NE(engine::SpriteFrameCache::getInstance()->findSpriteFrame("gameplay_ui_bridge.png"), nullptr);
    // Changes the gold while the old counter is still held. A hook left in place would write the
    // new amount into a view whose menu is gone, so the text must stay at 5000.
    profile->useGold(-5);
    EXPECT_EQ(gold->getString(), "5000") << "the counter hooks are at rest";
    step(1);
    EXPECT_EQ(runningSceneName(), "BattleScene");
    // The instance is empty even though menuAlive still keeps the object, so clearing it can't
    // have waited for the destructor.
    EXPECT_EQ(MenuScene::getInstance(), nullptr);
    EXPECT_EQ(profile->_action, 55) << "spent once";
}

TEST_F(CharacterSelecter, WithoutACurtainTheSpentStartStillReachesTheBattle) {
    MenuCharacterSelecter* overlay = selecter();
    ASSERT_NE(overlay, nullptr);
    ASSERT_NE(LoadingMask::getInstance(), nullptr);
    // Taking the mask out of the scene also clears its instance, which leaves the start with no
    // curtain to wait for.
    LoadingMask::getInstance()->removeFromParentAndCleanup(true);
    ASSERT_EQ(LoadingMask::getInstance(), nullptr);
    openCampaign(overlay);
    pressStart(overlay);
    // Two frames are enough, as there is no fade. The stamina is spent all the same, so a missing
    // curtain must not cost the player the battle.
    step(2);
    EXPECT_EQ(UserInfo::getInstance()->_action, 55);
    EXPECT_EQ(runningSceneName(), "BattleScene");
}

TEST_F(CharacterSelecter, EndlessAndFarmStartsReplaceTheMenuWithTheirOwnBattle) {
    const struct {
        int kind;
        const char* scene;
    } cases[] = {{1, "EndlessScene"}, {2, "FarmScene"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        // Each row gets a new overlay, because the start before it replaced the menu.
        MenuCharacterSelecter* overlay = selecter();
        ASSERT_NE(overlay, nullptr);
        const int before = UserInfo::getInstance()->_action;
        popUpKind(overlay, c.kind);
        step(framesFor(kOpenTime) + 1);
        pressStart(overlay);
        // Covers the fade and the frames in which the scenes change places.
        step(framesFor(LoadingMask::kCurtainFade) + 3);
        EXPECT_EQ(runningSceneName(), c.scene);
        EXPECT_LT(UserInfo::getInstance()->_action, before);
    }
}

TEST_F(CharacterSelecter, RefusedStartsCloseACampaignOverlayAndLeaveAnEndlessOneOpen) {
    // Level 1100 is the elite one, marked by the last argument. Both cost 5, so the stamina of 4
    // in the first row is one short.
    loadRows<LevelInfo>({level(1000, 5, "-1;-1"), level(1100, 5, "-1;-1", 1)});
    struct Case {
        const char* name;
        int kind;
        int stamina;
        int eliteLeft;
        int levelId;
        const char* message;
        bool staysOpen;
    };
    // Each row fails for one reason: the elite row has stamina to spare and no attempts left, and
    // the others have attempts left but too little stamina.
    const Case cases[] = {
        {"campaign, stamina short", 0, 4, 3, 1000, "10105", false},
        {"elite, attempts used up", 0, 60, 0, 1100, "10185", false},
        {"endless, stamina short", 1, 9, 3, 1000, "10105", true},
        {"farm, stamina short", 2, 7, 3, 1000, "10105", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MenuCharacterSelecter* overlay = selecter();
        ASSERT_NE(overlay, nullptr);
        UserInfo* profile = UserInfo::getInstance();
        profile->_action = c.stamina;
        profile->setEliteNumber(c.eliteLeft);
        profile->_selected_level = c.levelId;
        popUpKind(overlay, c.kind);
        step(framesFor(kOpenTime) + 1);
        pressStart(overlay);
        EXPECT_TRUE(promptShows(text(c.message)));
        EXPECT_EQ(profile->_action, c.stamina);
        // Waits as long as a close takes, so that an overlay expected to stay open has had the
        // time to close by mistake.
        step(framesFor(kOpenTime) + 1);
        EXPECT_EQ(runningSceneName(), "MenuScene") << "no battle";
        // A start that goes through stops the menu's ticking, so a refused one must leave it
        // running.
        EXPECT_TRUE(ticking(MenuScene::getInstance()));
        if (!c.staysOpen) {
            EXPECT_TRUE(isClosed(overlay));
            // Grey is the cost's colour after the refusal. The next opening has to bring back the
            // brown one, or the overlay would come up looking refused.
            EXPECT_EQ(overlay->getCostView()->getNumberColor(), engine::Color3B(60, 60, 60));
            // Opening again: quit at once, start through the owned character.
            overlay->popUp();
            // Checked without a step in between: both buttons unlock with the opening itself and
            // not at the end of the rise.
            EXPECT_FALSE(overlay->getQuitButton()->isLocked());
            EXPECT_FALSE(overlay->getStartButton()->isLocked());
            EXPECT_EQ(overlay->getCostView()->getNumberColor(), engine::Color3B(80, 30, 1));
            continue;
        }
        EXPECT_TRUE(isOpen(overlay));
        EXPECT_FALSE(overlay->getStartButton()->isLocked());
        // The prompt goes; a second press repeats the set-up and its message.
        TheMessageBox::getInstance()->onOk();
        step(framesFor(0.5f));
        ASSERT_FALSE(promptShows(text(c.message)));
        // The refusal left the start button unlocked, so pressing it runs the whole check once
        // more and the message returns.
        tapNode(overlay->getStartButton());
        EXPECT_TRUE(promptShows(text(c.message)));
    }
}

TEST_F(CharacterSelecter, QuitDuringTheRiseSendsThePanelDownFromWhereItIs) {
    MenuCharacterSelecter* overlay = selecter();
    ASSERT_NE(overlay, nullptr);
    overlay->popUp();
    // Stops halfway, with the panel somewhere between its resting place at -568 and its open place
    // at 568.
    step(framesFor(kOpenTime / 2.f));
    const float halfway = overlay->getPanel()->getPositionY();
    EXPECT_GT(halfway, -568.f);
    EXPECT_LT(halfway, 568.f);
    overlay->hideDown();
    step(1);
    // One frame is enough to see it sink. A close that first finished the rise, or jumped to the
    // top, would fail here.
    EXPECT_LT(overlay->getPanel()->getPositionY(), halfway) << "going down at once";
    // Touches stay blocked until the panel is down, so a tap during the close can't reach the page
    // behind it.
    EXPECT_TRUE(overlay->isBlocking()) << "the block listener stays on while closing";
    step(framesFor(kOpenTime) + 1);
    EXPECT_EQ(overlay->getPanel()->getPositionY(), -568.f);
    EXPECT_TRUE(isClosed(overlay));

    // Opening again during the close stops its pending steps.
    overlay->popUp();
    step(framesFor(kOpenTime / 2.f));
    overlay->hideDown();
    step(framesFor(kOpenTime / 2.f));
    overlay->popUp();
    // Runs past the point where the interrupted close would have ended. Had its last steps
    // survived, they would have hidden the overlay and locked its buttons.
    step(framesFor(kOpenTime) + 2);
    EXPECT_TRUE(isOpen(overlay));
    EXPECT_EQ(overlay->getPanel()->getPositionY(), 568.f);

    // The button has to lead to the same closed state as the direct call to hideDown().
    tapNode(overlay->getQuitButton());
    step(framesFor(kOpenTime) + 1);
    EXPECT_TRUE(isClosed(overlay));
}

TEST_F(CharacterSelecter, WhileOpenTouchesStayOnTheOverlayAndADragLeavingThePanelIsReleasedAtItsEdge) {
    MenuScene* menu = runMenu();
    menu->replacePage(pageFactory("A"));
    step(framesFor(0.3f));
    MenuCharacterSelecter* overlay = MenuCharacterSelecter::getInstance();
    // Makes the head, without which the opening would do nothing.
    overlay->rebuildCharacterList();
    openCampaign(overlay);

    // Panel corner (61, 178): the claimed rectangle is x 96..544, y 370..606;
    // outside it the block listener swallows.
    const engine::Vec2 corner(61.f, 178.f);
    // The three points lie left of the claimed rectangle, below it and above it. No touch is
    // tracked there, and the page must not receive one either.
    for (const engine::Vec2& at : {engine::Vec2(20.f, 568.f), engine::Vec2(320.f, 150.f), engine::Vec2(320.f, 900.f)}) {
        tap(at);
        EXPECT_EQ(overlay->getTrackedTouch(), nullptr);
    }
    EXPECT_EQ(pageTouches, 0) << "the page below gets nothing";

    engine::Director* d = engine::Director::getInstance();
    // Above the weapon grid, which takes its own touches.
    d->queueDesignTouch(Phase::Began, 0, corner + engine::Vec2(35.f, 420.f));
    step(1);
    ASSERT_NE(overlay->getTrackedTouch(), nullptr);
    // Corner plus (483, 428) is (544, 606), the last point that still belongs to the rectangle.
    // One more to the right is 545, where the panel lets the touch go.
    d->queueDesignTouch(Phase::Moved, 0, corner + engine::Vec2(483.f, 428.f));
    step(1);
    EXPECT_NE(overlay->getTrackedTouch(), nullptr) << "the far corner is still inside";
    d->queueDesignTouch(Phase::Moved, 0, corner + engine::Vec2(484.f, 428.f));
    step(1);
    EXPECT_EQ(overlay->getTrackedTouch(), nullptr);
    // The finger lifts after the panel has already released the touch. This late end must not fall
    // through to the page.
    d->queueDesignTouch(Phase::Ended, 0, corner + engine::Vec2(484.f, 428.f));
    step(1);
    EXPECT_EQ(pageTouches, 0);

    // Closed again, the page has its touches back.
    overlay->hideDown();
    step(framesFor(kOpenTime) + 2);
    // The same three points as before: what the open overlay swallowed now counts three touches on
    // the page.
    for (const engine::Vec2& at : {engine::Vec2(20.f, 568.f), engine::Vec2(320.f, 150.f), engine::Vec2(320.f, 900.f)})
        tap(at);
    EXPECT_EQ(pageTouches, 3);
}

TEST_F(CharacterSelecter, WithoutAHeadTheOpeningsDoNothing) {
    runMenu();
    MenuCharacterSelecter* overlay = MenuCharacterSelecter::getInstance();
    ASSERT_NE(overlay, nullptr);
    // The menu has made the overlay but no character list, so there is no head. The confirm and
    // all three openings have to cope with that and leave the overlay hidden, without stars and
    // with its title still empty.
    overlay->checkConfirm();
    overlay->popUp();
    overlay->popUpEndless();
    overlay->popUpFarm();
    step(framesFor(kOpenTime) + 1);
    EXPECT_FALSE(overlay->isVisible());
    EXPECT_FALSE(overlay->isBlocking());
    EXPECT_TRUE(overlay->getRankStars().empty());
    EXPECT_EQ(overlay->getTitleLabel()->getString(), "");
}

TEST_F(CharacterSelecter, ACharacterNotBoughtCannotStart) {
    // Equipped before the overlay is made, so that its first list, for the owned character 1000,
    // fills slot 1 with 201.
    equip("201;-1;-1");
    MenuCharacterSelecter* overlay = selecter();  // 1000, owned: slot 1 shows 201
    ASSERT_NE(overlay, nullptr);
    UserInfo* profile = UserInfo::getInstance();
    profile->_selected_character = 1002;
    // The equipment changes together with the character. If the rebuild touched the slots for a
    // character not bought, the first would now show 101 and not 201.
    equip("101;-1;-1");
    overlay->rebuildCharacterList();
    CharacterSelectHead* head = overlay->getHead();
    ASSERT_NE(head, nullptr);
    EXPECT_TRUE(head->isLocked());
    // An unbought character appears as a black shape with one child on it, but its rank stars are
    // still shown.
    EXPECT_EQ(head->getColor(), engine::Color3B(0, 0, 0));
    EXPECT_EQ(head->getChildrenCount(), 1u) << "the no-character mark";
    EXPECT_EQ(overlay->getRankStars().size(), 5u);
    // The choice is kept for the session but not written to the file, which still names the owned
    // 1000.
    EXPECT_EQ(profile_text::savedNumber(profile_text::file::kSelectedCharacter, -1), 1000);
    EXPECT_EQ(overlay->getSlotBox(0)->getFamily(), 201) << "the slots are left as they were";

    openCampaign(overlay);
    EXPECT_TRUE(overlay->getStartButton()->isLocked());
    pressStart(overlay);
    // Waits as long as a start would need to shut the curtain, so a battle set off by mistake
    // would show.
    step(framesFor(LoadingMask::kCurtainFade) + 2);
    EXPECT_EQ(profile->_action, 60);
    EXPECT_EQ(runningSceneName(), "MenuScene");
    // A locked start does nothing at all, so the overlay stays open. This differs from a refused
    // campaign start, which closes it.
    EXPECT_TRUE(isOpen(overlay));
}

TEST_F(CharacterSelecter, TheInstanceIsClearedOnlyByTheOverlayItNames) {
    runMenu();
    MenuCharacterSelecter* first = MenuCharacterSelecter::getInstance();
    ASSERT_NE(first, nullptr);
    engine::RefPtr<MenuCharacterSelecter> kept(first);
    // The newer overlay takes over the instance while the first still lives in the menu. It gets
    // no parent, so the release pool alone keeps it.
    MenuCharacterSelecter* second = MenuCharacterSelecter::create();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(MenuCharacterSelecter::getInstance(), second);
    // Gives up the test's own hold, so that clearing the menu really destroys the first overlay.
    // Its destructor must then leave the instance alone, since that names the second.
    kept = nullptr;
    MenuScene::getInstance()->clearAllRes();  // the first goes
    EXPECT_EQ(MenuCharacterSelecter::getInstance(), second);
    step(1);  // the release pool drops the second
    EXPECT_EQ(MenuCharacterSelecter::getInstance(), nullptr);
}

}  // namespace
}  // namespace menu_test
