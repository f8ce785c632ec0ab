/*
 * Builds and drives a weapon shop page that pairs a carousel of weapon families with a detail
 * panel. init makes the nodes once, then setListDataForShop sorts the families and fills the
 * carousel. The carousel's switched callback enters showWeaponById, which picks the owned, locked
 * or empty view of the panel. The owned view stores the shown id, family, level and currency, and
 * the buttons charge from that state and from the number in the price view. A paid step goes
 * through uplevelaction, whose effect ends in updataOver, which redraws the panel and frees the
 * carousel again. Pressing a button blocks the carousel, so the ways out of a press have to reach
 * resetMotion.
 */
#include "barracks/MenuWeaponPage.h"

#include <cstdint>
#include <cstdio>
#include <map>
#include <new>
#include <utility>

#include "app/SoundFunctions.h"
#include "data/DataController.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Animate.h"
#include "engine/Animation.h"
#include "engine/DrawNode.h"
#include "engine/Label.h"
#include "engine/NodeHandle.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "profile/UserInfo.h"
#include "ui/ClickButton.h"
#include "ui/FloatView.h"
#include "ui/GuideUI.h"
#include "ui/NumberView.h"
#include "ui/SwitchHolderX.h"
#include "ui/SwitchSlot.h"
#include "ui/TheMessageBox.h"
#include "ui/UiPicture.h"
#include "ui/NodePlacement.h"

using engine::Color3B;
using engine::Color4F;
using engine::Vec2;

using ui::placed;

namespace {

const char* const kFont = "fonts/text.ttf";
constexpr float kFontSize = 24.f;
const Vec2 kCentre(0.5f, 0.5f);

const Color3B kWhite(255, 255, 255);
const Color3B kBlack(0, 0, 0);
const Color3B kRed(255, 0, 0);
const Color3B kCutGold(207, 170, 3);
const Color4F kRadarFill(0.f, 0.902f, 0.961f, 1.f);
// Same hue as the fill but at 0.4 alpha, because the top row's polygon is drawn over the current
// row's and must let it show through.
const Color4F kRadarTop(0.f, 0.902f, 0.961f, 0.4f);
// Zero alpha, so the stat polygons get no visible outline.
const Color4F kRadarBorder(0.f, 0.902f, 0.961f, 0.f);

// Radar axes.
const Vec2 kDamageAxis(-58.f, 100.f);
// The six axes end on the corners of the hexagon that init draws, so a stat at its limit touches
// the outline. Change them together with that hexagon.
const Vec2 kRateAxis(-58.f, -100.f);
const Vec2 kPelletAxis(115.f, 0.f);
const Vec2 kRangeAxis(58.f, 100.f);
const Vec2 kBlastAxis(58.f, -100.f);
const Vec2 kPierceAxis(-115.f, 0.f);

constexpr float kValueX = 257.f;
constexpr float kGainX = 262.f;
// Row k sits at kRowTop - kRowStep * k in both value columns, so row 3 is at 364 - 102 = 262.
constexpr float kRowTop = 364.f;
constexpr float kRowStep = 34.f;
constexpr float kStarX = 391.f;
constexpr float kStarStep = 32.f;
// Shared by a live button and its twin, so both keep the same place on the panel.
const Vec2 kUpgradeAt(511.f, 57.f);
const Vec2 kPurchaseAt(115.f, 57.f);
const Vec2 kSlotCentre(309.f, 83.f);
const Vec2 kBadgeAt(96.f, 10.f);
constexpr float kBadgeScale = 1.1363636f;
const Vec2 kBoxAt(96.f, 60.f);
const Vec2 kRankAt(172.f, 100.f);
const Vec2 kSaleAt(172.f, 20.f);

const char* const kUpFrames[3] = {"shop_page_weapon_bt_up_0.png", "shop_page_weapon_bt_up_1.png",
                                  "shop_page_weapon_bt_upgrade_2.png"};
const char* const kBuyFrames[3] = {"shop_page_common_bt_purchase_0.png", "shop_page_common_bt_purchase_1.png",
                                   "shop_page_common_bt_purchase_2.png"};
const char* const kEvolveFrames[3] = {"shop_page_evolution_0.png", "shop_page_evolution_1.png",
                                      "shop_page_evolution_2.png"};

// Box and rank badge by specialrank 0 to 4.
const char* const kBoxFrames[5] = {"Menu_Weapon_wqbg_c.png", "Menu_Weapon_wqbg_b.png", "Menu_Weapon_wqbg_a.png",
                                   "Menu_Weapon_wqbg_s.png", "Menu_Weapon_wqbg_s.png"};
const char* const kRankFrames[5] = {"Menu_Weapon_qzlv_c.png", "Menu_Weapon_qzlv_b.png", "Menu_Weapon_qzlv_a.png",
                                    "Menu_Weapon_qzlv_s.png", "Menu_Weapon_qzlv_ss.png"};

// First texts of the left column, which the views replace later. They may use just the characters
// that leftGlyphs maps.
const char* const kLeftFirst[MenuWeaponPage::kLeftRows] = {"1/30", "99", "99", "99", "99", "?", "N", "Y"};
// Row 0 keeps its "+1" for good: later code shows or hides that view but does not rewrite it,
// while the other rows get computed gains.
const char* const kRightFirst[MenuWeaponPage::kRightRows] = {"+1", "+15", "+11", "+99", "+99", "+11", "+11"};

engine::SpriteFrame* frameNamed(const std::string& name) {
    return engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
}

// A character map whose missing frames are left out, so the view skips
// those characters.
void addGlyph(std::map<char, engine::SpriteFrame*>& glyphs, char c, const std::string& frame) {
    if (engine::SpriteFrame* found = frameNamed(frame)) glyphs[c] = found;
}

// Beyond digits and the slash, the set covers the panel's words: "?" for values of a locked or
// empty slot, the letters of "max", and Y and N as flags. A new text in the left column needs its
// characters added here.
std::map<char, engine::SpriteFrame*> leftGlyphs() {
    std::map<char, engine::SpriteFrame*> glyphs;
    // Appending a char adds the character itself, so '7' gives "Menu_Weapon_l_7.png"; an int would
    // not do so.
    for (char c = '0'; c <= '9'; ++c) addGlyph(glyphs, c, std::string("Menu_Weapon_l_") + c + ".png");
    addGlyph(glyphs, '/', "Menu_Weapon_l.png");
    addGlyph(glyphs, '?', "Menu_Weapon_l_w.png");
    addGlyph(glyphs, 'm', "Menu_Weapon_l_m.png");
    addGlyph(glyphs, 'a', "Menu_Weapon_l_a.png");
    addGlyph(glyphs, 'x', "Menu_Weapon_l_x.png");
    addGlyph(glyphs, 'Y', "Menu_Weapon_quan.png");
    addGlyph(glyphs, 'N', "Menu_Weapon_cha.png");
    return glyphs;
}

// There is no minus sign, which suffices because gains that are not positive are hidden instead of
// written.
std::map<char, engine::SpriteFrame*> rightGlyphs() {
    std::map<char, engine::SpriteFrame*> glyphs;
    for (char c = '0'; c <= '9'; ++c) addGlyph(glyphs, c, std::string("Menu_Weapon_r_") + c + ".png");
    addGlyph(glyphs, '+', "Menu_Weapon_r_jia.png");
    return glyphs;
}

// Order matters: entry i is the picture of digit i, and the dot follows at index 10.
std::vector<std::string> digitFrames() {
    std::vector<std::string> names;
    for (int i = 0; i <= 9; ++i) names.push_back("mian_common_ui_number_" + std::to_string(i) + ".png");
    names.push_back("mian_common_ui_number_..png");
    return names;
}

engine::Sprite* spriteOf(const std::string& frame) { return engine::Sprite::createWithSpriteFrameName(frame); }

ClickButton* buttonOf(const char* const frames[3]) { return ClickButton::create(frames[0], frames[1], frames[2]); }

void setButtonFrames(ClickButton* button, const char* normal, const char* pressed, const char* locked) {
    button->setFrameNormal(normal);
    button->setFramePressed(pressed);
    button->setFrameLocked(locked);
}

// Asked before getInfoById wherever an id comes from the profile or from a next id, so that ids
// absent from the table are turned away first.
bool tableHolds(int weaponId) { return WeaponInfo::searchMap.count(weaponId) != 0; }

bool levelUnlocked(int levelId) { return UserInfo::getInstance()->getLevelDataById(levelId).unlocked; }

// Scales the normal price, not cutprice. With VIP days left, a price of 999 becomes 699.3, which
// is shown and charged as 699.
float priceFactor() { return UserInfo::getInstance()->_vip_days > 0 ? 0.7f : 1.f; }

// An exchange pass, highest key first: every later entry whose key beats
// the one now at i takes its place.
template <class Key>
void exchangePass(std::vector<WeaponLinker>& list, Key key) {
    // With keys 1, 3, 2 the first round swaps to 3, 1, 2 and the second to 3, 2, 1. After round i
    // the highest remaining key stands at i.
    for (size_t i = 0; i < list.size(); ++i)
        for (size_t j = i + 1; j < list.size(); ++j)
            if (key(list[j]) > key(list[i])) std::swap(list[i], list[j]);
}

}  // namespace

