/*
 * Builds one barracks row and fills it with a role's data. init creates the child nodes through
 * buildLayout and starts the highlight timer. A caller then runs either setDataforCharacter
 * followed by setType, or setDataForInfo alone; both ways leave the price, role id and icon path
 * in public fields, which the page reads when it handles a purchase or a selection. When the row
 * leaves the stage its children are removed and their pointers become null, and the fill methods
 * test for that first, so a late purchase reply changes nothing.
 */
#include "barracks/MenuRolePageCell.h"

#include <algorithm>
#include <map>
#include <new>
#include <vector>

#include "data/DataController.h"
#include "engine/ActionInterval.h"
#include "engine/Random.h"
#include "engine/SpriteFrameCache.h"
#include "ui/ClickButton.h"
#include "ui/FloatView.h"
#include "ui/ProgressView.h"
#include "ui/TheMessageBox.h"
#include "ui/UiPicture.h"
#include "ui/NodePlacement.h"

using engine::Color3B;
using engine::Vec2;

using ui::placed;

namespace {

const Color3B kNumberNode(0, 235, 188);
const Color3B kOrange(255, 168, 0);
const Color3B kRed(255, 0, 0);
const Color3B kSkillText(251, 158, 0);
const Color3B kBlack(0, 0, 0);

constexpr float kStarXs[MenuRolePageCell::kStars] = {32.f, 57.f, 82.f, 107.f, 132.f};
constexpr float kStarY = 40.f;
constexpr float kNumberY = 198.5f;
// The life number is built at x 263; setDataForInfo moves the lone "?" 21 units left, to here.
constexpr float kUnknownLifeX = 242.f;
// The lowest and highest y of the highlight's run, in the row's own coordinates.
constexpr float kSweepLow = 24.f;
constexpr float kSweepHigh = 211.f;

// The places of the four skills' bar, max mark and number, in the order
// machine gun, rifle, shotgun, rocket launcher.
struct SkillPlace {
    Vec2 bar, mark, number;
};
constexpr SkillPlace kSkillPlaces[MenuRolePageCell::kSkills] = {
    {{154.f, 116.f}, {289.f, 132.f}, {235.f, 140.f}},
    {{297.f, 116.f}, {437.f, 132.f}, {377.f, 140.f}},
    {{154.f, 38.f}, {289.f, 51.f}, {235.f, 59.f}},
    {{297.f, 38.f}, {437.f, 51.f}, {377.f, 59.f}},
};

// The characters of the role numbers: digits, '/', '?', "max" and '.',
// which is the percent glyph.
std::map<char, engine::SpriteFrame*> roleGlyphs() {
    // The map is keyed by character, so a text shown with it has pictures for these characters
    // only. The critical text "14." therefore reads as 14 percent.
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    std::map<char, engine::SpriteFrame*> glyphs;
    for (char c = '0'; c <= '9'; ++c)
        glyphs[c] = cache->getSpriteFrameByName(std::string("Menu_Role_l_") + c + ".png");
    glyphs['/'] = cache->getSpriteFrameByName("Menu_Role_l.png");
    glyphs['?'] = cache->getSpriteFrameByName("Menu_Role_l_w.png");
    glyphs['m'] = cache->getSpriteFrameByName("Menu_Role_l_m.png");
    glyphs['a'] = cache->getSpriteFrameByName("Menu_Role_l_a.png");
    glyphs['x'] = cache->getSpriteFrameByName("Menu_Role_l_x.png");
    glyphs['.'] = cache->getSpriteFrameByName("Menu_Role_l_bfh.png");
    return glyphs;
}

std::vector<std::string> priceDigits() {
    // The place in the vector is the digit: entry 7 names the frame of 7. Entry 10 names the frame
    // of 0 again.
    std::vector<std::string> names;
    for (int i = 0; i <= 9; ++i) names.push_back("Menu_Role_ui_number_" + std::to_string(i) + ".png");
    names.push_back("Menu_Role_ui_number_0.png");
    return names;
}

// A fraction shown in percent: the single-precision product, cut toward
// zero (so a cell of 1500 shows 14).
std::string percentText(float fraction) {
    const float product = fraction * 100.f;
    return DataController::int2str(table::truncatedToInt(static_cast<double>(product)));
}

// Draws whole tenths of a second: tenths(40, 50) gives a value from 4.0 to 5.0 in steps of 0.1.
float tenths(int low, int high) { return static_cast<float>(engine::Random::randomInt(low, high)) * 0.1f; }

const Vec2 kCentre(0.5f, 0.5f);
const Vec2 kLeftMiddle(0.f, 0.5f);

}  // namespace

