// The battle panel's boards as built, showing a board and hiding the
// panel, the locks while hidden and the touches the panel swallows.

#include <string>
#include <vector>

#include "ChildSprites.h"
#include "PanelFixture.h"
#include "data/DataController.h"
#include "engine/EventDispatcher.h"
#include "engine/Log.h"
#include "engine/SpriteFrameCache.h"
#include "ui/FloatView.h"
#include "ui/NumberView.h"

namespace battle_test {
namespace {

using engine::Vec2;

// Reads the panel's nodes as built, then drives showing, hiding and touches, and checks what
// changes at once and what waits for the slide and fade. A test sets the profile and level it
// needs before makePanel, since stars, title and badge are checked straight after the build. Steps
// then advance frames until the 0.2 second movement is over. Button effects are read from the
// fixture's list of calls, and missing pictures from its log counter.
class PanelLayout : public PanelFixture {};

TEST_F(PanelLayout, BoardsHoldTheirPiecesWhereTheyBelong) {
    makePanel();
    engine::Sprite* pause = panel->getPauseBoard();
    engine::Sprite* over = panel->getOverBoard();
    engine::Sprite* victory = panel->getVictoryBoard();
    // Both sheets are fetched first because later checks use them as parents: the pause star row
    // hangs on one and the defeat tip on the other. A null here ends the test before it is
    // followed.
    engine::Sprite* pauseSheet = childShowing(pause, "gamepause_ui_pause_text.png");
    engine::Sprite* tipSheet = childShowing(over, "gamepause_ui_failed_text.png");
    ASSERT_NE(pauseSheet, nullptr);
    ASSERT_NE(tipSheet, nullptr);
    struct Piece {
        const char* what;
        engine::Node* parent;
        const char* frame;
        Vec2 at;
    };
    // Each position is measured in the parent named beside it. The pause star row is therefore
    // (243, 308) within the pause sheet, while the other pieces are placed on their board.
    const std::vector<Piece> pieces{
        {"pause title", pause, "gamepause_ui_next_pause.png", {259, 588}},
        {"pause sheet", pause, "gamepause_ui_pause_text.png", {259, 355}},
        {"victory title", victory, "gamepause_ui_next_victory.png", {259, 588}},
        {"victory strip", victory, "gamepause_ui_result.png", {259, 222}},
        {"victory star row", victory, "gamepause_ui_star_board.png", {259, 472}},
        {"defeat title", over, "gamepause_ui_next_failed.png", {259, 588}},
        {"defeat tip sheet", over, "gamepause_ui_failed_text.png", {259, 393}},
        {"defeat strip", over, "gamepause_ui_result.png", {259, 222}},
        {"pause star row", pauseSheet, "gamepause_ui_star_board.png", {243, 308}},
    };
    // A missing piece ends the test, since its sprite is read next; a misplaced one is reported
    // and the loop goes on.
    for (const Piece& piece : pieces) {
        engine::Sprite* sprite = childShowing(piece.parent, piece.frame);
        ASSERT_NE(sprite, nullptr) << piece.what;
        EXPECT_EQ(sprite->getPosition(), piece.at) << piece.what;
    }

    struct Buttons {
        const char* board;
        std::array<ClickButton*, 3> buttons;
        // Frame of the button at index 1. That is the middle of the array, not of the board: the
        // button stands rightmost, at x 419.
        const char* middleFrame;
    };
    // The index order is not the order on screen. Indexes 0, 1 and 2 stand at x 99, 419 and 259,
    // so reading from left to right gives quit, continue or next, then retry. Other tests press
    // these buttons by index and depend on this order.
    for (const Buttons& row : {Buttons{"pause", panel->getPauseButtons(), "gamepause_ui_continue_0.png"},
                               Buttons{"defeat", panel->getOverButtons(), "gamepause_ui_next_0.png"},
                               Buttons{"victory", panel->getVictoryButtons(), "gamepause_ui_next_0.png"}}) {
        ASSERT_TRUE(row.buttons[0] && row.buttons[1] && row.buttons[2]) << row.board;
        EXPECT_EQ(row.buttons[0]->getPosition(), Vec2(99, 99)) << row.board;
        EXPECT_EQ(row.buttons[1]->getPosition(), Vec2(419, 99)) << row.board;
        EXPECT_EQ(row.buttons[2]->getPosition(), Vec2(259, 99)) << row.board;
        EXPECT_EQ(row.buttons[0]->getFrameNormal()->getName(), "gamepause_ui_quit_0.png") << row.board;
        EXPECT_EQ(row.buttons[1]->getFrameNormal()->getName(), row.middleFrame) << row.board;
        EXPECT_EQ(row.buttons[2]->getFrameNormal()->getName(), "gamepause_ui_retry_0.png") << row.board;
    }
    EXPECT_EQ(panel->getVictoryButtons()[1]->getFrameLocked()->getName(), "gamepause_ui_next_2.png");

    struct Shortcut {
        const char* what;
        ClickButton* button;
        engine::Node* board;
        const char* frame;
        Vec2 at;
    };
    // The two weapon shortcuts share one picture and one position, so the parent check is what
    // tells the defeat board's from the victory board's. A y of -64 puts the shortcuts below the
    // board's own origin.
    for (const Shortcut& s : {Shortcut{"item", panel->getItemShortcut(), over, "game_result_buy_buy_buy.png", {115, -64}},
                              Shortcut{"defeat weapon", panel->getOverWeaponShortcut(), over,
                                       "game_result_weapon_upgrage.png", {403, -64}},
                              Shortcut{"task", panel->getTaskShortcut(), victory, "game_result_award_much.png",
                                       {115, -64}},
                              Shortcut{"victory weapon", panel->getVictoryWeaponShortcut(), victory,
                                       "game_result_weapon_upgrage.png", {403, -64}}}) {
        ASSERT_NE(s.button, nullptr) << s.what;
        EXPECT_EQ(s.button->getParent(), s.board) << s.what;
        EXPECT_EQ(s.button->getPosition(), s.at) << s.what;
        EXPECT_EQ(s.button->getFrameNormal()->getName(), s.frame) << s.what;
    }
    EXPECT_TRUE(panel->getTaskShortcut()->isRedPointShown());

    for (NumberView* view : {panel->getOverScore(), panel->getVictoryScore()}) {
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->getPosition(), Vec2(112, 48));
    }
    for (NumberView* view : {panel->getOverGold(), panel->getVictoryGold()}) {
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->getPosition(), Vec2(348, 48));
    }
    // Pause stars step down 78 px a row: 307, 229, 151, with their labels 2 px higher at 309, 231,
    // 153. The victory stars and labels have the same local position at each index.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(panel->getPauseStars()[i]->getPosition(), Vec2(59, 307 - 78 * i)) << i;
        EXPECT_EQ(panel->getPauseStarLabels()[i]->getPosition(), Vec2(96, 309 - 78 * i)) << i;
        EXPECT_EQ(panel->getVictoryStars()[i]->getPosition(), Vec2(35, 35)) << i;
        EXPECT_EQ(panel->getVictoryStarLabels()[i]->getPosition(), Vec2(76, 35)) << i;
    }
    ASSERT_NE(panel->getOverTip(), nullptr);
    EXPECT_EQ(panel->getOverTip()->getParent(), tipSheet);
    EXPECT_EQ(panel->getOverTip()->getPosition(), Vec2(225, 186));
    // The negative order sorts the tip before siblings at order 0.
    EXPECT_EQ(panel->getOverTip()->getLocalZOrder(), -1);
    // The box holder lies under the boards.
    EXPECT_EQ(panel->getChildren().front(), panel->getBoxHolder());
}

