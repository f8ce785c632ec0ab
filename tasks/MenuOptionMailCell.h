#pragma once
// One row of the mailbox's list: an envelope (closed until the mail was
// opened once), the title, the send date in local time, the whole row as a
// button and a delete button. The mailbox sets both buttons' callbacks and
// registers them with its list; the row only shows a mail.
//
// The row's own origin is its list slot; it is 546 x 88 wide from there.
// Its frames come from the mail atlas that the menu scene keeps loaded.
// Main thread only.

#include <cstdint>
#include <string>

#include "engine/Label.h"
#include "engine/Sprite.h"
#include "profile/ProfileRecords.h"

class ClickButton;

class MenuOptionMailCell : public engine::Sprite {
public:
    static constexpr const char* kFont = "fonts/text.ttf";
    static constexpr float kFontSize = 25.f;
    static constexpr const char* kClosedIcon = "Menu_Option_Page_mail_icon_0.png";
    static constexpr const char* kOpenedIcon = "Menu_Option_Page_mail_icon_1.png";

    // Null when the row or one of its buttons cannot be made.
    static MenuOptionMailCell* createPage();
    using engine::Sprite::init;
    bool init() override;

    // Shows the mail: its envelope, title and date, and keeps its id.
    void setDate(MailData mail);
    // "YYYY-MM-DD hh:mm" of a time in seconds since 1970, in local time;
    // empty when the calendar cannot hold it.
    static std::string dateText(int64_t seconds);

    void onExit() override;

    int _mail_id = 0;
    ClickButton* _row_button = nullptr;
    engine::Sprite* _icon = nullptr;
    engine::Label* _title_label = nullptr;
    engine::Label* _date_label = nullptr;
    ClickButton* _delete_button = nullptr;

protected:
    MenuOptionMailCell() = default;
    ~MenuOptionMailCell() override = default;
};
