// The mailbox over the menu: opening and closing, the touch blocker, the
// list filler, the notice tab, reading, claiming and deleting a mail, and
// replies that come after the mailbox has gone.

#include <string>
#include <vector>

#include "MailFixture.h"
#include "data/DataController.h"
#include "engine/SpriteFrameCache.h"
#include "profile/UserInfo.h"
#include "support/DeepJson.h"
#include "ui/ClickButton.h"
#include "ui/NumberView.h"
#include "ui/ScrollHolder.h"
#include "ui/TheMessageBox.h"

namespace mail_test {
namespace {

using Via = ScriptedTransport::Via;
using When = ScriptedTransport::When;
using engine::Vec2;

// Looks a frame up by name in the shared cache, so the tests compare what a node displays by name
// instead of holding frame pointers.
engine::SpriteFrame* frame(const std::string& name) {
    return engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
}

// The helpers keep no state of their own: each reads the mailbox it is given, the shared profile
// or the clock that the fixture steps. A pointer got from open() is good only until the mailbox is
// removed or the director is reset.
class Mailbox : public MailFixture {
protected:
    // The mailbox's state after a row's read reply with code 1.
    static bool detailOpen(const MenuOptionMail* m) {
        // The mail view is open when it stands at x 0; closed, it waits at kViewHiddenX. Every
        // part must hold together, since an open mail also locks both tabs and puts the OK button
        // and the list out of reach.
        return m->_mail_view->getPositionX() == 0.f && m->_notice_tab->isLocked() && m->_message_tab->isLocked() &&
               !m->_ok_button->isVisible() && m->_ok_button->isLocked() && !m->_list->isVisible() &&
               m->_list->isButtonsLocked();
    }
    // The ids come in the order in which rows() gives the rows, so one comparison checks both
    // which mails are listed and their order.
    static std::vector<int> rowIds(const MenuOptionMail* m) {
        std::vector<int> ids;
        for (const MenuOptionMailCell* row : rows(m)) ids.push_back(row->_mail_id);
        return ids;
    }
    // A place on the screen away from every part of the mailbox: on the
    // panel's left margin, inside the page below.
    static Vec2 besideThePanel() { return Vec2(10.f, 600.f); }
    // The hidden overlay has cleared.
    void settle() { step(framesFor(0.2f) + 1); }
    // Every mail marked read behind the red point's back: a refresh of
    // the mail button then takes its red point away.
    static void readAllQuietly() {
        // Writing straight to the profile tells the menu nothing. Tests call this before an
        // action: if the red point is still up afterwards no refresh ran, and if it has gone one
        // did.
        for (MailData& m : UserInfo::getInstance()->_mails) m.read = true;
    }
};

// Checks two moments: right after opening, while the panel is below the middle and there is no
// list yet, and after arrive(), when the panel is centred, the list exists and the filler is
// running.
TEST_F(Mailbox, OpensWithThePanelRisingAndTheBlockerTakingEveryTouchBelow) {
    setMails({mail(1, "First"), mail(2, "Second")});
    MenuOptionMail* mailbox = open();
    ASSERT_NE(mailbox, nullptr);
    EXPECT_EQ(mailbox->getLocalZOrder(), 4);
    EXPECT_TRUE(mailbox->isVisible());
    EXPECT_TRUE(mailbox->_touch_blocker->isEnabled());
    EXPECT_LT(mailbox->_panel->getPositionY(), height() / 2.f) << "still rising";
    EXPECT_EQ(mailbox->_list, nullptr) << "the list waits for the fade";
    EXPECT_TRUE(mailbox->_message_tab->isLocked());
    EXPECT_FALSE(mailbox->_notice_tab->isLocked());
    EXPECT_EQ(mailbox->_title_label->getString(), DataController::readStrFromId("10019"));

    arrive();
    EXPECT_EQ(mailbox->_panel->getPosition(), Vec2(width() / 2.f, height() / 2.f));
    EXPECT_EQ(mailbox->getOpacity(), MenuOptionMail::kShade);
    ASSERT_NE(mailbox->_list, nullptr);
    EXPECT_TRUE(mailbox->isFilling());
    EXPECT_EQ(mailbox->_mail_view->getPositionX(), MenuOptionMail::kViewHiddenX);

    // The count is compared with its value just before the taps, so touches that the page heard
    // earlier don't matter. One tap is beside the panel and one on the bottom bar, and neither may
    // reach the page.
    const int before = pageTouches;
    tap(besideThePanel());
    tap(Vec2(width() / 2.f, 20.f));  // the bottom bar's middle
    EXPECT_EQ(pageTouches, before);
    EXPECT_TRUE(onMenu(mailbox));
}

TEST_F(Mailbox, OkLocksTheButtonsSlidesDownFadesAndRemovesTheMailbox) {
    setMails({mail(1, "First")});
    MenuOptionMail* mailbox = openFilled();
    ASSERT_NE(mailbox, nullptr);
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    EXPECT_TRUE(frames->isSpriteFramesWithFileLoaded(MenuOptionMail::kIconAtlas)) << "the attachment icons";
    tapNode(mailbox->_ok_button);
    // No frame is stepped between the tap and this check, so the lock has to be set in the tap
    // itself and a second press during the slide finds every button locked.
    for (const ClickButton* button : mailbox->_buttons) EXPECT_TRUE(button->isLocked());
    ASSERT_EQ(mailbox->_buttons.size(), 3u);
    EXPECT_EQ(mailbox->_buttons[0], mailbox->_notice_tab);
    // Halfway through, the panel has sunk and the shade has thinned, so the slide and the fade run
    // side by side and not one after the other.
    step(framesFor(MenuOptionMail::kSlide / 2.f));
    EXPECT_LT(mailbox->_panel->getPositionY(), height() / 2.f);
    EXPECT_LT(mailbox->getOpacity(), MenuOptionMail::kShade);
    // With the half slide above, this makes one and a half slides and a frame. The mailbox is then
    // gone from the menu, so from here its pointer is only handed to onMenu() and no member of it
    // is read.
    step(framesFor(MenuOptionMail::kSlide) + 1);
    EXPECT_FALSE(onMenu(mailbox));
    // Closing gives back the atlas with the attachment icons, while the mail atlas that the menu
    // itself draws from has to stay loaded.
    EXPECT_FALSE(frames->isSpriteFramesWithFileLoaded(MenuOptionMail::kIconAtlas));
    EXPECT_TRUE(frames->isSpriteFramesWithFileLoaded(MenuScene::kMailAtlas)) << "the menu keeps its own";

    const int before = pageTouches;
    tap(besideThePanel());
    EXPECT_EQ(pageTouches, before + 1) << "the page hears touches again";
}

// Each tick deals with one mail, whether or not it gives a row. In the first case tick 1 lists
// mail 1, tick 2 passes the received mail 2 and tick 3 lists mail 3, so the row counts are 1, 1,
// 2.
TEST_F(Mailbox, TheFillerAddsOneMailPerTickSkippingReceivedOnesWithoutGaps) {
    struct Case {
        std::vector<bool> received;
        std::vector<size_t> rowsAfterTick;  // rows listed after each tick
        std::vector<int> ids;
    };
    const Case cases[] = {
        {{false, true, false}, {1, 1, 2}, {1, 3}},
        {{true, true, true}, {0, 0, 0}, {}},
        {{true, false}, {0, 1}, {2}},
        {{false}, {1}, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.received));
        std::vector<MailData> mails;
        // Ids count from 1, so mail i of the case has id i + 1 and the expected ids can be read
        // off the received flags.
        for (size_t i = 0; i < c.received.size(); ++i)
            mails.push_back(mail(int(i) + 1, "Mail " + std::to_string(i + 1), c.received[i]));
        setMails(mails);
        MenuOptionMail* mailbox = open();
        ASSERT_NE(mailbox, nullptr);
        arrive();
        for (size_t t = 0; t < c.rowsAfterTick.size(); ++t) {
            // Asked before every tick, and the opposite asked after the last, this pins the filler
            // to exactly as many ticks as there are mails, even when the last mails give no row.
            ASSERT_TRUE(mailbox->isFilling()) << "tick " << t;
            tick();
            const std::vector<MenuOptionMailCell*> listed = rows(mailbox);
            EXPECT_EQ(listed.size(), c.rowsAfterTick[t]) << "tick " << t;
            // A row made in this tick is still sliding in from the right.
            if (!listed.empty() && (t == 0 || c.rowsAfterTick[t] > c.rowsAfterTick[t - 1])) {
                // Strictly between the two ends: the new row has left its starting offset within
                // the tick but hasn't arrived. Only the last row is looked at, as it is the one
                // just added.
                EXPECT_GT(listed.back()->getPositionX(), 0.f);
                EXPECT_LT(listed.back()->getPositionX(), MenuOptionMail::kRowOffset);
            }
        }
        EXPECT_FALSE(mailbox->isFilling()) << "one tick per mail";
        // The counters go back to zero when the filler ends, so the next fill starts from the
        // first mail.
        EXPECT_EQ(mailbox->_fill_index, 0);
        EXPECT_EQ(mailbox->_fill_total, 0);
        // Lets the last row finish its slide, as the positions below are compared exactly.
        step(framesFor(MenuOptionMail::kRowSlide) + 1);
        EXPECT_EQ(rowIds(mailbox), c.ids);
        const std::vector<MenuOptionMailCell*> listed = rows(mailbox);
        // The slot counts listed rows, not mails. With ids 1 and 3, mail 3 lies at -95 and not at
        // -190, so the skipped mail leaves no gap.
        for (size_t slot = 0; slot < listed.size(); ++slot)
            EXPECT_EQ(listed[slot]->getPosition(), Vec2(0.f, -95.f * float(slot))) << "slot " << slot;
        // Each row hands two buttons to the list, so two rows make four and an empty list has
        // none.
        EXPECT_EQ(mailbox->_list->getManagedButtonCount(), 2 * listed.size());
        EXPECT_TRUE(mailbox->_message_tab->isLocked()) << "an empty list stays on the message tab";
        // Each case opens a mailbox of its own. The pointers of this round must not be used after
        // the reset.
        director()->reset();
    }
}

TEST_F(Mailbox, TheNoticeTabStopsTheFillerAndTheLockedMessageTabTakesNoPress) {
    setMails({mail(1, "One"), mail(2, "Two"), mail(3, "Three")});
    setNotices({SystemNotice("News", "Body", 1)});
    MenuOptionMail* mailbox = open();
    arrive();
    // The list is built anew when a tab is selected, so the same pointer after the tap shows that
    // the press on the locked tab did nothing.
    ScrollHolder* mailList = mailbox->_list;
    tapNode(mailbox->_message_tab);
    EXPECT_EQ(mailbox->_list, mailList) << "the selected tab does nothing";

    // One tick of the three leaves the filler midway, with a row listed and two mails still to
    // come, which is the state the notice tab has to interrupt.
    tick();
    ASSERT_TRUE(mailbox->isFilling());
    ASSERT_FALSE(rows(mailbox).empty());
    tapNode(mailbox->_notice_tab);
    EXPECT_FALSE(mailbox->isFilling());
    EXPECT_TRUE(mailbox->_notice_tab->isLocked());
    EXPECT_FALSE(mailbox->_message_tab->isLocked());
    EXPECT_TRUE(rows(mailbox).empty());
    // Five ticks are more than the two mails left would need, so a filler that was still alive
    // would have put mail rows among the notices by now.
    for (int i = 0; i < 5; ++i) tick();
    EXPECT_TRUE(rows(mailbox).empty());

    tapNode(mailbox->_message_tab);
    EXPECT_TRUE(mailbox->_message_tab->isLocked());
    EXPECT_FALSE(mailbox->_notice_tab->isLocked());
    EXPECT_TRUE(fill(mailbox));
    EXPECT_EQ(rowIds(mailbox), (std::vector<int>{1, 2, 3})) << "filled again from the first mail";
}

// With no mails the selection moves to the notice tab, but only once the fade has ended. Of the
// two notices given, just the first is laid out.
TEST_F(Mailbox, WithoutAnyMailItOpensOnTheFirstNoticeLaidOutByItsMeasuredHeights) {
    setNotices({SystemNotice("Maintenance tonight", "The servers rest from two to four.", 1),
                SystemNotice("Second", "Never shown", 1)});
    MenuOptionMail* mailbox = open();
    EXPECT_FALSE(mailbox->_notice_tab->isLocked()) << "the message tab until the fade ends";
    arrive();
    EXPECT_TRUE(mailbox->_notice_tab->isLocked());
    EXPECT_FALSE(mailbox->_message_tab->isLocked());
    EXPECT_FALSE(mailbox->isFilling());

    ScrollHolder* list = mailbox->_list;
    ASSERT_NE(list, nullptr);
    const auto& items = list->getContentNode()->getChildren();
    // Heading first, then body. A second notice would bring further children, so the count also
    // shows that it was left out.
    ASSERT_EQ(items.size(), 2u);
    auto* heading = dynamic_cast<engine::Label*>(items[0]);
    auto* body = dynamic_cast<engine::Label*>(items[1]);
    ASSERT_TRUE(heading && body);
    EXPECT_EQ(heading->getString(), "Maintenance tonight");
    EXPECT_EQ(body->getString(), "The servers rest from two to four.");
    EXPECT_EQ(heading->getFontSize(), 32.f);
    EXPECT_EQ(body->getFontSize(), 24.f);
    EXPECT_EQ(heading->getDisplayedColor(), engine::Color3B(255, 178, 56));
    // The heading's height is cut to a whole number before the 10 is added: a height of 38.7 would
    // give 38 + 10 = 48. The body's y uses the same spacing, so rounding it differently in one
    // place would part the two.
    const int spacing = int(heading->getContentSize().height) + 10;
    EXPECT_EQ(list->getSpacing(), spacing);
    EXPECT_EQ(heading->getPosition(), Vec2(315.f, 0.f));
    EXPECT_EQ(body->getPosition(), Vec2(315.f, -float(spacing)));
    EXPECT_EQ(list->getRestPosition(), Vec2(-315.f, 166.f));

    // No notice at all: the tab is empty.
    setNotices({});
    // The notice tab is locked while it is selected and takes no press, so the way to have it read
    // the emptied notices is to leave it and come back.
    tapNode(mailbox->_message_tab);
    tapNode(mailbox->_notice_tab);
    ASSERT_NE(mailbox->_list, nullptr);
    EXPECT_TRUE(mailbox->_list->getContentNode()->getChildren().empty());
}

TEST_F(Mailbox, ANoticeTallerThanTheListScrollsByWhatItOverhangs) {
    struct Case {
        float heading, body;
        int area;  // -1: left as the list set it
    };
    // The area is heading + body + 60 - 394, cut to a whole number, and is set only when the sum
    // is above 394. 40 + 400 + 60 - 394 gives 106. With 294 the sum is exactly 394 and nothing is
    // set, while 294.5 overhangs by 0.5 and sets 0. 40.9 + 400.5 leaves 107.4, so 107.
    const Case cases[] = {{40.f, 400.f, 106}, {40.f, 294.f, -1}, {40.f, 294.5f, 0}, {40.9f, 400.5f, 107},
                          {0.f, 0.f, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(MenuOptionMail::noticeScrollArea(c.heading, c.body), c.area) << c.heading << " + " << c.body;

    // A body of many lines: the list's extent is the overhang of the
    // measured labels.
    std::string longText;
    for (int i = 0; i < 40; ++i) longText += "line " + std::to_string(i) + "\n";
    setNotices({SystemNotice("Heading", longText, 1)});
    MenuOptionMail* mailbox = open();
    arrive();
    const auto& items = mailbox->_list->getContentNode()->getChildren();
    ASSERT_EQ(items.size(), 2u);
    const float sum = items[0]->getContentSize().height + items[1]->getContentSize().height;
    // If the text were short enough to fit, the list would keep its own area and the formula below
    // wouldn't apply, so the overhang is made certain first.
    ASSERT_GT(sum + 60.f, 394.f);
    EXPECT_EQ(mailbox->_list->getScrollArea(), int(sum + 60.f - 394.f));
}

TEST_F(Mailbox, AReadReplyOfCodeOneOpensTheDetailViewOverTheLockedTabs) {
    setMails({mail(7, "Hello")});
    MenuOptionMail* mailbox = openFilled();
    ASSERT_EQ(rows(mailbox).size(), 1u);
    // The list's place is taken before the mail opens, because the check below is on how far it
    // moved aside, 650, and not on where it stood.
    const float listX = mailbox->_list->getPositionX();
    openRow(rows(mailbox)[0], readReply(7, "Hello there", "Two gifts inside.", "0:0:500;2:0:10"));

    const std::string body = server.lastBody(kMailPath);
    EXPECT_TRUE(ScriptedTransport::bodyHolds(body, "emailId=7")) << body;
    EXPECT_TRUE(ScriptedTransport::bodyHolds(body, "type=1")) << body;
    EXPECT_EQ(mailbox->_current_mail_id, 7);
    EXPECT_TRUE(detailOpen(mailbox));
    EXPECT_EQ(mailbox->_list->getPositionX(), listX - 650.f);
    EXPECT_TRUE(mailbox->_notice_tab->isFrameDisplayed(frame("Menu_Option_Page_mail_bq_notice_1.png")))
        << "the notice tab keeps its unselected look";
    EXPECT_EQ(mailbox->_mail_view->_title_label->getString(), "Hello there");
    EXPECT_EQ(mailbox->_mail_view->_mail_id, 7);
    EXPECT_FALSE(mailbox->_mail_view->_receive_button->isLocked());
    // The overlay needs its 0.2 seconds to clear after it is hidden, so asking straight after the
    // reply would still find it up.
    settle();
    EXPECT_FALSE(overlayUp());
    EXPECT_FALSE(reconnectShown());

    // The tabs refuse presses while the mail is open.
    tapNode(mailbox->_notice_tab);
    // A press that got through would have changed the tab and its locks, and detailOpen() would
    // then fail.
    EXPECT_TRUE(detailOpen(mailbox));
}

TEST_F(Mailbox, AReadReplyOfAnyOtherCodeOnlyBringsTheReconnectPrompt) {
    // Only the number 1 opens a mail. A zero, a missing code, another number, the text "1" and a
    // reply that isn't JSON all end the same way, whatever the data holds.
    for (const char* reply : {R"({"resultCode":0,"data":{"id":7}})", R"({"data":{"id":7}})",
                              R"({"resultCode":2,"data":{"id":7}})", R"({"resultCode":"1"})", "NONE"}) {
        SCOPED_TRACE(reply);
        // The profile is shared between the rounds, and a login type of 1 stands for no reconnect
        // so far, so every round starts from it again.
        UserInfo::getInstance()->_login_type = 1;
        setMails({mail(7, "Hello")});
        MenuOptionMail* mailbox = openFilled();
        openRow(rows(mailbox)[0], reply);
        EXPECT_TRUE(reconnectShown());
        EXPECT_EQ(mailbox->_mail_view->getPositionX(), MenuOptionMail::kViewHiddenX);
        EXPECT_TRUE(mailbox->_ok_button->isVisible());
        // The refused read leaves the mailbox as it was: the view stays hidden, OK stays visible
        // and the tab can be pressed.
        EXPECT_FALSE(mailbox->_notice_tab->isLocked());
        settle();
        EXPECT_FALSE(overlayUp());
        director()->reset();
    }
}

TEST_F(Mailbox, AReadReplyWithMembersOfOtherKindsOpensWhatThereIsAndCannotBeClaimed) {
    setMails({mail(7, "Hello")});
    MenuOptionMail* mailbox = openFilled();
    // The code and the id are usable, so the mail opens. The number, the null and the array each
    // read as empty text, and with empty attachments there is nothing to claim: Receive is locked
    // and the panel is hidden.
    openRow(rows(mailbox)[0], R"({"resultCode":1,"data":{"id":7,"title":5,"content":null,"other":[1]}})");
    EXPECT_TRUE(detailOpen(mailbox));
    EXPECT_EQ(mailbox->_mail_view->_title_label->getString(), "");
    EXPECT_EQ(mailbox->_mail_view->_attachments, "");
    EXPECT_TRUE(mailbox->_mail_view->_receive_button->isLocked());
    EXPECT_FALSE(mailbox->_mail_view->_attachment_panel->isVisible());
}

TEST_F(Mailbox, AReadReplyCutShortIsNoReplyAndOnlyBringsTheReconnectPrompt) {
    const std::string whole = readReply(7, "Hello there", "Two gifts inside.", "0:0:500");
    std::vector<std::string> replies;
    // The cuts go from one character missing at the end down to a single character left, with two
    // in the middle of the data. However much of the reply could still be read, none of it may be
    // used.
    for (size_t cut : {whole.size() - 1, whole.size() - 2, whole.find("title"), whole.find("other") + 9, size_t(1)})
        replies.push_back(whole.substr(0, cut));
    // A very deeply nested reply joins the cut ones and has to end the same way, with the prompt
    // and no open mail.
    replies.push_back(holdline_test::deeplyNested(R"({"resultCode":1,"data":{"other":)", false));
    for (const std::string& reply : replies) {
        // The nested reply is very long, so the trace shows only the beginning of each.
        SCOPED_TRACE(reply.substr(0, 80));
        UserInfo::getInstance()->_login_type = 1;
        setMails({mail(7, "Hello")});
        MenuOptionMail* mailbox = openFilled();
        openRow(rows(mailbox)[0], reply);
        EXPECT_TRUE(reconnectShown());
        EXPECT_FALSE(detailOpen(mailbox));
        EXPECT_TRUE(mailbox->_ok_button->isVisible());
        EXPECT_FALSE(mailbox->_notice_tab->isLocked());
        settle();
        EXPECT_FALSE(overlayUp());
        director()->reset();
    }
}

TEST_F(Mailbox, AReadReplyIdBeyondIntReadsAsZero) {
    struct Case {
        const char* id;
        int read;
    };
    // Both ends of int are kept exactly, and one past the upper end reads as 0 instead of
    // wrapping. A fraction isn't rounded either: 7.5 gives 0, not 7. The mail opens in every case,
    // as a bad id doesn't spoil the other members.
    for (const Case& c : {Case{"2147483647", 2147483647}, Case{"-2147483648", -2147483648}, Case{"2147483648", 0},
                          Case{"1e300", 0}, Case{"7.5", 0}}) {
        SCOPED_TRACE(c.id);
        setMails({mail(7, "Hello")});
        MenuOptionMail* mailbox = openFilled();
        // The id is put into the text as a bare JSON number, so 1e300 and 7.5 reach the parser
        // just as written.
        openRow(rows(mailbox)[0],
                std::string(R"({"resultCode":1,"data":{"id":)") + c.id + R"(,"title":"T","other":"0:0:5"}})");
        EXPECT_TRUE(detailOpen(mailbox));
        EXPECT_EQ(mailbox->_mail_view->_mail_id, c.read);
        EXPECT_EQ(mailbox->_mail_view->_title_label->getString(), "T");
        director()->reset();
    }
}

TEST_F(Mailbox, BackMarksTheMailReadAndListsAgainFromTheTopWithoutTouchingTheRedPoint) {
    setMails({mail(7, "Hello"), mail(8, "Later", false, true)});
    MenuOptionMail* mailbox = openFilled();
    ASSERT_TRUE(menu->_back_button->isRedPointShown());
    openRow(rows(mailbox)[0], readReply(7, "Hello", "Text", "0:0:500"));
    ASSERT_TRUE(detailOpen(mailbox));

    tapNode(mailbox->_mail_view->_back_button);
    // Going back after reading marks the mail read but not received, so the filler will list it
    // again.
    EXPECT_TRUE(UserInfo::getInstance()->_mails[0].read);
    EXPECT_FALSE(UserInfo::getInstance()->_mails[0].received);
    EXPECT_FALSE(mailbox->_notice_tab->isLocked());
    // While the mail was open the locked tab had to look unselected, with frame 1. Back has to
    // restore frame 0 for the locked state, or the tab would look unselected when it is next
    // chosen.
    EXPECT_TRUE(mailbox->_notice_tab->getFrameLocked() == frame("Menu_Option_Page_mail_bq_notice_0.png"));
    EXPECT_TRUE(mailbox->_ok_button->isVisible());
    EXPECT_FALSE(mailbox->_ok_button->isLocked());
    // The icons are cleared with the tap, before the view has slid away, so the next mail's
    // attachments start from an empty panel.
    EXPECT_TRUE(mailbox->_mail_view->_attachment_panel->getChildren().empty());
    EXPECT_TRUE(mailbox->isFilling());
    // The total counts both mails, and the filler has restarted before the view's slide is over.
    EXPECT_EQ(mailbox->_fill_total, 2);
    EXPECT_TRUE(menu->_back_button->isRedPointShown()) << "no refresh on the way back";

    step(framesFor(MenuOptionMail::kSlide) + 1);
    EXPECT_EQ(mailbox->_mail_view->getPosition(), Vec2(MenuOptionMail::kViewHiddenX, 0.f));
    ASSERT_TRUE(fill(mailbox));
    ASSERT_EQ(rowIds(mailbox), (std::vector<int>{7, 8}));
    EXPECT_TRUE(rows(mailbox)[0]->_icon->isFrameDisplayed(frame(MenuOptionMailCell::kOpenedIcon)));
}

TEST_F(Mailbox, AClaimShowsTheFilledSlotsLocksReceiveRefreshesTheRedPointAndUploads) {
    struct Case {
        const char* other;
        std::vector<const char*> icons;  // the reward box's slots; none: no box
        std::vector<int> counts;
        int gold;  // after the claim, from 5000
    };
    // The box and the grant read the items separately. "0:0:500:7" shows 500 but leaves the gold
    // at 5000, as a fourth number makes it no exact item. Four gold items grant 1 + 2 + 3 + 4 =
    // 10, giving 5010, though four get no box. In "9:0:4;0:0:7" the item without an icon takes no
    // slot, so the 7 stands in slot 0.
    const Case cases[] = {
        {"0:0:500", {"common_icon_gold.png"}, {500}, 5500},
        {"0:0:500;2:0:10", {"common_icon_gold.png", "common_icon_item_action.png"}, {500, 10}, 5500},
        {"0:0:500;1:0:20;6:0:3",
         {"common_icon_gold.png", "common_icon_diamond.png", "common_icon_farm.png"},
         {500, 20, 3},
         5500},
        {"0:0:500;5:0", {"common_icon_gold.png"}, {500}, 5500},  // the second item is not well-formed
        {"9:0:4;0:0:7", {"common_icon_gold.png"}, {7}, 5007},    // type 9 has no reward icon
        {"9:0:4", {}, {}, 5000},
        {"0:0:1;0:0:2;0:0:3;0:0:4", {}, {}, 5010},  // four: no box
        {"0:0:500:7", {"common_icon_gold.png"}, {500}, 5000},  // shown, but only exact items are granted
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.other);
        UserInfo* profile = UserInfo::getInstance();
        profile->_login_type = 1;
        // The claim adds to the shared profile, so without this each case would start from the
        // gold that the one before left.
        profile->_gold = 5000;
        setMails({mail(7, "Gift"), mail(8, "Other")});
        MenuOptionMail* mailbox = openFilled();
        openRow(rows(mailbox)[0], readReply(7, "Gift", "For you", c.other));
        ASSERT_TRUE(detailOpen(mailbox));
        // The red point has to be up before the mails are quietly marked read. Only then does its
        // absence after the claim prove a refresh.
        ASSERT_TRUE(menu->_back_button->isRedPointShown());
        readAllQuietly();
        // Drops the requests of the read, so the bodies and the single upload counted below belong
        // to this claim.
        server.clearRequests();
        server.answer(kMailPath, std::string(R"({"resultCode":1,"data":{"other":")") + c.other + R"("}})",
                      Via::Success, When::InSend, "type=2");
        tapNode(mailbox->_mail_view->_receive_button);
        settle();

        EXPECT_TRUE(ScriptedTransport::bodyHolds(server.lastBody(kMailPath), "type=2"));
        EXPECT_TRUE(ScriptedTransport::bodyHolds(server.lastBody(kMailPath), "emailId=7"));
        EXPECT_EQ(profile->_gold, c.gold);
        EXPECT_TRUE(profile->_mails[0].received);
        EXPECT_TRUE(mailbox->_mail_view->_receive_button->isLocked());
        EXPECT_FALSE(menu->_back_button->isRedPointShown()) << "refreshed";
        EXPECT_EQ(server.count(kUploadPath), 1u);
        EXPECT_EQ(mailbox->_mail_view->getPositionX(), 0.f) << "the view stays open";
        // The view lets go of every reward frame it held, also in the cases where no box is shown.
        for (const auto& held : mailbox->_mail_view->_reward_frames) EXPECT_FALSE(held) << "handed over";

        TheMessageBox* box = TheMessageBox::getInstance();
        EXPECT_EQ(box->isVisible(), !c.icons.empty());
        for (size_t i = 0; i < c.icons.size(); ++i) {
            MessageItemSlot* slot = box->getSlot(int(i));
            EXPECT_TRUE(slot->isVisible());
            EXPECT_TRUE(slot->getIcon()->isFrameDisplayed(frame(c.icons[i]))) << "slot " << i;
            EXPECT_EQ(slot->getCountView()->getNumber(), c.counts[i]) << "slot " << i;
        }
        if (!c.icons.empty()) {
            // With three icons the box is full and there is no next slot to ask for. With fewer,
            // the slot after the last must be hidden.
            if (c.icons.size() < 3) {
                EXPECT_FALSE(box->getSlot(int(c.icons.size()))->isVisible());
            }
            tapNode(box->getOkButton());
        }

        tapNode(mailbox->_mail_view->_back_button);
        ASSERT_TRUE(fill(mailbox));
        // The claim set the received flag of mail 7, so the filler passes it and only mail 8 is
        // left.
        EXPECT_EQ(rowIds(mailbox), (std::vector<int>{8})) << "the claimed mail is not listed";
        director()->reset();
    }
}

TEST_F(Mailbox, ADeleteOfCodeOneRemovesTheRowAndListsFromTheTopEvenWhileFilling) {
    setMails({mail(1, "One"), mail(2, "Two"), mail(3, "Three")});
    MenuOptionMail* mailbox = open();
    arrive();
    tick();
    ASSERT_TRUE(mailbox->isFilling());
    ASSERT_EQ(rows(mailbox).size(), 1u);
    // The row has to reach its resting place before its delete button is tapped.
    step(framesFor(MenuOptionMail::kRowSlide) + 1);
    readAllQuietly();
    server.answer(kMailPath, R"({"resultCode":1,"resultMessage":"","data":""})", Via::Success, When::InSend, "type=3");
    tapNode(rows(mailbox)[0]->_delete_button);

    const std::string body = server.lastBody(kMailPath);
    EXPECT_TRUE(ScriptedTransport::bodyHolds(body, "emailId=1") && ScriptedTransport::bodyHolds(body, "type=3"))
        << body;
    EXPECT_TRUE(rows(mailbox).empty()) << "a new list";
    EXPECT_TRUE(mailbox->isFilling());
    EXPECT_TRUE(UserInfo::getInstance()->_mails[0].received);
    // With the deletion done no mail is the current one, which the mailbox keeps as -1.
    EXPECT_EQ(mailbox->_current_mail_id, -1);
    EXPECT_FALSE(menu->_back_button->isRedPointShown()) << "refreshed";
    // The deleted mail stays in the profile with its received flag set, so the total is still 3.
    // The filler spends one tick on passing it and lists 2 and 3.
    EXPECT_EQ(mailbox->_fill_total, 3);
    ASSERT_TRUE(fill(mailbox));
    EXPECT_EQ(rowIds(mailbox), (std::vector<int>{2, 3}));
    settle();
    EXPECT_FALSE(overlayUp());
}

TEST_F(Mailbox, ADeleteOfAnotherCodeReconnectsAndOnlyNonZeroCodesForgetTheMail) {
    struct Case {
        const char* reply;
        int currentId;
        bool refreshed;
    };
    // A zero, a missing code and a reply that can't be read are treated alike: mail 2 stays
    // current and the red point isn't refreshed. Code 5 forgets the current mail and refreshes,
    // but the mail itself isn't marked received and the list stays.
    const Case cases[] = {
        {R"({"resultCode":0})", 2, false},
        {R"({"resultMessage":"no code"})", 2, false},
        {"not json", 2, false},
        {R"({"resultCode":5})", -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        UserInfo::getInstance()->_login_type = 1;
        setMails({mail(1, "One"), mail(2, "Two")});
        MenuOptionMail* mailbox = openFilled();
        ScrollHolder* before = mailbox->_list;
        readAllQuietly();
        server.answer(kMailPath, c.reply, Via::Success, When::InSend, "type=3");
        // The second row is used so that the id 2 expected below can only come from the row that
        // was tapped.
        tapNode(rows(mailbox)[1]->_delete_button);
        EXPECT_TRUE(reconnectShown());
        EXPECT_EQ(mailbox->_list, before);
        EXPECT_EQ(rowIds(mailbox), (std::vector<int>{1, 2}));
        EXPECT_FALSE(UserInfo::getInstance()->_mails[1].received);
        EXPECT_EQ(mailbox->_current_mail_id, c.currentId);
        EXPECT_EQ(menu->_back_button->isRedPointShown(), !c.refreshed);
        director()->reset();
    }
}

TEST_F(Mailbox, AReplyAfterTheMailboxHasGoneOnlyHidesTheOverlay) {
    for (const bool reading : {true, false}) {
        SCOPED_TRACE(reading ? "read" : "delete");
        setMails({mail(1, "One")});
        MenuOptionMail* mailbox = openFilled();
        // The reply is held back to the next frame so that the mailbox can go before it. It
        // carries code 1 for the delete too, so a handler that still acted on it would change the
        // mail's flags.
        server.answer(kMailPath, readReply(1, "One", "Text", "0:0:500"), Via::Success, When::NextFrame,
                      reading ? "type=1" : "type=3");
        // The row's request straight away (a tap's release would be answered
        // within the same frame), then the mailbox goes with the reply still
        // to come.
        MenuOptionMailCell* row = rows(mailbox)[0];
        if (reading)
            mailbox->lookMail(row);
        else
            mailbox->deleteMail(row);
        ASSERT_EQ(server.count(kMailPath), 1u);
        EXPECT_TRUE(overlayUp());
        // From here neither the mailbox nor its row may be used. The reply that comes with the
        // next step has to manage without them and still hide the overlay.
        mailbox->removeFromParentAndCleanup(true);
        step(1);  // the reply
        settle();
        EXPECT_FALSE(overlayUp());
        EXPECT_FALSE(reconnectShown());
        EXPECT_FALSE(UserInfo::getInstance()->_mails[0].read);
        EXPECT_FALSE(UserInfo::getInstance()->_mails[0].received);
        EXPECT_TRUE(menu->_back_button->isRedPointShown());
        // Each round asserts exactly one mail request, so those of this round are dropped before
        // the next.
        server.clearRequests();
        director()->reset();
    }
}

}  // namespace
}  // namespace mail_test
