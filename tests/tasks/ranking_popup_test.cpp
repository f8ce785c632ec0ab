// The ranking popup: the medals and numbers of its rows, the own rank and
// score, the pace of the fill after the opening, the blocker under it, the
// closing (once) and an empty list.

#include <string>
#include <vector>

#include "RecordFixture.h"
#include "engine/Director.h"
#include "engine/SpriteFrameCache.h"
#include "profile/UserInfo.h"
#include "tasks/MenuRankingCell.h"
#include "tasks/MenuRankingPage.h"
#include "ui/ClickButton.h"
#include "ui/ScrollHolder.h"

namespace tasks_test {
namespace {

// Drives the popup with a ranking put straight into the UserInfo singleton, so no server reply
// takes part. The names of the made players count up from p1 while their scores fall from 9000, so
// a row in the wrong place is noticed by its name. The fixture adds the popup to the menu and
// starts its opening; the tests then step frames and read labels, rows and the fill schedule. The
// profile is filled before the popup opens, since the own rank and score are checked right after
// it. Single rows are also built without a popup.
std::vector<RankingData> players(int count) {
    std::vector<RankingData> list;
    for (int i = 0; i < count; ++i) list.emplace_back(100 + i, "p" + std::to_string(i + 1), 9000 - i);
    return list;
}

class RankingPopup : public RecordFixture {
protected:
    // A popup opened over `parent` (the menu's page container by default).
    MenuRankingPage* open(engine::Node* parent = nullptr) {
        // EXPECT and a null return are used because ASSERT macros return without a value and do
        // not compile in a function that returns a pointer. Callers therefore check the result
        // with ASSERT_NE.
        MenuRankingPage* popup = MenuRankingPage::createPage();
        EXPECT_NE(popup, nullptr);
        if (!popup) return nullptr;
        (parent ? parent : menu->_page_container)->addChild(popup, 5);
        popup->popUp();
        return popup;
    }
};

TEST_F(RankingPopup, TheFirstThreeShowMedalsAndTheOthersTheirRank) {
    UserInfo::getInstance()->_rankings = players(100);
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    const struct {
        int rank;
        const char* medal;  // null: the number is shown
        // Padded to at least two digits: rank 4 gives "04", while 100 keeps its three digits.
        const char* number;
    } cases[] = {{1, "Menu_Endless_Page_phb_list_star1.png", nullptr},
                 {2, "Menu_Endless_Page_phb_list_star2.png", nullptr},
                 {3, "Menu_Endless_Page_phb_list_star3.png", nullptr},
                 {4, nullptr, "04"},
                 {10, nullptr, "10"},
                 {100, nullptr, "100"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rank);
        MenuRankingCell* row = MenuRankingCell::createPage();
        ASSERT_NE(row, nullptr);
        // The data passed to setData has an id, a name and a score but no rank, so the rank must
        // be in place before the call whose result is checked.
        row->_rank = c.rank;
        row->setData(RankingData(1, "ace", 1234));
        EXPECT_EQ(row->_medal->isVisible(), c.medal != nullptr);
        EXPECT_EQ(row->_rank_label->isVisible(), c.medal == nullptr);
        if (c.medal) {
            EXPECT_TRUE(row->_medal->isFrameDisplayed(frames->getSpriteFrameByName(c.medal)));
        }
        if (c.number) {
            EXPECT_EQ(row->_rank_label->getString(), c.number);
        }
        EXPECT_EQ(row->_score_label->getString(), "1234");
        EXPECT_EQ(row->_name_label->getString(), "ace");
    }
}

TEST_F(RankingPopup, FiftyRowsFillInTwoAndAHalfSecondsAfterTheOpening) {
    UserInfo::getInstance()->_rankings = players(50);
    // The own rank travels as text in the name field, so "12" here is a rank and 7 is the user id.
    UserInfo::getInstance()->_my_ranking = RankingData(7, "12", 345);
    MenuRankingPage* popup = open();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->_my_rank_label->getString(), "12");
    EXPECT_EQ(popup->_my_score_label->getString(), "345");
    // One frame short of the slide's 0.2 s; the two frames after it cross the end and leave the
    // panel exactly centred.
    step(framesFor(0.2f) - 1);
    EXPECT_TRUE(rowsOf<MenuRankingCell>(popup->_list).empty()) << "the panel is still sliding in";
    EXPECT_GT(popup->_panel->getPositionX(), width() / 2.f);
    step(2);
    EXPECT_EQ(popup->_panel->getPosition(), engine::Vec2(width() / 2.f, height() / 2.f));
    // The steps so far add up to three frames less than 0.2 s plus 2.5 s, so the last row is still
    // due. The next six frames end three past that sum. Fifty rows in 2.5 s make one row per 0.05
    // s.
    step(framesFor(2.5f) - 4);
    EXPECT_LT(rowsOf<MenuRankingCell>(popup->_list).size(), 50u);
    step(6);
    const auto rows = rowsOf<MenuRankingCell>(popup->_list);
    ASSERT_EQ(rows.size(), 50u);
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i]->_rank, static_cast<int>(i) + 1);
        EXPECT_EQ(rows[i]->_name_label->getString(), "p" + std::to_string(i + 1));
    }
    step(3);
    EXPECT_FALSE(popup->isScheduled(MenuRankingPage::kFillKey)) << "the fill stops by itself";
}