// A stem of "abc" gives "Textures/Characters/Icons/abc_0.pvr.ccz".
std::string MenuRolePageCell::portraitPath(const std::string& image) {
    return "Textures/Characters/Icons/" + image + "_0.pvr.ccz";
}

MenuRolePageCell* MenuRolePageCell::createPage() {
    auto* cell = new (std::nothrow) MenuRolePageCell;
    return engine::finishCreate(cell, cell && cell->init());
}

bool MenuRolePageCell::init() {
    engine::SpriteFrame* background = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(kBackground);
    if (!background || !initWithSpriteFrame(background)) return false;
    // The row is its own background sprite, so its size is known only after the frame is set; the
    // highlight's x is taken from it.
    _size = getContentSize();
    if (!buildLayout()) return false;
    // Only this first delay is fixed. flashOnce replaces the schedule under the same key with a
    // newly drawn delay each time it runs.
    schedule([this](float dt) { flashOnce(dt); }, kFirstSweep, kFlashKey);
    return true;
}

// Every element of the row, in drawing order. Only a frame that the cache
// cannot give at all (its strict mode) makes an element, and so the cell,
// fail.
bool MenuRolePageCell::buildLayout() {
    // One glyph map serves the three numbers at the top and the four skill numbers.
    const std::map<char, engine::SpriteFrame*> glyphs = roleGlyphs();

    _portrait = placed(engine::Sprite::createWithSpriteFrame(loadUiPicture(kEmptyPortrait)), this, Vec2(82.f, 55.f),
                       Vec2(0.5f, 0.f));
    if (!_portrait) return false;
    // Both labels stand at the same point and later get the same text. The loop takes the array's
    // pointers by reference, so each new label lands in the member itself.
    for (engine::Label*& name : _name_labels) {
        name = placed(engine::Label::createWithTTF("quenvil", kFont, kFontSize), this, Vec2(83.f, 197.f), kCentre);
        if (!name) return false;
    }
    for (int i = 0; i < kStars; ++i) {
        _stars[i] = placed(engine::Sprite::createWithSpriteFrameName("Menu_Role_Page_star.png"), this,
                           Vec2(kStarXs[i], kStarY), kCentre);
        if (!_stars[i]) return false;
    }
    const float numberXs[] = {263.f, 425.f, 575.f};
    // Addresses of the three members, in the order of numberXs, so that one loop can create each
    // view and store it in its own field.
    FloatView** numbers[] = {&_life_view, &_critical_view, &_slot_view};
    for (int i = 0; i < 3; ++i) {
        FloatView* view = placed(FloatView::create(glyphs), this, Vec2(numberXs[i], kNumberY), kLeftMiddle);
        if (!view) return false;
        view->setColor(kNumberNode);
        view->setNumberColor(kOrange);
        view->setScale(1.5f);
        *numbers[i] = view;
    }
    _skill_label = placed(engine::Label::createWithTTF("", kFont, kFontSize), this, Vec2(500.f, 154.f), kLeftMiddle);
    if (!_skill_label) return false;
    _skill_label->setColor(kSkillText);

    for (int i = 0; i < kSkills; ++i) {
        const SkillPlace& at = kSkillPlaces[i];
        // Bar, mark and number share the index i with kSkillPlaces, and showSkill's first argument
        // is this same index; a change of order must be made in all of them.
        _skill_bars[i] = placed(ProgressView::create("Menu_Role_Page_schedule_0.png"), this, at.bar, kLeftMiddle);
        _max_marks[i] = placed(engine::Sprite::createWithSpriteFrameName("Menu_Role_Page_max.png"), this, at.mark,
                               Vec2(1.f, 0.f));
        _skill_views[i] = placed(FloatView::create(glyphs), this, at.number, kCentre);
        if (!_skill_bars[i] || !_max_marks[i] || !_skill_views[i]) return false;
        _skill_bars[i]->setProgress(0.f);
        _skill_views[i]->setViewType(0.f);
        _skill_views[i]->setCharBoard(1.f);
        _skill_views[i]->setNumberColor(kOrange);
    }

    _buy_button = placed(ClickButton::create("shop_page_common_bt_purchase_0.png", "shop_page_common_bt_purchase_1.png",
                                             "shop_page_common_bt_purchase_2.png"),
                         this, Vec2(522.f, 55.f), kCentre);
    if (!_buy_button) return false;
    _buy_button->showRedPoint();
    _price_icon = placed(engine::Sprite::createWithSpriteFrameName("shop_page_common_gold.png"), this,
                         Vec2(446.f, 110.f), kLeftMiddle);
    _price_view = placed(FloatView::create(priceDigits()), this, Vec2(480.f, 110.f), kCentre);
    if (!_price_icon || !_price_view) return false;
    _price_view->setViewType(1.f);
    _price_view->setCharBoard(1.f);
    // The select button stands on the very spot of the buy button. One of the two has to be hidden
    // once the row is filled, which is the work of setType and setDataForInfo.
    _select_button = placed(ClickButton::create("Menu_Role_Page_bt_weapon_0.png", "Menu_Role_Page_bt_weapon_1.png",
                                                "Menu_Role_Page_bt_weapon_2.png"),
                            this, Vec2(522.f, 55.f), kCentre);
    _flash = placed(engine::Sprite::createWithSpriteFrameName("shop_page_common_bg_xian.png"), this, Vec2::ZERO,
                    kCentre, 3);
    if (!_select_button || !_flash) return false;
    // Fully transparent until flashOnce fades it in; z order 3 keeps it above the row's other
    // children.
    _flash->setOpacity(0);
    return true;
}