MenuWeaponPage* MenuWeaponPage::createPage() {
    auto* page = new (std::nothrow) MenuWeaponPage;
    return engine::finishCreate(page, page && page->init());
}

// Balances the retain calls in init. If init failed early the vectors are empty and nothing is
// released.
MenuWeaponPage::~MenuWeaponPage() {
    for (engine::SpriteFrame* frame : _upgrade_frames) frame->release();
    for (engine::SpriteFrame* frame : _evolve_frames) frame->release();
}

// Returns false as soon as a node the page depends on is missing, so later methods use these
// members without null checks.
bool MenuWeaponPage::init() {
    if (!Node::init()) return false;
    const std::map<char, engine::SpriteFrame*> left = leftGlyphs();
    const std::map<char, engine::SpriteFrame*> right = rightGlyphs();
    const std::vector<std::string> digits = digitFrames();
    // Full-scale values by weapon type, in the order wAtk, wRate, wNumber and then the type's
    // fourth stat. Type 0 has no fourth axis and so three entries; drawRadar must not read index 3
    // for it.
    _radar_max[0] = {800.f, 1200.f, 5.f};
    _radar_max[1] = {700.f, 450.f, 15.f, 440.f};
    _radar_max[2] = {4800.f, 180.f, 1.f, 1.f};
    _radar_max[3] = {6600.f, 240.f, 6.f, 300.f};

    _background = spriteOf("Menu_Weapon_bg.png");
    if (!_background) return false;
    addChild(_background);
    _bg_size = _background->getContentSize();
    const float w = _bg_size.width, h = _bg_size.height;

    _name_label = placed(engine::Label::createWithTTF("NAMENAME", kFont, kFontSize), _background, Vec2(w / 2, h - 24));
    // An empty node at the origin of the background, so panel positions are background
    // coordinates.
    _panel = placed(engine::Node::create(), _background, Vec2(0.f, 0.f));
    if (!_name_label || !_panel) return false;

    for (int k = 0; k < kLeftRows; ++k) {
        FloatView* view = FloatView::create(left);
        if (!view) return false;
        // The left column passes 0 and the right column 1; the two columns meet around x 257 to
        // 262.
        view->setViewType(0.f);
        view->setString(kLeftFirst[k]);
        _left_values.push_back(placed(view, _panel, Vec2(kValueX, kRowTop - kRowStep * static_cast<float>(k))));
    }
    for (int k = 0; k < kRightRows; ++k) {
        FloatView* view = FloatView::create(right);
        if (!view) return false;
        view->setViewType(1.f);
        view->setString(kRightFirst[k]);
        _right_values.push_back(placed(view, _panel, Vec2(kGainX, kRowTop - kRowStep * static_cast<float>(k))));
    }
    for (int k = 0; k < kStars; ++k) {
        engine::Sprite* star =
            placed(spriteOf("shop_page_weapon_star.png"), _panel, Vec2(kStarX + kStarStep * static_cast<float>(k), kRowTop));
        if (!star) return false;
        // Stars start hidden; setShowWeaponData decides how many appear from the ranks.
        star->setVisible(false);
        _stars.push_back(star);
    }
    _price_icon = placed(spriteOf("shop_page_common_gold.png"), _panel, Vec2(w / 2, 110.f));
    _price_view = placed(NumberView::create(digits), _panel, Vec2(w / 2, 70.f));
    _price_caption = placed(spriteOf("Menu_Weapon_sjfy.png"), _panel, Vec2(w / 2, 40.f));
    _max_badge = placed(spriteOf("shop_page_weapon_max.png"), _panel, Vec2(w / 2 - 1, 76.f));
    _upgrade_button = placed(buttonOf(kUpFrames), _panel, kUpgradeAt);
    _purchase_button = placed(buttonOf(kBuyFrames), _panel, kPurchaseAt);
    _upgrade_twin = placed(buttonOf(kUpFrames), _panel, kUpgradeAt);
    _purchase_twin = placed(buttonOf(kBuyFrames), _panel, kPurchaseAt);
    _list_price_view = placed(NumberView::create(digits), _panel, Vec2(w / 2, 100.f));
    _countdown_label = placed(engine::Label::createWithTTF("59:59:59", kFont, kFontSize), _panel, Vec2(w / 2, 40.f));
    if (!_price_icon || !_price_view || !_price_caption || !_max_badge || !_upgrade_button || !_purchase_button ||
        !_upgrade_twin || !_purchase_twin || !_list_price_view || !_countdown_label)
        return false;
    _price_icon->setAnchorPoint(kCentre);
    _price_view->setNumber(99999999);
    _max_badge->setVisible(false);
    _upgrade_button->setReleasedCallBack([this] { onButtonLEFT(); });
    _purchase_button->setReleasedCallBack([this] { onButtonRIGHT(); });
    // The twins stay locked and hidden as far as the page is concerned: setWeaponType changes the
    // live buttons and leaves these alone. They serve as the nodes registered with GuideUI at the
    // end of init.
    for (ClickButton* twin : {_upgrade_twin, _purchase_twin}) {
        twin->lockButton();
        twin->setVisible(false);
    }
    _list_price_view->setNumber(123);
    _list_price_view->setScale(0.8f);

    _radar = engine::DrawNode::create();
    if (!_radar) return false;
    _radar->setLineWidth(2.f);
    _radar->setAnchorPoint(kCentre);
    // Works out to y = 364 - 136 - 4 = 224, just under row 4 of the value columns.
    _radar->setPosition(455.f, kRowTop - kRowStep * 4 - 4.f);
    _background->addChild(_radar);
    const Vec2 hexagon[6] = {{-58.f, 100.f}, {-115.f, 0.f}, {-58.f, -100.f}, {58.f, -100.f}, {115.f, 0.f}, {58.f, 100.f}};
    _radar->drawPolygon(hexagon, 6, kRadarFill, 1.f, kRadarFill);

    _carousel_frame = placed(spriteOf("Menu_Weapon_qzxz_bg.png"), this, Vec2(0.f, 285.f));
    if (!_carousel_frame) return false;
    placed(spriteOf("Menu_Weapon_qzxz_0.png"), _carousel_frame, kSlotCentre);
    // The high z order keeps the upgrade effect above the carousel and the light, which share its
    // position.
    _effect = placed(engine::Sprite::create(), _carousel_frame, kSlotCentre, 99);
    _carousel = placed(SwitchHolderX::create(302.f, 68.f, 170), _carousel_frame, kSlotCentre);
    engine::Sprite* light = placed(spriteOf("Menu_Weapon_qzxz_1.png"), _carousel_frame, kSlotCentre);
    if (!_effect || !_carousel || !light) return false;
    _effect->setScale(0.88f);
    std::vector<engine::SpriteFrame*> lightFrames;
    for (int i = 1; i <= 4; ++i)
        if (engine::SpriteFrame* frame = frameNamed("Menu_Weapon_qzxz_" + std::to_string(i) + ".png"))
            lightFrames.push_back(frame);
    // An animation is built just when at least one frame was found; otherwise the light stays a
    // still picture.
    if (!lightFrames.empty())
        light->runAction(engine::RepeatForever::create(
            engine::Animate::create(engine::Animation::createWithSpriteFrames(lightFrames, 0.1f))));

    _carousel->setSwitchedCallBack([this](SwitchSlot* slot) { showWeaponById(slot); });
    _carousel->_side_scale = 0.7f;
    _carousel->_center_scale = 0.88f;
    _carousel->_neighbour_factor = 0.7954545f;
    _carousel->_touch_margin_bottom = 340.f;
    // A press stops the carousel so the shown weapon cannot change under the finger. Cancel undoes
    // it here; a release is undone by the handler it starts, at once on refusal or in updataOver
    // after a step.
    for (ClickButton* button : {_upgrade_button, _purchase_button}) {
        button->setPressedCallBack([this] { _carousel->blockMotion(); });
        button->setCanceledCallBack([this] { _carousel->resetMotion(); });
    }

    char name[32];
    for (int i = 1; i <= kEffectFrames; ++i) {
        std::snprintf(name, sizeof name, "shop_qzup_%02d.png", i);
        // Retained because the page keeps raw pointers to these frames for as long as it lives,
        // whatever the frame cache drops meanwhile. Missing numbers are skipped, which shortens
        // the animation.
        if (engine::SpriteFrame* frame = frameNamed(name)) {
            frame->retain();
            _upgrade_frames.push_back(frame);
        }
        std::snprintf(name, sizeof name, "shop_qzjj_%02d.png", i);
        if (engine::SpriteFrame* frame = frameNamed(name)) {
            frame->retain();
            _evolve_frames.push_back(frame);
        }
    }

    GuideUI::pushButtonByKey("to_buy1", _purchase_twin);
    GuideUI::pushButtonByKey("to_buy2", _purchase_twin);
    GuideUI::pushButtonByKey("to_buy3", _purchase_twin);
    GuideUI::pushButtonByKey("to_upgrade1", _upgrade_twin);
    return true;
}

