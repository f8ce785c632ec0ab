#pragma once
// The mailbox's detail view of one opened mail: the title, a line of
// hyphens under it, the text, the attachment panel with one box per
// well-formed attachment, and the back and receive buttons. Its children
// stand in the mailbox panel's coordinates; the mailbox shows it at x 0 and
// keeps it at x 900, beside the panel, otherwise.
//
// Attachments are "type:id:count" items separated by ';' (empty pieces
// dropped at both levels, fields after the third ignored, items with fewer
// skipped). The boxes are placed by the number n of all items: one centred,
// two or three in a row, more all at the panel's origin. For each of the
// first three well-formed items the view keeps the reward box's icon frame
// (one reference each) and count, in list order; an item whose type has no
// reward icon leaves its slot empty. Each kept frame is let go exactly
// once: by takeRewards (the claim hands them to the reward box), by the
// next setData, or when the view leaves the stage. With no well-formed item
// the panel is hidden and the receive button locked.
//
// Reward types: 0 gold, 1 diamonds, 2 stamina, 3 a role, 4 a weapon,
// 5 endless coins, 6 farm coins. The icons of 0 to 2, 5 and 6 are frames
// of the endless lobby's atlas and the reward box's the menu's common
// "common_icon_" frames, all expected in the sprite-frame cache; roles and
// weapons show their icon files (a missing file shows the cache's
// placeholder). Other types keep the empty box and have no reward icon.
// Main thread only.

#include <string>
#include <vector>

#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "profile/ProfileRecords.h"

class ClickButton;

class MenuOptionMaillayer : public engine::Node {
public:
    static constexpr int kRewardSlots = 3;
    static constexpr const char* kSeparator = "----------------------------------";
    static constexpr const char* kEmptyBox = "empty_box.pvr.ccz";

    // Null when the view or one of its buttons cannot be made.
    static MenuOptionMaillayer* createPage();
    using engine::Node::init;
    bool init() override;

    // Shows the mail and fills the reward slots anew.
    void setData(MailDetailedData detail);
    // One attachment box on the attachment panel; null when its frame
    // cannot be had.
    engine::Sprite* getSpriteForDate(int type, int id, int count);
    // The reward box's icon of a reward type (autoreleased), or null.
    engine::SpriteFrame* getSpriteForIcon(int type, int id);

    // A reward slot the last setData filled, with the view's hold on its
    // frame.
    struct Reward {
        engine::RefPtr<engine::SpriteFrame> frame;
        int count;
    };
    // The filled slots, in list order, handed over with their holds: the
    // slots are empty afterwards.
    std::vector<Reward> takeRewards();
    // The number of all ';' items of the shown mail, well-formed or not.
    int attachmentCount() const;

    void onExit() override;

    int _mail_id = 0;
    std::string _attachments;
    engine::Label* _title_label = nullptr;
    engine::Label* _separator_label = nullptr;
    engine::Label* _content_label = nullptr;
    engine::Sprite* _attachment_panel = nullptr;
    ClickButton* _back_button = nullptr;
    ClickButton* _receive_button = nullptr;
    engine::RefPtr<engine::SpriteFrame> _reward_frames[kRewardSlots];
    int _reward_counts[kRewardSlots] = {0, 0, 0};

protected:
    MenuOptionMaillayer() = default;
    ~MenuOptionMaillayer() override = default;

    void releaseRewards();
    // Where box k of n stands on the attachment panel.
    static engine::Vec2 boxPosition(int n, int k);
};
