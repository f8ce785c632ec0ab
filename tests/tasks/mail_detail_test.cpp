// The mail rows and the mail detail view: envelopes and dates, the
// attachment boxes and their icons, the reward slots, the layout under a
// title of two lines, and the holds on the reward icons.

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "MailFixture.h"
#include "data/DataController.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "profile/UserInfo.h"
#include "support/ZoneScope.h"
#include "ui/ClickButton.h"

namespace mail_test {
namespace {

using engine::Vec2;

engine::SpriteFrame* frame(const std::string& name) {
    return engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
}

class MailDetail : public MailFixture {
protected:
    void SetUp() override {
        MailFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // The package's roles and weapons, for their icons.
        ASSERT_TRUE(DataController::tableTranslation());
        UserInfo::preloaStatic();
    }

    // The detail view of an opened mailbox, shown as a read reply shows it.
    MenuOptionMaillayer* view() {
        if (!mailbox) {
            mailbox = open();
            arrive();
        }
        return mailbox ? mailbox->_mail_view : nullptr;
    }
    // Fills the view with a mail of these attachments after clearing the
    // panel, as going back to the list does.
    MenuOptionMaillayer* show(const std::string& other, const std::string& title = "Title") {
        MenuOptionMaillayer* v = view();
        v->_attachment_panel->removeAllChildrenWithCleanup(true);
        v->setData(MailDetailedData(5, title, "Content", 3, other));
        return v;
    }
    static std::vector<engine::Sprite*> boxes(const MenuOptionMaillayer* v) {
        std::vector<engine::Sprite*> out;
        for (engine::Node* child : v->_attachment_panel->getChildren())
            if (auto* box = dynamic_cast<engine::Sprite*>(child)) out.push_back(box);
        return out;
    }
    // The box's icon and count label.
    static engine::Sprite* iconOf(const engine::Sprite* box) {
        for (engine::Node* child : box->getChildren())
            if (auto* icon = dynamic_cast<engine::Sprite*>(child)) return icon;
        return nullptr;
    }
    static std::string countOf(const engine::Sprite* box) {
        for (engine::Node* child : box->getChildren())
            if (auto* label = dynamic_cast<engine::Label*>(child)) return label->getString();
        return "(none)";
    }
    static std::vector<int> filledCounts(const MenuOptionMaillayer* v) {
        std::vector<int> out;
        for (int i = 0; i < MenuOptionMaillayer::kRewardSlots; ++i)
            if (v->_reward_frames[i]) out.push_back(v->_reward_counts[i]);
        return out;
    }

    MenuOptionMail* mailbox = nullptr;
};

TEST_F(MailDetail, ARowShowsItsEnvelopeByTheReadFlagAndTheLocalSendTime) {
    struct Case {
        const char* zone;
        bool read;
        int64_t time;
        const char* icon;
        const char* date;
    };
    const Case cases[] = {
        {"UTC0", false, 0, MenuOptionMailCell::kClosedIcon, "1970-01-01 00:00"},
        {"UTC0", true, 86399, MenuOptionMailCell::kOpenedIcon, "1970-01-01 23:59"},
        {"UTC0", false, menu_test::kNow + 3 * 3600 + 7 * 60 + 59, MenuOptionMailCell::kClosedIcon,
         "2024-03-01 03:07"},
        {"JST-9", true, 0, MenuOptionMailCell::kOpenedIcon, "1970-01-01 09:00"},
        {"UTC0", false, std::numeric_limits<int64_t>::max(), MenuOptionMailCell::kClosedIcon, ""},
    };
    holdline_test::ZoneScope zone("UTC0");
    runMenu();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date);
        holdline_test::ZoneScope::set(c.zone);
        MenuOptionMailCell* row = MenuOptionMailCell::createPage();
        ASSERT_NE(row, nullptr);
        EXPECT_TRUE(row->_icon->isFrameDisplayed(frame(MenuOptionMailCell::kClosedIcon))) << "before the fill";
        row->setDate(MailData(42, "Supplies", c.read, false, c.time));
        EXPECT_TRUE(row->_icon->isFrameDisplayed(frame(c.icon)));
        EXPECT_EQ(row->_title_label->getString(), "Supplies");
        EXPECT_EQ(row->_date_label->getString(), c.date);
        EXPECT_EQ(row->_mail_id, 42);
    }
}