// --- helpers -------------------------------------------------------------------

bool MenuWeaponPage::ownedRow(int family, WeaponInfo& row) {
    // Turns a family into the row the player holds in it. False means no id, an id outside the
    // table, or a row of another family; in that last case row has already been overwritten, so
    // callers must not use it after false.
    const int weaponId = UserInfo::getInstance()->getWeaponIdByName(family);
    if (weaponId <= 0 || !tableHolds(weaponId)) return false;
    row = WeaponInfo::getInfoById(weaponId);
    return row.name == family;
}

bool MenuWeaponPage::cutRuns(int family) {
    // The comparison is strict: a cut that ends at second 1000 is over when the clock reads 1000.
    return UserInfo::getInstance()->getWvisibleWeaponsDataByName(family).priceCutEnd > DataController::GetCurrentS();
}

void MenuWeaponPage::clearSlot(SwitchSlot* slot) {
    if (slot) slot->removeAllChildrenWithCleanup(true);
}

// --- listing -------------------------------------------------------------------

void MenuWeaponPage::setListDataForShop(std::vector<WeaponLinker> families) {
    // Takes the families of one weapon type and rebuilds the carousel in the order sale, equipped,
    // bought, unbought, locked. The argument is a copy, so sorting it here does not disturb the
    // caller's list.
    UserInfo* profile = UserInfo::getInstance();
    std::vector<WeaponInfo> owned;
    for (int weaponId : profile->getVisibleWeapons())
        if (tableHolds(weaponId)) owned.push_back(WeaponInfo::getInfoById(weaponId));
    // Returns a pointer into owned, which stays valid because owned is not changed after this
    // point.
    const auto ownedOf = [&owned](int family) -> const WeaponInfo* {
        for (const WeaponInfo& row : owned)
            if (row.name == family) return &row;
        return nullptr;
    };

    // The equipped group: the first equipped family of this type. Empty
    // slots and families not owned are no candidates.
    std::vector<WeaponLinker> equipped;
    for (int family : profile->getWeaponIds()) {
        if (family < 1) continue;
        WeaponInfo row;
        if (!ownedRow(family, row)) continue;
        bool listed = false;
        for (const WeaponLinker& entry : families) listed = listed || entry.name == row.name;
        if (listed) {
            equipped.emplace_back(row.id, row.name);
            break;
        }
    }

    // Rank first and specialrank second: the later pass has the last word, so specialrank is the
    // main key.
    exchangePass(families, [](const WeaponLinker& e) { return WeaponInfo::getInfoById(e.id).rank; });
    exchangePass(families, [](const WeaponLinker& e) { return WeaponInfo::getInfoById(e.id).specialrank; });

    std::vector<WeaponLinker> sale, bought, unbought, locked;
    for (const WeaponLinker& entry : families) {
        // The equipped family already has its place in equipped; without this skip it would be
        // listed twice.
        if (!equipped.empty() && entry.name == equipped.front().name) continue;
        const WeaponInfo* mine = ownedOf(entry.name);
        if (!mine) {
            locked.push_back(entry);
            continue;
        }
        // Links to the row the player holds, not the one passed in, so the later image and level
        // lookups see the current stage.
        const WeaponLinker link(mine->id, mine->name);
        // The tests run in order of priority, so a weapon with a level counts as bought even
        // during a price cut. An owned weapon at level 0 with no cut, whose viewlevel is still
        // closed, goes into none of the groups.
        if (mine->level > 0)
            bought.push_back(link);
        else if (cutRuns(entry.name))
            sale.push_back(link);
        else if (levelUnlocked(WeaponInfo::getInfoById(entry.id).viewlevel))
            unbought.push_back(link);
    }
    std::vector<WeaponLinker> joined = equipped;
    // Every insert goes to the front, so the sale items end up reversed: sale A, B with equipped E
    // gives B, A, E.
    for (const WeaponLinker& entry : sale) joined.insert(joined.begin(), entry);
    joined.insert(joined.end(), bought.begin(), bought.end());
    joined.insert(joined.end(), unbought.begin(), unbought.end());
    joined.insert(joined.end(), locked.begin(), locked.end());

    if (profile->_guide_data[kGuideKey] == kGuideStep) {
        for (size_t i = 0; i < joined.size(); ++i) {
            if (joined[i].id != kGuideWeapon) continue;
            // A swap, not a shift: with guide weapon G, the list A, B, G becomes G, B, A.
            joined[i] = joined.front();
            joined.front() = WeaponLinker(kGuideWeapon, kGuideFamily);
            break;
        }
    }

    profile->writeCheckWeapon();
    _carousel->clearSlots();
    // Drops the pointer along with the old slots, so nothing draws into a slot of the previous
    // list. The next switched callback sets it again.
    _current_slot = nullptr;
    _family_list.clear();
    for (const WeaponLinker& entry : joined) {
        const WeaponInfo row = WeaponInfo::getInfoById(entry.id);
        const WeaponInfo* mine = ownedOf(entry.name);
        const std::string image = mine ? mine->image : row.image;
        // Recorded before the test below, so a family without a slot is still in _family_list.
        // showWeaponById searches this list to describe families that are not owned.
        _family_list.push_back(entry);
        // A weapon with a level keeps its slot regardless of viewlevel; one without needs that
        // level unlocked.
        if (row.level <= 0 && !levelUnlocked(row.viewlevel)) continue;
        SwitchSlot* slot = SwitchSlot::create(entry.name, iconPath(image), [this](engine::Node* s) { setWeaponData(s); });
        if (slot) _carousel->addSlot(slot);
    }
    for (int i = 0; i < kFillerSlots; ++i)
        if (SwitchSlot* filler = SwitchSlot::createEmpty()) _carousel->addSlot(filler);
    _carousel->addFinish();
}