// --- filling -----------------------------------------------------------------

void MenuRolePageCell::showRank(int rank) {
    // A rank of 3 shows stars 0 to 2 and hides 3 and 4. A rank of 0 or less shows none, and one
    // above 5 shows all five.
    for (int i = 0; i < kStars; ++i) _stars[i]->setVisible(i < rank);
}

void MenuRolePageCell::showPortrait(const std::string& image) {
    // The path is stored even if the picture cannot be loaded, because BuyRole passes it to the
    // message box; the portrait then keeps the frame it had.
    _icon_path = portraitPath(image);
    if (engine::SpriteFrame* picture = loadUiPicture(_icon_path)) _portrait->setSpriteFrame(picture);
}

// Fills the row for a role the profile holds, and fills it again after a purchase. It leaves the
// visibility of the price and the two buttons to setType, so the two calls go together.
void MenuRolePageCell::setDataforCharacter(const RoleData& role, const CharacterInfo& info) {
    if (!_portrait) return;  // left the stage
    // The text id is the skill's number plus 32100: special skill 4 reads text 32104.
    _skill_label->setString(DataController::readStrFromId(info.specialskill + 32100));
    for (engine::Label* name : _name_labels) name->setString(DataController::readStrFromId(info.name));
    showPortrait(info.image);
    _life_view->setString(DataController::int2str(info.life));
    _critical_view->setString(percentText(info.critical) + ".");
    _slot_view->setString(DataController::int2str(info.slot));
    showRank(info.rank);
    // For any other price type the icon stays as it was, and the page's updataRole sells nothing.
    if (info.priceType == 0)
        _price_icon->setSpriteFrame("shop_page_common_gold.png");
    else if (info.priceType == 1)
        _price_icon->setSpriteFrame("shop_page_common_gem.png");
    _price_view->setString(DataController::int2str(info.price));
    _price_type = info.priceType;
    _role_id = info.id;
    _price = info.price;

    // The counters do not follow the row order: the rifle at index 1 takes kills2 and the shotgun
    // at index 2 takes kills1. Numbering them by index would swap the two skills' progress.
    showSkill(0, info.skillMachine, role.kills0);
    showSkill(1, info.skillRifle, role.kills2);
    showSkill(2, info.skillShotgun, role.kills1);
    showSkill(3, info.skillBazooka, role.kills3);
}

// Shows one skill from its kill count. With a maximum of 0.5 and a value of 0.25, the fill is 0.5,
// the bar is scaled to 0.25 and the number reads "25/50".
void MenuRolePageCell::showSkill(int which, const RoleSkillInfo& skill, int kills) {
    ProgressView* bar = _skill_bars[which];
    FloatView* number = _skill_views[which];
    engine::Sprite* mark = _max_marks[which];
    const float most = skill.pMax;
    // A skill without a positive maximum has nothing to fill.
    if (!(most > 0.f)) {
        bar->setScaleX(0.f);
        bar->runProgressTo(0.f, kBarRun, [] {});
        number->setNumberColor(kOrange);
        number->setString("0/0");
        mark->setVisible(false);
        return;
    }
    const float value = skill.getProportionalByData(kills);
    const float fill = value / most;
    bar->runProgressTo(fill, kBarRun, [] {});
    bar->setScaleX(most * 0.5f);
    number->setString(percentText(value) + "/" + percentText(most));
    // Both branches set colour and mark, because the row may be filled again and must not keep the
    // look of the previous fill. A fill of exactly 1 counts as the maximum.
    if (fill < 1.f) {
        number->setNumberColor(kOrange);
        mark->setVisible(false);
    } else {
        number->setNumberColor(kRed);
        mark->setVisible(true);
    }
}