TEST_F(MailDetail, AttachmentBoxesArePlacedByTheNumberOfAllItemsAndFillTheFirstThreeSlots) {
    struct Case {
        const char* other;
        std::vector<Vec2> at;
        std::vector<std::string> counts;  // the boxes' labels
        std::vector<int> slots;           // counts of the filled reward slots
    };
    const std::vector<Vec2> none;
    const Case cases[] = {
        {"0:0:500", {{270, 77}}, {"500"}, {500}},
        {"0:0:500;1:0:20", {{180, 77}, {370, 77}}, {"500", "20"}, {500, 20}},
        {"0:0:1;1:0:2;2:0:3", {{100, 77}, {270, 77}, {440, 77}}, {"1", "2", "3"}, {1, 2, 3}},
        {"0:0:1;1:0:2;2:0:3;5:0:4;6:0:5", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}, {"1", "2", "3", "4", "5"},
         {1, 2, 3}},
        {"0:0:500;5:0", {{180, 77}}, {"500"}, {500}},
        {"0:0:500:7", {{270, 77}}, {"500"}, {500}},
        {";0:0:500;;", {{270, 77}}, {"500"}, {500}},
        {"9:1:2", {{270, 77}}, {"2"}, {}},  // a box, but no reward icon
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.other);
        MenuOptionMaillayer* v = show(c.other);
        EXPECT_TRUE(v->_attachment_panel->isVisible());
        EXPECT_FALSE(v->_receive_button->isLocked());
        EXPECT_EQ(v->_attachments, c.other);
        const std::vector<engine::Sprite*> made = boxes(v);
        ASSERT_EQ(made.size(), c.at.size());
        for (size_t i = 0; i < made.size(); ++i) {
            EXPECT_EQ(made[i]->getPosition(), c.at[i]) << "box " << i;
            EXPECT_EQ(countOf(made[i]), c.counts[i]) << "box " << i;
            EXPECT_TRUE(made[i]->isFrameDisplayed(frame("Menu_Option_Page_mail_jpk.png")));
        }
        EXPECT_EQ(filledCounts(v), c.slots);
    }
}

TEST_F(MailDetail, WithoutAWellFormedItemThePanelHidesAndReceiveLocksUntilTheNextMail) {
    for (const char* other : {"", "1:2", ";;", "0:0;1"}) {
        SCOPED_TRACE(other);
        MenuOptionMaillayer* v = show(other);
        EXPECT_FALSE(v->_attachment_panel->isVisible());
        EXPECT_TRUE(v->_receive_button->isLocked());
        EXPECT_TRUE(boxes(v).empty());
        EXPECT_TRUE(filledCounts(v).empty());
        show("0:0:1");
        EXPECT_TRUE(v->_attachment_panel->isVisible());
        EXPECT_FALSE(v->_receive_button->isLocked());
    }
}

TEST_F(MailDetail, EachRewardTypeHasItsBoxIconAndRewardIcon) {
    struct Case {
        int type, id;
        const char* boxFrame;     // an atlas frame, or
        const char* boxFile;      // an icon file (the empty box for unknown types)
        float scale;
        const char* rewardFrame;  // null: a frame over boxFile, or none
        bool reward;
    };
    const Case cases[] = {
        {0, 0, "Menu_Endless_Page_weapon_icon_jb.png", nullptr, 1.f, "common_icon_gold.png", true},
        {1, 0, "Menu_Endless_Page_weapon_icon_bs.png", nullptr, 1.f, "common_icon_diamond.png", true},
        {2, 0, "Menu_Endless_Page_weapon_icon_nl.png", nullptr, 1.f, "common_icon_item_action.png", true},
        {5, 0, "Menu_Endless_Page_weapon_icon_xz1.png", nullptr, 1.f, "common_icon_endless.png", true},
        {6, 0, "Menu_Endless_Page_weapon_icon_xz2.png", nullptr, 1.f, "common_icon_farm.png", true},
        {3, 1001, nullptr, "Textures/Characters/Icons/role_1001_0.pvr.ccz", 0.5f, nullptr, true},
        {4, 10101, nullptr, "Textures/Weapons/Icons/weapon_101_0.pvr.ccz", 0.57f, nullptr, true},
        {7, 0, nullptr, MenuOptionMaillayer::kEmptyBox, 1.f, nullptr, false},
        {-1, 0, nullptr, MenuOptionMaillayer::kEmptyBox, 1.f, nullptr, false},
    };
    engine::SpriteFrameCache::getInstance()->setStrict(true);  // every frame named is in the package
    MenuOptionMaillayer* v = view();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        engine::Sprite* box = v->getSpriteForDate(c.type, c.id, 9);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->getParent(), v->_attachment_panel);
        engine::Sprite* icon = iconOf(box);
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->getPosition(), Vec2(78.f, 90.f));
        EXPECT_EQ(icon->getScale(), c.scale);
        if (c.boxFrame) {
            EXPECT_TRUE(icon->isFrameDisplayed(frame(c.boxFrame)));
        } else {
            EXPECT_EQ(icon->getTexture(), engine::TextureCache::getInstance()->getTextureForKey(c.boxFile));
        }

        engine::SpriteFrame* reward = v->getSpriteForIcon(c.type, c.id);
        EXPECT_EQ(reward != nullptr, c.reward);
        if (c.rewardFrame) {
            EXPECT_EQ(reward, frame(c.rewardFrame));
        } else if (reward) {
            EXPECT_EQ(reward->getTexture(), engine::TextureCache::getInstance()->getTextureForKey(c.boxFile));
        }
    }
    engine::SpriteFrameCache::getInstance()->setStrict(false);
}