// Dresses a slot with box, rank and status badge. The slots get it as their callback, and
// updataOver calls it again after a first purchase. The cast also turns a null node into an early
// return.
void MenuWeaponPage::setWeaponData(engine::Node* node) {
    auto* slot = dynamic_cast<SwitchSlot*>(node);
    if (!slot || slot->isFiller()) return;
    const int family = slot->getId();
    WeaponInfo row;
    if (ownedRow(family, row)) {
        // At most one badge: one picture for weapons with a level, another for level 0 weapons not
        // yet viewed. A level 0 weapon that was viewed gets none.
        const char* badge = nullptr;
        if (row.level > 0)
            badge = "Menu_Weapon_qzxz_ygm.png";
        else if (!UserInfo::getInstance()->_checked_weapons[family])
            badge = "Menu_Weapon_qzxz_xwq.png";
        if (badge)
            if (engine::Sprite* mark = placed(spriteOf(badge), slot, kBadgeAt)) {
                mark->setAnchorPoint(kCentre);
                mark->setScale(kBadgeScale);
            }
        addWeaponBox_score(row, slot);
        return;
    }
    std::vector<WeaponInfo> rows;
    WeaponInfo::getAllId(rows);
    // Not owned, so the first table row of the family supplies the ranks.
    for (const WeaponInfo& first : rows)
        if (first.name == family) {
            addWeaponBox_score(first, slot);
            return;
        }
}

