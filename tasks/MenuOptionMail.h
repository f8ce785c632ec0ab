#pragma once
// The mailbox popup over the menu: a full-screen black layer at 128 whose
// blocker swallows every touch, with a panel of two tabs, the list and an
// OK button. The message tab lists the profile's mails that are not
// received, one row per 0.05 s tick (each tick handles one mail, shown or
// skipped, so received mails leave no gap); the notice tab shows the first
// mailbox notice of the version check as a heading and a body. Tabs act on
// press; the selected tab is the locked one.
//
// A row's button asks the profile for the mail (read, "type=1"); a reply
// with code 1 opens the detail view over the panel (tabs locked, OK
// hidden), any other the reconnect prompt. Back marks the mail read and
// rebuilds the list from the top. Receive claims the attachments
// ("type=2"); the profile grants them and, on success, the mailbox shows
// the reward box of the filled reward slots (for one to three
// attachments), locks receive, refreshes the mail button's red point and
// uploads the profile. A row's delete button ("type=3") rebuilds the list
// on code 1; every other code brings the reconnect prompt.
//
// The replies' callbacks hold a weak handle: one that comes after the
// mailbox left only hides the loading overlay the profile left up for it.
//
// Opening slides the panel up (0.2 s), fades the layer to 128 and then
// builds the list, or goes to the notice tab when there is no mail at all.
// OK locks the three buttons, slides the panel down and fades out (0.2 s),
// then the mailbox removes itself. Every opening builds a new mailbox.
//
// Its frames come from the mail atlas the menu scene keeps loaded and the
// message box's; the attachment icons are the endless lobby's, whose atlas
// the mailbox loads while it lives. Main thread only.

#include <string>
#include <vector>

#include "engine/EventDispatcher.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"
#include "profile/ProfileRecords.h"

class ClickButton;
class MenuOptionMaillayer;
class ScrollHolder;

class MenuOptionMail : public engine::LayerColor {
public:
    static constexpr uint8_t kShade = 128;
    static constexpr float kSlide = 0.2f;
    static constexpr float kFillInterval = 0.05f;
    static constexpr float kRowSlide = 0.15f;
    static constexpr float kRowOffset = 640.f;
    static constexpr int kRowSpacing = 95;
    static constexpr float kListHalfWidth = 273.f, kListHalfHeight = 197.f;
    static constexpr float kViewHiddenX = 900.f;
    static constexpr const char* kIconAtlas = "UI/Menu_Endless_Page.plist";
    static constexpr const char* kIconAtlasTexture = "UI/Menu_Endless_Page.pvr.ccz";

    static MenuOptionMail* createPage();
    using engine::LayerColor::init;
    bool init() override;

    void popUp();
    void onMessageButton();
    void onNoticeButton();
    void lookMail(engine::Node* row);
    void deleteMail(engine::Node* row);
    void lookMailSuccess(std::string reply);
    void deleteMailSuccess(std::string reply);
    void onShowMailButton(MailDetailedData detail);
    void onShowMailListButton(engine::Node* view);
    void recivedMail(engine::Node* view);
    void recivedMailSuccess(MenuOptionMaillayer* view);
    void onOKButton();
    void setScrollHolder();
    void initMail(float dt);
    bool onTouchBeganBlock(engine::Touch* touch, engine::Event* event);
    void onExit() override;

    // The scroll extent a notice of these label heights forces on its list
    // (heading, body and 60 px of margins beyond the list's 394), or -1
    // when it fits.
    static int noticeScrollArea(float headingHeight, float bodyHeight);
    bool isFilling() const { return isScheduled(schedule_selector(MenuOptionMail::initMail)); }

    engine::RefPtr<engine::EventListenerTouchOneByOne> _touch_blocker;
    std::vector<ClickButton*> _buttons;
    int _fill_index = 0;
    int _fill_total = 0;
    int _current_mail_id = 0;
    engine::Sprite* _panel = nullptr;
    engine::Label* _title_label = nullptr;
    ClickButton* _notice_tab = nullptr;
    ClickButton* _message_tab = nullptr;
    ClickButton* _ok_button = nullptr;
    ScrollHolder* _list = nullptr;
    MenuOptionMaillayer* _mail_view = nullptr;

protected:
    MenuOptionMail() = default;
    ~MenuOptionMail() override = default;

    // Removes the current list and puts a new empty one in its place, its
    // content resting at (x, y).
    void replaceList(int restX, int restY);
    // The mail list anew, filled from the profile's first mail.
    void rebuildMailList();
    // One row of the list filler.
    void addRow(const MailData& mail);
    engine::Vec2 shownPosition() const;
    engine::Vec2 hiddenPosition() const;
};
