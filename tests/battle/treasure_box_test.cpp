// The treasure box before the victory board: it rises, opens at a press
// and shows three cards, whose rewards reach the profile; the board comes
// 3 s after the press. Box rows of the tests' own show the weights' cases.

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "ChildSprites.h"
#include "PanelFixture.h"
#include "battle/BattleRunningData.h"
#include "battle/GamePlayUI.h"
#include "data/TreasureBoxInfo.h"
#include "engine/Label.h"
#include "weapons/ItemSlot.h"

namespace battle_test {
namespace {

using engine::Vec2;

const char* const kMoney = "game_pause_ui_box_money.png";
const char* const kItem = "game_pause_ui_box_item.png";
const char* const kWeapon = "game_pause_ui_box_weapon.png";

class TreasureBox : public PanelFixture {
protected:
    void TearDown() override {
        TreasureBoxInfo::preloadInfo();
        PanelFixture::TearDown();
    }
    // A box row in its table form, used by the level now played.
    void useBox(const std::string& line) {
        TreasureBoxInfo row(line);
        TreasureBoxInfo::infoList.push_back(row);
        TreasureBoxInfo::searchMap[row.id] = static_cast<int>(TreasureBoxInfo::infoList.size() - 1);
        profile->_battle_setup.treasureBox = row.id;
    }
    // The cards out of the box, left to right.
    std::vector<engine::Sprite*> cards() const {
        std::vector<engine::Sprite*> found;
        for (engine::Node* child : panel->getBoxHolder()->getChildren()) {
            auto* sprite = dynamic_cast<engine::Sprite*>(child);
            if (!sprite || dynamic_cast<ClickButton*>(child)) continue;
            const std::string face = sprite->getSpriteFrame()->getName();
            if (face == kMoney || face == kItem || face == kWeapon) found.push_back(sprite);
        }
        std::sort(found.begin(), found.end(),
                  [](engine::Sprite* a, engine::Sprite* b) { return a->getPositionX() < b->getPositionX(); });
        return found;
    }
    static std::string face(const engine::Sprite* card) { return card->getSpriteFrame()->getName(); }
    static std::string countOn(const engine::Sprite* card) {
        for (engine::Node* child : card->getChildren())
            if (auto* label = dynamic_cast<engine::Label*>(child)) return label->getString();
        return "";
    }
    int items() const {
        int total = 0;
        for (int id = 1000; id <= 1003; ++id) total += profile->getItemNumber(id);
        return total;
    }
    // The box has risen; it is pressed and its cards have popped.
    void openBox() {
        step(framesFor(0.2f) + 1);
        ASSERT_NE(panel->getBoxButton(), nullptr);
        press(panel->getBoxButton());
        step(framesFor(0.2f));
    }
};

TEST_F(TreasureBox, OfflineTheBoxRisesAtOnceAndThePressOpensIt) {
    makePanel();  // level 1000 names box 1
    ASSERT_NE(profile->getBattleData().treasureBox, 0);
    panel->showVictory();
    EXPECT_TRUE(panel->isVisible());
    EXPECT_FALSE(panel->getVictoryBoard()->isVisible());
    EXPECT_FALSE(panel->getTouchListener()->isEnabled());
    ClickButton* box = panel->getBoxButton();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getPosition(), Vec2(0, -144));
    step(framesFor(0.2f) + 1);
    EXPECT_EQ(panel->getBoxHolder()->getPosition(), Vec2(width() / 2, height() / 2));

    step(framesFor(2.f));  // it waits for the press
    EXPECT_TRUE(cards().empty());
    EXPECT_FALSE(panel->getVictoryBoard()->isVisible());