// Turns the row into the look of a role the profile does not hold. The change is one-way:
// setDataforCharacter does not undo the black portrait, the hidden bars or the new button frames,
// and each call adds another question mark. Call it once, on a new cell.
void MenuRolePageCell::setDataForInfo(const CharacterInfo& info) {
    if (!_portrait) return;  // left the stage
    for (engine::Label* name : _name_labels) name->setString(DataController::readStrFromId(info.name));
    showPortrait(info.image);
    _portrait->setColor(kBlack);
    if (engine::Sprite* mark = engine::Sprite::createWithSpriteFrameName("Menu_Weapon_wenhao.png")) {
        // The mark is a child of the portrait, so its place is measured in the portrait's own
        // size: a picture of 150 by 180 puts it at (75, 60).
        const engine::Size portrait = _portrait->getContentSize();
        placed(mark, _portrait, Vec2(portrait.width * 0.5f, portrait.height / 3.f), kCentre);
    }
    _life_view->setPositionX(kUnknownLifeX);
    _life_view->setString("?");
    _critical_view->setString("?");
    _skill_label->setString(DataController::readStrFromId(info.specialskill + 32100));
    showRank(info.rank);
    _price_type = info.priceType;
    _price = info.price;
    _role_id = info.id;
    _unlock_text_id = info.textId;

    for (int i = 0; i < kSkills; ++i) {
        _max_marks[i]->setVisible(false);
        _skill_bars[i]->setVisible(false);
        _skill_views[i]->setString("");
    }
    _price_icon->setVisible(false);
    _price_view->setVisible(false);
    _buy_button->setVisible(false);
    // Being hidden and being locked are separate states of a button, so it is given both here.
    _buy_button->lockButton();

    _select_button->unlockButton();
    _select_button->setFrameNormal("unlock_condition_0.png");
    _select_button->setFramePressed("unlock_condition_1.png");
    _select_button->setFrameLocked("unlock_condition_1.png");
    // Replaces the handler the page bound before filling the row, so a release shows the unlock
    // text instead of selecting a role.
    _select_button->setReleasedCallBack([this] { onUnlockCondition(); });
}

void MenuRolePageCell::setType(int type) {
    if (!_select_button) return;  // left the stage
    // Type 0 relies on the buy button and the price still being visible from buildLayout; it does
    // not show them again. A row can therefore go from 0 to 1, as after a purchase, but not back.
    if (type == 0) {
        _buy_button->unlockButton();
        _select_button->lockButton();
        _select_button->setVisible(false);
    } else if (type == 1) {
        _price_icon->setVisible(false);
        _price_view->setVisible(false);
        _buy_button->setVisible(false);
        _buy_button->lockButton();
        _select_button->unlockButton();
        _select_button->setVisible(true);
    }
}

void MenuRolePageCell::onUnlockCondition() {
    TheMessageBox::pushMessage(DataController::readStrFromId(_unlock_text_id), TheMessageBox::_origin_attention,
                               MessageEmptyCall);
}

// --- highlight ---------------------------------------------------------------

void MenuRolePageCell::flashOnce(float) {
    // One draw sets the whole run: with 4.4 s the light fades in over 1.1 s while it climbs for
    // 4.4 s, then fades out over 1.1 s, 5.5 s in all. The next run starts at least 4 s plus the
    // sweep later, here 8.4 s, so two runs never overlap.
    const float sweep = tenths(40, 50);
    if (_flash) {
        _flash->setPosition(_size.width * 0.5f, kSweepLow);
        // The fade-in runs beside the climb as an action of its own, while the fade-out is second
        // in the sequence and waits for the top.
        _flash->runAction(engine::FadeTo::create(sweep * 0.25f, 255));
        _flash->runAction(engine::Sequence::create(engine::MoveTo::create(sweep, Vec2(_size.width * 0.5f, kSweepHigh)),
                                                   engine::FadeTo::create(sweep * 0.25f, 0)));
    }
    // The delay differs each time, so the repeating schedule is removed and set again instead of
    // being left to repeat.
    unschedule(kFlashKey);
    schedule([this](float dt) { flashOnce(dt); }, tenths(40, 160) + sweep, kFlashKey);
}

// Clears the pointers to the removed children; the null portrait and select button are what the
// fill methods and setType test.
void MenuRolePageCell::forgetChildren() {
    _portrait = nullptr;
    _name_labels.fill(nullptr);
    _stars.fill(nullptr);
    _life_view = _critical_view = _slot_view = nullptr;
    _skill_label = nullptr;
    _skill_bars.fill(nullptr);
    _max_marks.fill(nullptr);
    _skill_views.fill(nullptr);
    _select_button = _buy_button = nullptr;
    _price_icon = nullptr;
    _price_view = nullptr;
    _flash = nullptr;
}

void MenuRolePageCell::onExit() {
    // The closure captures this cell, so it must be off the scheduler before the cell can be
    // destroyed.
    unschedule(kFlashKey);
    removeAllChildrenWithCleanup(true);
    forgetChildren();
    engine::Sprite::onExit();
}