void MenuWeaponPage::addWeaponBox_score(WeaponInfo row, SwitchSlot* slot) {
    // The range check guards the two five-entry frame tables. Ranks 3 and 4 share a box picture
    // but differ in badge.
    if (!slot || row.specialrank < 0 || row.specialrank > 4) return;
    const size_t rank = static_cast<size_t>(row.specialrank);
    if (engine::Sprite* box = placed(spriteOf(kBoxFrames[rank]), slot, kBoxAt, -1)) box->setAnchorPoint(kCentre);
    if (engine::Sprite* badge = placed(spriteOf(kRankFrames[rank]), slot, kRankAt, 1)) badge->setAnchorPoint(kCentre);
    if (cutRuns(row.name))
        if (engine::Sprite* ribbon = placed(spriteOf("Menu_Weapon_qz_sala.png"), slot, kSaleAt, 1))
            ribbon->setAnchorPoint(kCentre);
}

void MenuWeaponPage::showWeaponById(SwitchSlot* slot) {
    // Stored first, because the display methods below rebuild the current slot's decorations
    // through this member.
    _current_slot = slot;
    if (!slot) return showEmptySlot();
    WeaponInfo row;
    if (ownedRow(slot->getId(), row)) return setShowWeaponData(row);
    if (!slot->isFiller())
        for (const WeaponLinker& entry : _family_list)
            if (entry.name == slot->getId()) {
                const WeaponInfo listed = WeaponInfo::getInfoById(entry.id);
                // Kept for onButtonUnlockCondition, which runs on a later tap and has no row at
                // hand.
                _unlock_text_id = listed.textId;
                return setShowWeaponDataForlock(listed);
            }
    showEmptySlot();
}

// --- detail panel --------------------------------------------------------------