TEST_F(MailDetail, ATitleOfTwoLinesMovesTheSeparatorAndTheTextDownByItsExtraHeight) {
    MenuOptionMaillayer* v = show("0:0:1", "Short");
    ASSERT_EQ(v->_title_label->getStringNumLines(), 1);
    const float oneLine = v->_title_label->getContentSize().height;
    EXPECT_EQ(v->_title_label->getPosition(), Vec2(315.f, 560.f));
    EXPECT_EQ(v->_separator_label->getPosition(), Vec2(315.f, 564.f - oneLine));
    EXPECT_EQ(v->_content_label->getPosition(), Vec2(315.f, 542.f - oneLine));
    EXPECT_EQ(v->_separator_label->getString(), std::string(34, '-'));

    show("0:0:1", "A rather long mail title that cannot fit on one line");
    ASSERT_EQ(v->_title_label->getStringNumLines(), 2);
    const float extra = v->_title_label->getContentSize().height - oneLine;
    ASSERT_GT(extra, 0.f);
    EXPECT_EQ(v->_separator_label->getPositionY(), 564.f - oneLine - extra);
    EXPECT_EQ(v->_content_label->getPositionY(), 542.f - oneLine - extra);
    EXPECT_LE(v->_title_label->getContentSize().width, 546.f);
}

TEST_F(MailDetail, AnUnclaimedMailsRewardIconsAreLetGoByTheNextMailAndByClosing) {
    setMails({mail(1, "Roles"), mail(2, "Gold")});
    mailbox = openFilled();
    ASSERT_NE(mailbox, nullptr);
    openRow(rows(mailbox)[0], readReply(1, "Roles", "Two of them", "3:1000:1;4:10101:1"));
    MenuOptionMaillayer* v = mailbox->_mail_view;
    ASSERT_TRUE(v->_reward_frames[0] && v->_reward_frames[1]);
    const engine::RefPtr<engine::SpriteFrame> role = v->_reward_frames[0];
    const engine::RefPtr<engine::SpriteFrame> weapon = v->_reward_frames[1];
    step(1);  // the release pool
    EXPECT_EQ(role->getReferenceCount(), 2u) << "the view's and the test's";
    EXPECT_EQ(weapon->getReferenceCount(), 2u);

    // Back and the second mail, without a claim.
    tapNode(v->_back_button);
    ASSERT_TRUE(fill(mailbox));
    EXPECT_EQ(role->getReferenceCount(), 2u) << "kept until the next mail";
    openRow(rows(mailbox)[1], readReply(2, "Roles again", "", "3:1000:2"));
    step(1);
    EXPECT_EQ(role->getReferenceCount(), 1u);
    EXPECT_EQ(weapon->getReferenceCount(), 1u);
    const engine::RefPtr<engine::SpriteFrame> second = v->_reward_frames[0];
    ASSERT_TRUE(second);
    EXPECT_EQ(v->_reward_counts[0], 2);

    // Closed without a claim: the view's hold goes with it.
    tapNode(mailbox->_mail_view->_back_button);
    tapNode(mailbox->_ok_button);
    step(framesFor(MenuOptionMail::kSlide) * 2);
    ASSERT_FALSE(onMenu(mailbox));
    mailbox = nullptr;
    EXPECT_EQ(second->getReferenceCount(), 1u);
}

}  // namespace
}  // namespace mail_test
