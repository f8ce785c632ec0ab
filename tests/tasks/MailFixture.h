#pragma once
// The mailbox over a running menu on the built sample package, in stepped
// time: the menu fixture's logged-in profile with the mails and notices a
// test gives, the endless lobby's atlas as the mailbox loads it, and a
// scripted game server. open() presses the bar's mail button (in its mail
// look, as the home page sets it) at its place on the screen and returns
// the mailbox that came; arrive() lets the opening end.

#include <string>
#include <vector>

#include "profile/ProfileRecords.h"
#include "support/MenuFixture.h"
#include "support/ScriptedTransport.h"
#include "tasks/MenuOptionMail.h"
#include "tasks/MenuOptionMailCell.h"
#include "tasks/MenuOptionMaillayer.h"

namespace mail_test {

using holdline_test::ScriptedTransport;

inline constexpr const char* kMailPath = "/getEmail.json";
inline constexpr const char* kUploadPath = "/updateCData.json";

class MailFixture : public menu_test::MenuFixture {
protected:
    void SetUp() override;

    // The profile's mails and notices, red points recounted.
    static void setMails(const std::vector<MailData>& mails);
    static void setNotices(const std::vector<SystemNotice>& notices);
    // Unread, not received, sent at kNow.
    static MailData mail(int id, const std::string& title, bool received = false, bool read = false);

    // The menu running and its mail button pressed; the new mailbox (null
    // when none came).
    MenuOptionMail* open();
    // The panel's slide and the fade have ended and the list is made.
    void arrive() { step(framesFor(MenuOptionMail::kSlide) + 1); }
    // One tick of the list filler.
    void tick() { step(1, MenuOptionMail::kFillInterval); }
    // Ticks until the filler is done; false when it never is.
    bool fill(MenuOptionMail* mailbox, int ticks = 50);
    // Open, arrive and fill.
    MenuOptionMail* openFilled();

    // The rows of the list in slot order (top first).
    static std::vector<MenuOptionMailCell*> rows(const MenuOptionMail* mailbox);
    // A read reply of code 1 for a mail.
    static std::string readReply(int id, const std::string& title, const std::string& content,
                                 const std::string& other);
    // The detail view open on a row's mail, its read answered inside the
    // send with the reply given, the loading overlay cleared.
    void openRow(MenuOptionMailCell* row, const std::string& reply);

    // Whether the mailbox is still a child of the menu.
    bool onMenu(const MenuOptionMail* mailbox) const;
    static bool overlayUp();
    // The message box shows the reconnect prompt.
    static bool reconnectShown();

    ScriptedTransport server;
    MenuScene* menu = nullptr;
};

}  // namespace mail_test