// The stars are written to the profile before the panel is built, because the pause board is
// expected to show them without any later refresh.
TEST_F(PanelLayout, StarConditionsComeFromTheLevelAndWonStarsShowOnThePauseBoard) {
    // Level 1000's conditions are the star rows 1, 2 and 3.
    profile->updateLevelStar(1000, true, false, true);
    makePanel();
    // Star rows 1, 2 and 3 have their texts under ids 10301, 10302 and 10303, so index i on either
    // board must show row i + 1.
    const std::vector<std::string> texts{DataController::readStrFromId(10301), DataController::readStrFromId(10302),
                                         DataController::readStrFromId(10303)};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(panel->getPauseStarLabels()[i]->getString(), texts[i]) << i;
        EXPECT_EQ(panel->getVictoryStarLabels()[i]->getString(), texts[i]) << i;
        // The victory board starts with three empty stars even though the profile already holds
        // two for this level; the saved result shows on the pause board alone.
        EXPECT_TRUE(frameIs(panel->getVictoryStars()[i], "gamepause_ui_star_0.png")) << i;
    }
    // Frame 10 is a won star and frame 0 an empty one, so the saved true, false, true reads 10, 0,
    // 10.
    EXPECT_TRUE(frameIs(panel->getPauseStars()[0], "gamepause_ui_star_10.png"));
    EXPECT_TRUE(frameIs(panel->getPauseStars()[1], "gamepause_ui_star_0.png"));
    EXPECT_TRUE(frameIs(panel->getPauseStars()[2], "gamepause_ui_star_10.png"));

    // Only the victory board's conditions change.
    panel->setStarText("a", "b", "c");
    EXPECT_EQ(panel->getVictoryStarLabels()[1]->getString(), "b");
    EXPECT_EQ(panel->getPauseStarLabels()[1]->getString(), texts[1]);
}