    press(box);
    EXPECT_TRUE(box->isLocked());
    EXPECT_EQ(box->getSpriteFrame()->getName(), "game_pause_ui_box_1.png");
    step(framesFor(0.2f));
    const std::vector<engine::Sprite*> popped = cards();
    ASSERT_EQ(popped.size(), 3u);
    const float xs[3] = {-172, 0, 172};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(popped[i]->getPosition(), Vec2(xs[i], 80)) << i;
        EXPECT_FLOAT_EQ(popped[i]->getScale(), 1.f) << i;
    }
    engine::Sprite* title = childShowing(panel->getBoxHolder(), "game_pause_ui_box_title.png");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getPosition(), Vec2(0, 200));

    press(box);  // opened once only
    EXPECT_EQ(cards().size(), 3u);

    step(framesFor(2.7f));
    EXPECT_FALSE(panel->getVictoryBoard()->isVisible());
    step(framesFor(0.2f));  // 3 s after the press
    EXPECT_TRUE(panel->getVictoryBoard()->isVisible());
    EXPECT_EQ(panel->getCurrentBoard(), panel->getVictoryBoard());
    EXPECT_TRUE(panel->getTouchListener()->isEnabled());
    EXPECT_EQ(panel->getBoxHolder()->getChildrenCount(), 0u);
}

TEST_F(TreasureBox, TheServersDiamondsTakeTheLeftPlace) {
    profile->_login_type = 1;
    server.answer("/rmb/treasureRmbAdd.json", R"({"resultCode":1,"data":{"userRmb":250,"rmb":20}})",
                  holdline_test::ScriptedTransport::Via::Success, holdline_test::ScriptedTransport::When::NextFrame);
    useBox("91,0,5,0,0,1;2,;,0,300");  // random cards of gold only
    makePanel();
    panel->showVictory();
    step(1);  // the answer
    openBox();
    const std::vector<engine::Sprite*> popped = cards();
    ASSERT_EQ(popped.size(), 3u);
    EXPECT_EQ(popped[0]->getPositionX(), -172);
    EXPECT_EQ(countOn(popped[0]), "20");
    EXPECT_EQ(countOn(popped[1]), "300");
    EXPECT_EQ(countOn(popped[2]), "300");
    EXPECT_EQ(profile->_diamond, 250);  // credited by the profile
}

TEST_F(TreasureBox, CardsByTheBoxWeights) {
    struct Case {
        const char* what;
        const char* row;
        int gold;   // added by the cards
        int items;  // added by the cards
    };
    for (const Case& c : {Case{"gold only", "92,0,7,0,0,1;2,;,0,250", 750, 0},
                          Case{"items only", "93,0,0,3,0,1;2,;,0,250", 3, 3}}) {
        SCOPED_TRACE(c.what);
        useBox(c.row);
        const int gold = profile->_gold;
        const int before = items();
        makePanel();
        panel->showVictory();
        openBox();
        const std::vector<engine::Sprite*> popped = cards();
        ASSERT_EQ(popped.size(), 3u);
        for (engine::Sprite* card : popped) {
            EXPECT_EQ(face(card), c.items ? kItem : kMoney);
            EXPECT_EQ(countOn(card), c.items ? "1" : "250");
        }
        EXPECT_EQ(profile->_gold, gold + c.gold);
        EXPECT_EQ(items(), before + c.items);
        panel->removeFromParent();
    }
}

TEST_F(TreasureBox, WeaponCardsCutAPriceOnceThenGiveGoldOrItems) {
    // Family 102 is not owned, so its first card may cut its price; the cut
    // then runs and the later weapon draws turn into gold or items.
    useBox("94,0,0,0,5,1;2,10201,0,250");
    const int gold = profile->_gold;
    const int before = items();
    makePanel();
    panel->showVictory();
    openBox();
    const std::vector<engine::Sprite*> popped = cards();
    ASSERT_EQ(popped.size(), 3u);
    EXPECT_EQ(face(popped[0]), kWeapon);
    EXPECT_EQ(countOn(popped[0]), "");
    EXPECT_EQ(profile->_weapons.at(102).priceCutEnd, now + 7200);
    int goldCards = 0, itemCards = 0;
    for (size_t i = 1; i < 3; ++i) {
        EXPECT_NE(face(popped[i]), kWeapon);
        (face(popped[i]) == kMoney ? goldCards : itemCards)++;
    }
    EXPECT_EQ(profile->_gold, gold + 250 * goldCards + itemCards);
    EXPECT_EQ(items(), before + itemCards);
}

