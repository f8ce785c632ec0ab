#pragma once
// One row of the shop's item-pack list: a sprite whose own frame is the
// row's background, showing one record of the item shop table: the pack's
// icon, name and description, the count of its first content, its price
// with the gold, gem or endless-coin icon, and a buy button.
//
// The shown price is the table price times 0.7 in single precision, cut
// toward zero, while the player's bonus days run (so 100 shows 70 and 1
// shows 0), the table price otherwise; it is taken once, when the row is
// filled, and is what a press pays.
//
// A press on the buy button:
//   gold           the profile takes the gold (or offers its exchange when
//                  it is short) and the contents are granted at once;
//   diamonds       short (also while the count is not known): the confirm
//                  that leads to the shop's diamonds; else the shop request,
//                  whose success grants the contents;
//   endless coins  short: a message, nothing sent; else the shop request;
//   other          nothing is bought.
// Every press then runs the after-purchase callback (the page rewrites its
// counts) and logs "buy". Granting adds every content to the profile,
// advances the daily tasks of bought items by each count and shows the
// reward box with the icon and the first content's count; a completed
// request runs the callback again. A reply that comes after the row left
// the stage grants nothing. A pack without contents shows no count and
// its buy button stays locked, so nothing is paid for nothing; so does the
// button of a pack whose table price is negative.
//
// A shine strip sweeps up the row first 2 s after init, then at random
// intervals (drawn from the shared random engine) that leave each sweep
// time to end. Frames come from the shop atlas, which the page loads
// before it makes rows. Main thread only.

#include <functional>
#include <string>
#include <vector>

#include "data/ItemShopInfo.h"
#include "engine/Label.h"
#include "engine/Ref.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"

class ClickButton;
class NumberView;

class MenuShopPageItem : public engine::Sprite {
public:
    static constexpr const char* kBackground = "shop_page_item_bg.png";
    static constexpr const char* kEmptyIcon = "empty_box.pvr.ccz";
    static constexpr const char* kTitleFont = "fonts/title.ttf";
    static constexpr const char* kTextFont = "fonts/text.ttf";
    static constexpr float kFirstSweep = 2.0f;
    // The sweep's schedule, a keyed closure: the scheduler does not hold the
    // row, so a row removed while the scheduler runs goes before its page
    // drops the atlas.
    static constexpr const char* kFlashKey = "flashOnce";
    static constexpr float kSweepLow = 24.f;
    static constexpr float kSweepHigh = 157.f;
    static constexpr int kTaskItemsBought = 10;
    static constexpr int kGold = 0;
    static constexpr int kDiamonds = 1;
    static constexpr int kEndlessCoins = 3;

    static void doNothing() {}
    // The icon file of a pack's image stem.
    static std::string iconPath(const std::string& image);
    // What a row shows and takes for a table price: times 0.7 in single
    // precision and cut toward zero while the bonus runs.
    static int shownPrice(int price, bool bonus);

    // Null when init fails.
    static MenuShopPageItem* createPage();

    bool init() override;
    void onExit() override;

    void setDataForItem(ItemShopInfo info);
    void onButtonClik();
    void onButtonClikOver();
    void flashOnce(float unused);

    // --- what the page sets and reads ------------------------------------------
    std::function<void()> _callback = &MenuShopPageItem::doNothing;
    int _price_type = kGold;
    int _price = 0;  // shown and paid
    int _item_shop_id = -1;
    std::vector<ItemShopContent> _contents;
    engine::Size _size;

    // --- the row's nodes (children, owned by the scene graph) ------------------
    engine::Node* _container = nullptr;
    std::vector<engine::RefPtr<engine::SpriteFrame>> _digit_frames;
    engine::Sprite* _icon = nullptr;
    engine::Sprite* _count_plate = nullptr;
    engine::Label* _count_label = nullptr;
    engine::Label* _count_shadow = nullptr;
    engine::Label* _name_label = nullptr;
    engine::Label* _description_label = nullptr;
    ClickButton* _buy_button = nullptr;
    engine::Sprite* _currency_icon = nullptr;
    NumberView* _price_view = nullptr;
    engine::Sprite* _shine = nullptr;

protected:
    MenuShopPageItem() = default;
    ~MenuShopPageItem() override = default;

private:
    bool buildLayout();
    // Adds the contents to the profile and shows the reward box.
    void grantContents();
    void forgetChildren();
};
