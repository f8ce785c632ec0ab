/*
 * Drives the mailbox through a running menu by tapping its buttons. SetUp empties the profile's
 * mails and notices and scripts the upload reply; a test then sets its own mails before open(),
 * which taps the bar's button and looks for the mailbox among the menu's children. The list has to
 * arrive and be filled before its rows are complete. open() also stores the menu that onMenu()
 * searches, so it must come first.
 */
#include "MailFixture.h"

#include "data/DataController.h"
#include "profile/UserInfo.h"
#include "ui/ClickButton.h"
#include "ui/LoadingMask.h"
#include "ui/ScrollHolder.h"
#include "ui/TheMessageBox.h"

namespace mail_test {

void MailFixture::SetUp() {
    MenuFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    setMails({});
    setNotices({});
    // Uploads after a claim are answered, so no reconnect prompt comes of
    // them.
    server.answer(kUploadPath, R"({"resultCode":1})");
}

void MailFixture::setMails(const std::vector<MailData>& mails) {
    UserInfo* profile = UserInfo::getInstance();
    profile->_mails.clear();
    profile->_mail_index.clear();
    for (const MailData& m : mails) profile->pushNewMail(m);
    // Runs after the last push, so the red points are counted from the final list.
    profile->updataMailRed();
}

void MailFixture::setNotices(const std::vector<SystemNotice>& notices) {
    UserInfo::getInstance()->_notices = notices;
}

MailData MailFixture::mail(int id, const std::string& title, bool received, bool read) {
    // The constructor takes read before received, the reverse of this function's parameters; both
    // are bool, so the compiler would not notice a swap.
    return MailData(id, title, read, received, menu_test::kNow);
}

MenuOptionMail* MailFixture::open() {
    menu = runMenu();
    if (!menu) return nullptr;
    // A page that counts the touches it hears, with the bar's button in
    // its mail look as the home page has it.
    menu->replacePage(pageFactory("home"));
    step(framesFor(0.2f) + 1);
    menu->resetBackCallToMail();
    tapNode(menu->_back_button);
    for (engine::Node* child : menu->getChildren())
        if (auto* mailbox = dynamic_cast<MenuOptionMail*>(child)) return mailbox;
    return nullptr;
}

bool MailFixture::fill(MenuOptionMail* mailbox, int ticks) {
    // The tick limit makes a filler that never ends give false instead of hanging the test.
    for (int i = 0; i < ticks && mailbox->isFilling(); ++i) tick();
    // The last row's slide.
    step(framesFor(MenuOptionMail::kRowSlide) + 1);
    return !mailbox->isFilling();
}

MenuOptionMail* MailFixture::openFilled() {
    MenuOptionMail* mailbox = open();
    if (!mailbox) return nullptr;
    arrive();
    EXPECT_TRUE(fill(mailbox));
    return mailbox;
}

std::vector<MenuOptionMailCell*> MailFixture::rows(const MenuOptionMail* mailbox) {
    std::vector<MenuOptionMailCell*> out;
    if (!mailbox->_list) return out;
    for (engine::Node* child : mailbox->_list->getContentNode()->getChildren())
        if (auto* row = dynamic_cast<MenuOptionMailCell*>(child)) out.push_back(row);
    return out;
}

std::string MailFixture::readReply(int id, const std::string& title, const std::string& content,
                                   const std::string& other) {
    // The texts are pasted in unescaped, so they must already be valid inside a JSON string.
    return R"({"resultCode":1,"resultMessage":"ok","data":{"id":)" + std::to_string(id) + R"(,"title":")" + title +
           R"(","content":")" + content + R"(","status":0,"other":")" + other + R"("}})";
}

void MailFixture::openRow(MenuOptionMailCell* row, const std::string& reply) {
    // Scripted before the tap, because the reply is given inside the send that the tap sets off.
    server.answer(kMailPath, reply, ScriptedTransport::Via::Success, ScriptedTransport::When::InSend, "type=1");
    tapNode(row->_row_button);
    // The loading overlay clears before the next touch gets through.
    step(framesFor(0.2f) + 1);
}

bool MailFixture::onMenu(const MenuOptionMail* mailbox) const {
    // Compares addresses without touching the mailbox, so it can still be asked once the mailbox
    // has gone.
    for (engine::Node* child : menu->getChildren())
        if (child == mailbox) return true;
    return false;
}

bool MailFixture::overlayUp() {
    LoadingMask* mask = LoadingMask::getInstance();
    return mask && mask->isBlockingTouches();
}

bool MailFixture::reconnectShown() { return promptShows(DataController::readStrFromId("10136")); }

}  // namespace mail_test