TEST_F(TreasureBox, BoxesTheTableShouldNotHoldStillOpen) {
    struct Case {
        const char* what;
        const char* row;
        int diamonds;
        size_t cards;
    };
    for (const Case& c : {Case{"weights add up to nothing", "95,0,0,0,0,1;2,;,0,250", 0, 0},
                          Case{"negative weights", "96,0,-4,1,1,1;2,;,0,250", 0, 0},
                          Case{"nothing but the diamonds", "97,0,0,0,0,1;2,;,0,250", 8, 1},
                          Case{"weapon weight without weapons", "98,0,0,0,5,1;2,;,0,250", 0, 3},
                          Case{"weights summing past the int range", "99,0,2147483647,2147483647,0,1;2,;,0,250", 0, 3}}) {
        SCOPED_TRACE(c.what);
        useBox(c.row);
        makePanel();
        panel->showVictory();
        step(framesFor(0.2f) + 1);
        panel->getBoxButton()->lockButton();
        panel->onBoxOpen(c.diamonds);
        step(framesFor(0.2f));
        const std::vector<engine::Sprite*> popped = cards();
        ASSERT_EQ(popped.size(), c.cards);
        for (engine::Sprite* card : popped) EXPECT_NE(face(card), kWeapon);
        if (c.diamonds) {
            EXPECT_EQ(countOn(popped[0]), std::to_string(c.diamonds));
        }
        step(framesFor(2.9f));
        EXPECT_TRUE(panel->getVictoryBoard()->isVisible());  // the board follows as usual
        panel->removeFromParent();
    }
}

// A card shows the item it gives: the icon the HUD's slot of that item shows.
TEST_F(TreasureBox, ItemCardsShowTheIconOfTheHudSlotOfTheirItem) {
    GamePlayUI::preloadTexture();
    GamePlayUI* hud = GamePlayUI::create();
    ASSERT_NE(hud, nullptr);
    scene->addChild(hud, 7);
    std::map<int, std::string> hudIcon;
    for (const ItemSlot* slot : hud->getItemSlots()) {
        ASSERT_NE(slot->getIcon(), nullptr);
        hudIcon[slot->getItemId()] = slot->getIcon()->getSpriteFrame()->getName();
    }
    ASSERT_EQ(hudIcon.size(), 4u);

    useBox("90,0,0,3,0,1;2,;,0,250");  // item cards only
    std::set<int> given;
    for (int round = 0; round < 10 && given.size() < hudIcon.size(); ++round) {
        SCOPED_TRACE(round);
        std::map<int, int> before;
        for (const auto& [id, icon] : hudIcon) before[id] = profile->getItemNumber(id);
        makePanel();
        panel->showVictory();
        openBox();
        std::multiset<std::string> shown, expected;
        for (const engine::Sprite* card : cards()) {
            const engine::Sprite* icon = nullptr;
            for (engine::Node* child : card->getChildren())
                if (auto* sprite = dynamic_cast<engine::Sprite*>(child)) icon = sprite;
            ASSERT_NE(icon, nullptr);
            shown.insert(icon->getSpriteFrame() ? icon->getSpriteFrame()->getName() : "");
        }
        for (const auto& [id, icon] : hudIcon)
            for (int n = before[id]; n < profile->getItemNumber(id); ++n) {
                expected.insert(icon);
                given.insert(id);
            }
        EXPECT_EQ(shown.size(), 3u);
        EXPECT_EQ(shown, expected);
        panel->removeFromParent();
    }
    EXPECT_EQ(given.size(), hudIcon.size()) << "every item came out of some box";
    hud->removeFromParent();
    GamePlayUI::_running_ui = nullptr;
    if (GamePlayUI::_bigTexture) GamePlayUI::_bigTexture->release();
    GamePlayUI::_bigTexture = nullptr;
}

// The panel is gone by the time the answers come; a call into it would be
// a use after free, which the address-sanitizer run reports.
TEST_F(TreasureBox, AnAnswerAfterThePanelLeftDoesNothing) {
    profile->_login_type = 1;
    server.answer("/rmb/treasureRmbAdd.json", R"({"resultCode":1,"data":{"userRmb":250,"rmb":20}})",
                  holdline_test::ScriptedTransport::Via::Success, holdline_test::ScriptedTransport::When::NextFrame);
    makePanel();
    panel->showVictory();
    panel->removeFromParent();
    panel = nullptr;
    step(2);                              // the answer comes
    profile->openTreasureBoxError("late");  // and once more, through the kept callback
    step(1);
    EXPECT_EQ(profile->_diamond, 250);  // the profile still took the answer
}

}  // namespace
}  // namespace battle_test