// A normal and an elite level are built with the same chapter and number, so the badge picture and
// the title's visibility are the differences expected between the two rounds.
TEST_F(PanelLayout, LevelTitleAndModeBadgeOnEveryBoard) {
    struct Case {
        int level;
        bool elite;
    };
    for (const Case c : {Case{1002, false}, Case{1100, true}}) {
        SCOPED_TRACE(c.level);
        useLevel(c.level, 2, 13);
        makePanel();
        // Index 0 has a place of its own, while 1 and 2 share theirs. Badge and title are at the
        // same x on index 0 but apart on the others.
        const Vec2 badges[3] = {{243, 72}, {77, 534}, {77, 534}};
        const Vec2 titles[3] = {{243, 32}, {259, 528}, {259, 528}};
        for (int b = 0; b < 3; ++b) {
            engine::Sprite* badge = panel->getModeBadges()[b];
            FloatView* title = panel->getLevelTitles()[b];
            ASSERT_TRUE(badge && title) << b;
            EXPECT_EQ(badge->getPosition(), badges[b]) << b;
            EXPECT_EQ(title->getPosition(), titles[b]) << b;
            // The text comes from the two numbers given to useLevel, 2 and 13. It is set on an
            // elite level too, where the title is merely hidden.
            EXPECT_EQ(title->getString(), "2-13") << b;
            EXPECT_TRUE(frameIs(badge, c.elite ? "gamepause_ui_next_mode_1.png" : "gamepause_ui_next_mode_0.png"))
                << b;
            EXPECT_EQ(title->isVisible(), !c.elite) << b;
        }
        // The next round builds another panel in the same scene, so this one has to leave first.
        panel->removeFromParent();
    }
}

// A new panel is closed off in several independent ways: visibility, opacity, touch listener,
// boards and button locks. Showing has to undo them together, and hiding has to restore them.
TEST_F(PanelLayout, CreatedHiddenWithEveryButtonLocked) {
    makePanel();
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(panel->getOpacity(), 0);
    EXPECT_FALSE(panel->getTouchListener()->isEnabled());
    for (engine::Sprite* board : {panel->getPauseBoard(), panel->getOverBoard(), panel->getVictoryBoard()})
        EXPECT_FALSE(board->isVisible());
    // The four shortcuts and three buttons from each of the three boards make 13 buttons to check.
    std::vector<ClickButton*> all{panel->getTaskShortcut(), panel->getVictoryWeaponShortcut(),
                                  panel->getItemShortcut(), panel->getOverWeaponShortcut()};
    for (auto set : {panel->getPauseButtons(), panel->getOverButtons(), panel->getVictoryButtons()})
        all.insert(all.end(), set.begin(), set.end());
    for (ClickButton* button : all) EXPECT_TRUE(button->isLocked());
    // The current board is the pause board from the start, so it is not null before the first
    // showing.
    EXPECT_EQ(panel->getCurrentBoard(), panel->getPauseBoard());
}

TEST_F(PanelLayout, ShowingSlidesTheBoardInAndHidingSendsItDown) {
    makePanel();
    panel->showPause();
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(panel->getTouchListener()->isEnabled());
    // The slide covers one full screen height: the board's centre starts at minus half the height
    // and ends at plus half.
    EXPECT_EQ(panel->getPauseBoard()->getPositionY(), -height() / 2);
    // The buttons unlock as soon as the board is asked for, not when it arrives.
    for (ClickButton* button : panel->getPauseButtons()) EXPECT_FALSE(button->isLocked());
    // Half of the 0.2 second fade, so the opacity must lie strictly between its two ends. This
    // would fail if the panel jumped straight to its shown value.
    step(framesFor(0.1f));
    EXPECT_GT(panel->getOpacity(), 0);
    EXPECT_LT(panel->getOpacity(), GamePauseUI::kShownOpacity);
    // The second half plus one spare frame, so that rounding in the frame times cannot leave the
    // movement just short of its end.
    step(framesFor(0.1f) + 1);
    EXPECT_EQ(panel->getOpacity(), GamePauseUI::kShownOpacity);
    EXPECT_EQ(panel->getPauseBoard()->getPosition(), Vec2(width() / 2, height() / 2));
    EXPECT_EQ(panel->getCurrentBoard(), panel->getPauseBoard());

    // Hiding stops input in the same call, while the picture goes on for 0.2 seconds. Without that
    // order a button could still be pressed on a board that is sliding away.
    panel->hideAll();
    EXPECT_FALSE(panel->getTouchListener()->isEnabled());
    for (ClickButton* button : panel->getPauseButtons()) EXPECT_TRUE(button->isLocked());
    EXPECT_TRUE(panel->isVisible());  // until the fade ends
    step(framesFor(0.2f) + 1);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(panel->getOpacity(), 0);
    // The board comes to rest where a showing starts, which is what lets the next showPause slide
    // it in again.
    EXPECT_EQ(panel->getPauseBoard()->getPosition(), Vec2(width() / 2, -height() / 2));

    // Shown again, any number of times.
    panel->showPause();
    step(framesFor(0.2f) + 1);
    EXPECT_EQ(panel->getPauseBoard()->getPosition(), Vec2(width() / 2, height() / 2));
    EXPECT_EQ(panel->getOpacity(), GamePauseUI::kShownOpacity);
}