void MenuWeaponPage::setShowWeaponData(WeaponInfo r) {
    UserInfo* profile = UserInfo::getInstance();
    // Viewing a new weapon removes its badge: the slot is emptied and just box, rank and ribbon
    // are put back. The test must come before checkWeapon below, as it relies on the weapon not
    // being checked yet.
    if (r.level == 0 && !profile->_checked_weapons[r.name] && _current_slot) {
        clearSlot(_current_slot);
        addWeaponBox_score(r, _current_slot);
    }
    _purchase_button->setVisible(true);
    _purchase_button->unlockButton();
    profile->checkWeapon(r.name);
    // These members tell the buttons and uplevelaction what to buy, so they must be set together
    // with the panel. _shown_level follows further down.
    _shown_weapon_id = r.id;
    _shown_family = r.name;

    // At the end of the chain the comparison falls back to the top row. r is a copy, so the table
    // keeps its -1.
    if (r.nextId == -1) r.nextId = r.maxId;
    const WeaponInfo next = WeaponInfo::getInfoById(r.nextId);
    const WeaponInfo top = WeaponInfo::getInfoById(r.maxId);

    _name_label->setString(DataController::readStrFromId(r.name));
    // With rank 2 now and rank 4 at the top, stars 0 and 1 are white, 2 and 3 are black, and the
    // rest are hidden.
    for (int k = 0; k < kStars; ++k) {
        engine::Sprite* star = _stars[static_cast<size_t>(k)];
        star->setVisible(r.rank > k || top.rank > k);
        star->setColor(r.rank > k ? kWhite : kBlack);
    }

    // Going from 200 to 230 shows "+30"; an equal or lower next value hides the view.
    const auto gain = [this](int row, int mine, int theirs) {
        FloatView* view = _right_values[static_cast<size_t>(row)];
        view->setVisible(theirs > mine);
        if (theirs > mine) view->setString("+" + DataController::int2str(theirs - mine));
    };
    const auto value = [this](int row, const std::string& text) { _left_values[static_cast<size_t>(row)]->setString(text); };
    char level[32];
    std::snprintf(level, sizeof level, "%d/%d", r.level, r.levelMax);
    value(0, level);
    _right_values[0]->setVisible(next.level != r.level);
    value(1, DataController::int2str(r.wCost));
    gain(1, r.wCost, next.wCost);
    value(2, DataController::int2str(r.wAtk));
    gain(2, r.wAtk, next.wAtk);
    value(3, DataController::int2str(r.wRate));
    gain(3, r.wRate, next.wRate);
    // Both row 4 and row 6 draw on wAoe: type 1 shows it in row 4, type 3 in row 6, and other
    // types get the fixed texts.
    if (r.type == 1) {
        value(4, DataController::int2str(r.wAoe));
        gain(4, r.wAoe, next.wAoe);
    } else {
        value(4, "max");
        _right_values[4]->setVisible(false);
    }
    value(5, DataController::int2str(r.wNumber));
    gain(5, r.wNumber, next.wNumber);
    if (r.type == 3) {
        value(6, DataController::int2str(r.wAoe));
        gain(6, r.wAoe, next.wAoe);
    } else {
        value(6, "N");
        _right_values[6]->setVisible(false);
    }
    value(7, r.wThrough ? "Y" : "N");
    _shown_level = r.level;

    _price_currency = r.priceLevelType;
    const float price = static_cast<float>(r.priceLevel) * priceFactor();
    _price_view->setNumber(static_cast<int>(price));
    // Stays null for a currency other than 0 or 1. Icon and number colour are then left as the
    // previous weapon set them, and onButtonLEFT charges nothing.
    const int* purse = nullptr;
    if (r.priceLevelType == 0) {
        _price_icon->setSpriteFrame("shop_page_common_gold.png");
        purse = &profile->_gold;
    } else if (r.priceLevelType == 1) {
        _price_icon->setSpriteFrame("shop_page_common_gem.png");
        purse = &profile->_diamond;
    }
    if (purse)
        _price_view->setNumberColor(static_cast<float>(*purse) >= price && r.level != r.levelMax ? kWhite : kRed);

    if (r.level <= 0) {
        setWeaponType(kPurchase);
        _price_caption->setSpriteFrame("Menu_Weapon_gmjg.png");
    } else {
        _price_caption->setSpriteFrame("Menu_Weapon_sjfy.png");
        setWeaponType(r.priceType != 0 ? kEvolve : kUpgrade);
    }
    drawRadar(r, top);
    // Must follow the choice above, since it overrides it. kTopLevel does not touch the purchase
    // button; the upgrade or evolve state set just before has already hidden it.
    if (r.level == r.levelMax) setWeaponType(kTopLevel);

    const float w = _bg_size.width;
    // Puts back the normal layout first, because the price cut branch moves these nodes and the
    // panel is reused from weapon to weapon.
    _price_view->setPosition(w / 2, 70.f);
    _price_caption->setPosition(w / 2, 40.f);
    _list_price_view->setPosition(w / 2, 100.f);
    _list_price_view->setVisible(false);
    _countdown_label->setVisible(false);
    if (cutRuns(r.name)) {
        _list_price_view->setVisible(true);
        _list_price_view->setNumber(r.priceLevel);
        _list_price_view->setPosition(w / 2, 80.f);
        // onButtonLEFT charges the number held by this view, so writing cutprice here also sets
        // what is paid. The full priceLevel goes to the second view for comparison.
        _price_view->setNumber(r.cutprice);
        _price_view->setPosition(w / 2, 55.f);
        _price_view->setNumberColor(kCutGold);
        _price_caption->setSpriteFrame("Menu_Weapon_zt.png");
        _price_caption->setPosition(w / 2 - 60, 55.f);
        _countdown_label->setVisible(true);
        _countdown_label->setScale(0.7f);
        _countdown_label->setPosition(w / 2 + 10, 30.f);
        // The check keeps a second viewing from scheduling the tick again. offtime reads
        // _shown_family on each call, so a running tick follows the weapon on show.
        if (!isScheduled(schedule_selector(MenuWeaponPage::offtime))) schedule(schedule_selector(MenuWeaponPage::offtime));
    }
}

// Draws the current row and the family's top row as two polygons on the same scale. Each point is
// an axis end times value over limit: type 0 with wAtk 400 of 800 lands halfway, at (-29, 50).
void MenuWeaponPage::drawRadar(const WeaponInfo& r, const WeaponInfo& top) {
    _radar->clear();
    // Types outside 0 to 3 have no limits in _radar_max, so the chart stays empty.
    if (r.type < 0 || r.type > 3) return;
    const std::vector<float>& max = _radar_max[r.type];
    const auto polygon = [&](const WeaponInfo& row) {
        const auto at = [](const Vec2& axis, float value, float limit) { return axis * (value / limit); };
        std::vector<Vec2> points;
        points.push_back(at(kDamageAxis, static_cast<float>(row.wAtk), max[0]));
        // Each case lists its points in one direction round the centre, starting at the top left,
        // so the outline does not cross itself. A new stat has to be inserted at its place in that
        // circle.
        switch (row.type) {
        case 0:
            points.push_back(at(kRateAxis, static_cast<float>(row.wRate), max[1]));
            points.push_back(at(kPelletAxis, static_cast<float>(row.wNumber), max[2]));
            break;
        case 1:
            points.push_back(at(kRateAxis, static_cast<float>(row.wRate), max[1]));
            points.push_back(at(kPelletAxis, static_cast<float>(row.wNumber), max[2]));
            points.push_back(at(kRangeAxis, static_cast<float>(row.wAoe), max[3]));
            break;
        case 2:
            points.push_back(at(kPierceAxis, row.wThrough ? 1.f : 0.f, max[3]));
            points.push_back(at(kRateAxis, static_cast<float>(row.wRate), max[1]));
            points.push_back(at(kPelletAxis, static_cast<float>(row.wNumber), max[2]));
            break;
        default:
            points.push_back(at(kRateAxis, static_cast<float>(row.wRate), max[1]));
            points.push_back(at(kBlastAxis, static_cast<float>(row.wAoe), max[3]));
            points.push_back(at(kPelletAxis, static_cast<float>(row.wNumber), max[2]));
            break;
        }
        return points;
    };
    // The top row is drawn on the shown row's axes.
    WeaponInfo topOnAxes = top;
    // The switch goes by the row's own type while the limits come from r.type. Forcing them equal
    // keeps a type with a fourth stat from indexing the three limits of type 0.
    topOnAxes.type = r.type;
    const std::vector<Vec2> mine = polygon(r);
    const std::vector<Vec2> best = polygon(topOnAxes);
    _radar->drawPolygon(mine.data(), static_cast<int>(mine.size()), kRadarFill, 1.f, kRadarBorder);
    _radar->drawPolygon(best.data(), static_cast<int>(best.size()), kRadarTop, 1.f, kRadarBorder);
}

