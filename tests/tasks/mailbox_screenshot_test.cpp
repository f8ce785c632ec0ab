// The mailbox as the renderer draws it from the sample package over the
// menu: the mail list, the notice tab and the detail view with two
// attachments. The pictures are kept in the build folder's artefacts for a
// person to look at.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "MailFixture.h"
#include "engine/GLRenderer.h"
#include "support/Screen.h"
#include "ui/ClickButton.h"

namespace mail_test {
namespace {

class MailboxPicture : public MailFixture {
protected:
    void SetUp() override {
        MailFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        renderer = holdline_test::openScreen("mailbox");
        if (!renderer) GTEST_SKIP() << "no OpenGL ES context here";
    }
    void TearDown() override {
        MailFixture::TearDown();
        renderer.reset();
    }

    // Whether the node's centre is drawn in another colour than the
    // screen's bottom-left corner.
    bool drawn(const engine::Node* node) {
        holdline_test::Screen screen;
        EXPECT_TRUE(holdline_test::readScreen(*renderer, &screen));
        const engine::Vec2 at = onScreen(node);
        if (at.x < 0 || at.y < 0 || at.x >= float(screen.w) || at.y >= float(screen.h)) return false;
        const uint8_t* p = screen.pixel(int(at.x), int(at.y));
        const uint8_t* corner = screen.pixel(1, 1);
        return p[0] != corner[0] || p[1] != corner[1] || p[2] != corner[2];
    }
    void save(const char* file) { holdline_test::savePicture(holdline_test::artefactsDir(tmp.path()), file); }

    std::unique_ptr<engine::GLRenderer> renderer;
};

TEST_F(MailboxPicture, TheListTheNoticeAndTheDetailViewAreDrawn) {
    setMails({mail(1, "Welcome to the front"), mail(2, "Weekly supplies", false, true), mail(3, "Event results")});
    setNotices({SystemNotice("Maintenance", "The servers rest tonight from two to four. Thank you for holding the line.",
                             1)});
    MenuOptionMail* mailbox = openFilled();
    ASSERT_NE(mailbox, nullptr);
    const std::vector<MenuOptionMailCell*> listed = rows(mailbox);
    ASSERT_EQ(listed.size(), 3u);
    for (const MenuOptionMailCell* row : listed) {
        EXPECT_TRUE(drawn(row->_icon));
        EXPECT_TRUE(drawn(row->_delete_button));
    }
    EXPECT_TRUE(drawn(mailbox->_ok_button));
    save("mailbox_list.png");

    tapNode(mailbox->_notice_tab);
    step(1);
    EXPECT_TRUE(drawn(mailbox->_notice_tab));
    save("mailbox_notice.png");

    tapNode(mailbox->_message_tab);
    ASSERT_TRUE(fill(mailbox));
    openRow(rows(mailbox)[0], readReply(1, "Welcome to the front", "Two gifts to start with.", "0:0:500;2:0:10"));
    step(1);
    EXPECT_TRUE(drawn(mailbox->_mail_view->_back_button));
    EXPECT_TRUE(drawn(mailbox->_mail_view->_receive_button));
    EXPECT_TRUE(drawn(mailbox->_mail_view->_attachment_panel->getChildren()[0]));
    save("mailbox_detail.png");
}

}  // namespace
}  // namespace mail_test