TEST_F(PanelLayout, HidingLocksTheShortcutsOfAResultBoard) {
    // This login type and level give a defeat board whose item shortcut is unlocked once shown.
    profile->_login_type = 1;
    useLevel(1002);
    makePanel();
    panel->showOver();
    step(framesFor(0.2f) + 1);
    // Buttons are locked from creation, so without this check the locks found after hideAll could
    // be left over from the build.
    ASSERT_FALSE(panel->getItemShortcut()->isLocked());
    panel->hideAll();
    for (ClickButton* button : {panel->getItemShortcut(), panel->getOverWeaponShortcut(), panel->getTaskShortcut(),
                                panel->getVictoryWeaponShortcut()})
        EXPECT_TRUE(button->isLocked());
    for (ClickButton* button : panel->getOverButtons()) EXPECT_TRUE(button->isLocked());
    step(framesFor(0.2f) + 1);
    // A hidden panel's buttons do nothing.
    const size_t before = calls.size();
    // The press comes after the fade has ended. Comparing the number of calls before and after
    // shows that the quit button did not reach its callback.
    press(panel->getOverButtons()[0]);
    EXPECT_EQ(calls.size(), before);
}

// A listener on a node below the panel counts the touches that get through, so a swallowed touch
// shows as an unchanged count.
TEST_F(PanelLayout, TheShownPanelSwallowsTouchesNoButtonTakes) {
    int floorTouches = 0;
    engine::Node* floor = engine::Node::create();
    scene->addChild(floor, -1);
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&floorTouches](engine::Touch*, engine::Event*) {
        ++floorTouches;
        return true;
    };
    // Scene graph priority makes the order of listeners follow the order of nodes, so the panel
    // above is offered a touch before the floor at order -1.
    director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, floor);
    makePanel();

    tap(Vec2(20, 20));
    EXPECT_EQ(floorTouches, 1);  // hidden: the battle gets it

    panel->showPause();
    step(framesFor(0.2f) + 1);
    tap(Vec2(20, 20));
    EXPECT_EQ(floorTouches, 1);
    // A button's touch must neither be lost to the panel nor fall through: its action runs once
    // and the floor count stays at 1.
    press(panel->getPauseButtons()[1]);
    EXPECT_EQ(calls, std::vector<std::string>{"resume"});
    EXPECT_EQ(floorTouches, 1);
}

}  // namespace
}  // namespace battle_test

namespace battle_test {
namespace {

// Shows the boards one after another without waiting, to make the panel use its pictures, and
// compares the log's problem count with the one taken before the panel was built.
TEST_F(PanelLayout, ThePackageHoldsEveryPictureThePanelNames) {
    engine::SpriteFrameCache::getInstance()->setStrict(true);
    profile->_login_type = 0;
    useLevel(1003, 1, 4);
    const size_t before = logs.problems();
    makePanel();
    panel->showPause();
    panel->showOver();  // with the pack offer
    ASSERT_NE(panel->getOfferLayer(), nullptr);
    panel->showVictory();  // the box
    step(framesFor(0.2f) + 1);
    // The box is opened by calling the handler directly, after the board has had time to slide in.
    panel->onBoxOpen(3);
    step(framesFor(3.5f));  // the cards, then the board and its stars
    EXPECT_EQ(logs.problems(), before);
    // Turns each error line into a failure of its own, so the report names the picture instead of
    // giving just a count.
    for (const std::string& line : logs.messages(engine::LogLevel::Error)) ADD_FAILURE() << line;

    // The battle's exit drops a pause atlas the package does not ship: no
    // trace, and the panel's pictures stay.
    const size_t frames = engine::SpriteFrameCache::getInstance()->getSpriteFrameCount();
    engine::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile("UI/Game_Pause_UI.plist");
    EXPECT_EQ(engine::SpriteFrameCache::getInstance()->getSpriteFrameCount(), frames);
    EXPECT_EQ(logs.problems(), before);
}

}  // namespace
}  // namespace battle_test