// The view for a listed family the player does not own. It leaves the shown id, family and price
// as they were, which works because kUnlockCondition points the button at a message instead of a
// purchase.
void MenuWeaponPage::setShowWeaponDataForlock(WeaponInfo r) {
    if (r.level == 0 && _current_slot) {
        clearSlot(_current_slot);
        addWeaponBox_score(r, _current_slot);
    }
    _name_label->setString(DataController::readStrFromId(r.name));
    for (engine::Sprite* star : _stars) star->setVisible(false);
    for (FloatView* view : _left_values) view->setString("?");
    for (FloatView* view : _right_values) view->setVisible(false);
    setWeaponType(kUnlockCondition);
    _radar->clear();
    _list_price_view->setVisible(false);
    _countdown_label->setVisible(false);
}

// Used when there is no slot or its family is in neither the profile nor the list. It bypasses
// setWeaponType, which would make the price and upgrade button visible, and locks both buttons so
// no stale price can be paid.
void MenuWeaponPage::showEmptySlot() {
    _name_label->setString("");
    for (engine::Sprite* star : _stars) star->setVisible(false);
    for (FloatView* view : _left_values) view->setString("?");
    for (FloatView* view : _right_values) view->setVisible(false);
    _radar->clear();
    _list_price_view->setVisible(false);
    _countdown_label->setVisible(false);
    _price_icon->setVisible(false);
    _price_view->setVisible(false);
    _price_caption->setVisible(false);
    _max_badge->setVisible(false);
    for (ClickButton* button : {_upgrade_button, _purchase_button}) {
        button->lockButton();
        button->setVisible(false);
    }
    _button_state = 0;
}

void MenuWeaponPage::offtime(float) {
    const int64_t end = UserInfo::getInstance()->getWvisibleWeaponsDataByName(_shown_family).priceCutEnd;
    const int64_t left = end - DataController::GetCurrentS();
    // Past the end the subtraction is negative, and the digits would carry minus signs; the fixed
    // text avoids that.
    if (left < 0) {
        _countdown_label->setString("00:00:00");
        return;
    }
    // Clamped before narrowing, so a very distant end time cannot overflow the 32-bit value.
    const int32_t s = left > INT32_MAX ? INT32_MAX : static_cast<int32_t>(left);
    char text[32];
    // 3725 seconds left gives 1 hour, 62 % 60 = 2 minutes and 5 seconds: "01:02:05".
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", (s / 3600) % 24, (s / 60) % 60, s % 60);
    _countdown_label->setString(text);
}

// The release ends here without a purchase, so the carousel blocked by the press has to be freed
// at once.
void MenuWeaponPage::onButtonUnlockCondition() {
    TheMessageBox::pushMessage(DataController::readStrFromId(_unlock_text_id), TheMessageBox::_origin_attention,
                               MessageEmptyCall);
    _carousel->resetMotion();
}

// --- steps ---------------------------------------------------------------------

void MenuWeaponPage::setWeaponType(int state) {
    // Restores a common base first and then applies the state, so nothing left by the previous
    // state survives in the price row or the upgrade button. An unlisted state keeps just the
    // base.
    _button_state = state;
    _max_badge->setVisible(false);
    _price_icon->setVisible(true);
    _price_view->setVisible(true);
    _price_caption->setVisible(true);
    _upgrade_button->setVisible(true);
    // Rebound on every call because kUnlockCondition swaps this callback for its message; without
    // this the next owned weapon would show the message instead of upgrading.
    _upgrade_button->setReleasedCallBack([this] { onButtonLEFT(); });
    _purchase_button->setReleasedCallBack([this] { onButtonRIGHT(); });
    const auto hidePurchase = [this] {
        _purchase_button->lockButton();
        _purchase_button->setVisible(false);
    };
    // Replaces the price row with a single badge, used for the top level and for locked weapons.
    const auto hidePrice = [this](const char* badge) {
        _price_icon->setVisible(false);
        _price_view->setVisible(false);
        _price_caption->setVisible(false);
        _max_badge->setSpriteFrame(badge);
        _max_badge->setVisible(true);
    };
    switch (state) {
    case kPurchase:
        setButtonFrames(_upgrade_button, kUpFrames[0], kUpFrames[1], kUpFrames[2]);
        _upgrade_button->lockButton();
        setButtonFrames(_purchase_button, kBuyFrames[0], kBuyFrames[1], kBuyFrames[2]);
        _purchase_button->setVisible(true);
        _purchase_button->unlockButton();
        _purchase_button->setClickEffect("sfx_weapon_unload");
        break;
    case kUpgrade:
        setButtonFrames(_upgrade_button, kUpFrames[0], kUpFrames[1], kUpFrames[2]);
        _upgrade_button->unlockButton();
        hidePurchase();
        break;
    case kEvolve:
        setButtonFrames(_upgrade_button, kEvolveFrames[0], kEvolveFrames[1], kEvolveFrames[2]);
        _upgrade_button->unlockButton();
        hidePurchase();
        break;
    case kTopLevel:
        setButtonFrames(_upgrade_button, kUpFrames[0], kUpFrames[1], kUpFrames[2]);
        // Locked as well as drawn, because at the top level there is no further step to pay for.
        _upgrade_button->lockButton();
        hidePrice("shop_page_weapon_max.png");
        break;
    case kUnlockCondition:
        setButtonFrames(_upgrade_button, "unlock_condition_0.png", "unlock_condition_1.png", "unlock_condition_1.png");
        _upgrade_button->setReleasedCallBack([this] { onButtonUnlockCondition(); });
        _upgrade_button->unlockButton();
        hidePurchase();
        hidePrice("Menu_Weapon_qz_wjs.png");
        break;
    default: break;
    }
}