TEST_F(RankingPopup, TouchesBelowDoNothingAndOkClosesOnce) {
    UserInfo::getInstance()->_rankings = players(2);
    int below = 0;
    ClickButton* under = ClickButton::create("messagebox_ui_ok_0.png", "messagebox_ui_ok_1.png", "messagebox_ui_ok_1.png");
    ASSERT_NE(under, nullptr);
    under->setPosition(width() / 2.f, 40.f);
    under->setReleasedCallBack([&below] { ++below; });
    // A page of its own over the menu's, the popup opened over it.
    engine::Node* below_page = engine::Node::create();
    ASSERT_NE(below_page, nullptr);
    menu->addChild(below_page, 20);
    below_page->addChild(under);
    step(1);
    tapNode(under);
    ASSERT_EQ(below, 1) << "the button works without the popup";
    MenuRankingPage* popup = open(below_page);
    ASSERT_NE(popup, nullptr);
    // The popup removes itself when closed; this reference keeps the pointer valid for the parent
    // and running checks until the release below.
    popup->retain();
    step(framesFor(0.3f));
    tapNode(under);
    EXPECT_EQ(below, 1) << "the blocker takes it";

    tapNode(popup->_ok_button);
    EXPECT_TRUE(popup->_ok_button->isLocked());
    // The second tap lands on a locked button while the closing is under way.
    tapNode(popup->_ok_button);
    step(framesFor(0.1f));
    popup->popDown();  // a late second close changes nothing either
    step(framesFor(0.3f));
    EXPECT_EQ(popup->getParent(), nullptr) << "removed itself";
    EXPECT_FALSE(popup->isRunning());
    popup->release();
    tapNode(under);
    EXPECT_EQ(below, 2) << "the page below takes touches again";
}

TEST_F(RankingPopup, AnEmptyListStillShowsTheOwnRow) {
    UserInfo::getInstance()->_my_ranking = RankingData(7, "0", 0);
    MenuRankingPage* popup = open();
    ASSERT_NE(popup, nullptr);
    // The slide takes 0.2 s, so 0.3 s remain, six row ticks in which a stray row could have
    // appeared.
    step(framesFor(0.5f));
    EXPECT_TRUE(rowsOf<MenuRankingCell>(popup->_list).empty());
    EXPECT_EQ(popup->_my_rank_label->getString(), "0");
    EXPECT_EQ(popup->_my_score_label->getString(), "0");
    EXPECT_FALSE(popup->isScheduled(MenuRankingPage::kFillKey));
}

}  // namespace
}  // namespace tasks_test