// Pays for the shown weapon's next step, be it purchase, upgrade or evolution. Success leads to
// uplevelaction, which leaves the carousel blocked until its effect is over; refusal frees it
// here.
void MenuWeaponPage::onButtonLEFT() {
    UserInfo* profile = UserInfo::getInstance();
    // The price is read back from the view, which already holds the VIP discount or the cut price.
    const int price = _price_view->getNumber();
    switch (_price_currency) {
    case 0:
        if (profile->useGold(price))
            uplevelaction(0.f);
        else
            _carousel->resetMotion();
        break;
    case 1: {
        // The reply may come after the page has gone.
        engine::NodeHandle<MenuWeaponPage> page(this);
        // Payment completes in the callback, so the step starts there and not here. isRunning
        // matters too: onExit removes the children and clears _carousel, and a late reply must not
        // touch them. A return of 0 counts as not paid and frees the carousel.
        const int paid = profile->useDiamond(price, kDiamondKindWeapon, _shown_weapon_id, [page] {
            MenuWeaponPage* self = page.get();
            if (self && self->isRunning()) self->uplevelaction(0.1f);
        });
        if (paid == 0) _carousel->resetMotion();
        break;
    }
    default:
        // Nothing to buy with: the carousel is not left standing.
        _carousel->resetMotion();
        break;
    }
}

void MenuWeaponPage::onButtonRIGHT() {
    // This one weapon skips payment when its currency is 1 and goes straight to the step; the rest
    // take the same path as the left button.
    if (_price_currency == 1 && _shown_weapon_id == kFreeWeapon) return uplevelaction(0.f);
    onButtonLEFT();
}

void MenuWeaponPage::uplevelaction(float) {
    UserInfo* profile = UserInfo::getInstance();
    // The table row before the step. _shown_weapon_id moves on when updataOver redraws the panel,
    // so the effect and sound here still belong to the old row.
    const WeaponInfo r = WeaponInfo::getInfoById(_shown_weapon_id);
    // A first purchase starts from level 0 and does not count towards the daily task; later steps
    // do.
    if (_shown_level != 0) profile->updateDailyTaskByType(kTaskWeaponStep, 1);
    if (r.level == 0) TheMessageBox::pushItem(loadUiPicture(iconPath(r.image)), 1);
    // The profile is changed before the effect plays, so leaving the page during the animation
    // does not undo the step. It takes the table's own nextId, not the fallback that
    // setShowWeaponData uses for display.
    profile->upgradeWeaponByName(_shown_family, r.nextId);

    const bool evolve = r.priceType != 0;
    PLAY_EFFECT(evolve ? "sfx_weapon_levelup" : "sfx_weapon_levelstar");
    const std::vector<engine::SpriteFrame*>& frames = evolve ? _evolve_frames : _upgrade_frames;
    // Ends an effect still running, along with its pending updataOver, before the new sequence
    // starts.
    _effect->stopAllActions();
    _effect->setVisible(true);
    std::vector<engine::FiniteTimeAction*> steps;
    if (!frames.empty())
        steps.push_back(engine::Animate::create(engine::Animation::createWithSpriteFrames(frames, kEffectDelay)));
    steps.push_back(engine::Hide::create());
    // The last action of the sequence, and it is there even without frames, so the panel is
    // refreshed and the carousel freed in that case too.
    steps.push_back(engine::CallFunc::create([this] { updataOver(); }));
    _effect->runAction(engine::Sequence::create(steps));
    // Blocks another upgrade while the effect runs; updataOver unlocks it.
    _upgrade_button->lockButton();
}

void MenuWeaponPage::updataOver() {
    // Read before the redraw, which overwrites _shown_weapon_id with the new row.
    const WeaponInfo old = WeaponInfo::getInfoById(_shown_weapon_id);
    // Comes before setShowWeaponData, because that call may lock the button again at the top
    // level; unlocking afterwards would reopen it.
    _upgrade_button->unlockButton();
    // The next row when the step took the family there; a next id outside
    // the family (a bad table row) leaves it where it was, and so the panel.
    WeaponInfo next = WeaponInfo::getInfoById(old.nextId);
    if (!tableHolds(old.nextId) || next.name != old.name) {
        WeaponInfo current;
        next = ownedRow(old.name, current) ? current : old;
    }
    setShowWeaponData(next);
    // After a first purchase the slot gets its decorations for the owned weapon. A null current
    // slot is turned away inside setWeaponData.
    if (old.level == 0) setWeaponData(_current_slot);
    if (next.level == 1) UserInfo::getInstance()->readWeaponForKill();
    // Counterpart of the press that began the step; until here the carousel stood still, so
    // _current_slot is still the weapon that was bought.
    _carousel->resetMotion();
    // Rows of one family may have different images, so the slot's icon follows the new row.
    if (_current_slot) _current_slot->resetTexture(iconPath(next.image));
}

void MenuWeaponPage::onExit() {
    UserInfo::getInstance()->writeCheckWeapon();
    // The children go before the texture purge, since textures they use would still count as in
    // use. Removal with cleanup also stops the effect sequence, so updataOver does not fire on a
    // page that has left.
    removeAllChildrenWithCleanup(true);
    _current_slot = nullptr;
    _carousel = nullptr;
    engine::TextureCache::getInstance()->removeUnusedTextures();
    Node::onExit();
}
