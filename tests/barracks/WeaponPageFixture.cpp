/*
 * Sets up a weapon profile for the shop, drives the carousel with real touches and reads back its
 * slots and sounds. The profile is split: owned families go straight into UserInfo, the equipped
 * list into a coded file. openShop stores the page that the carousel helpers work on, so it comes
 * before them. Lookups go through realSlots, which hides the filler slots from the tests.
 */
#include "WeaponPageFixture.h"

#include "data/DataController.h"
#include "data/WeaponInfo.h"
#include "engine/AudioEngine.h"
#include "engine/Clock.h"
#include "engine/SpriteFrameCache.h"
#include "profile/UserInfo.h"
#include "ui/SwitchHolderX.h"
#include "ui/SwitchSlot.h"

namespace barracks_test {

void WeaponPageFixture::SetUp() {
    BarracksFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    UserInfo* profile = UserInfo::getInstance();
    profile->_checked_weapons.clear();
    profile->_guide_data.clear();
    profile->_vip_days = 0;
    profile->_weapon_kills.clear();
    // The sample package's first start: 101 at level 1, 102 not yet bought,
    // the other types' first families at level 1.
    setOwned({{101, {10101, 0}}, {102, {10200, 0}}, {201, {20101, 0}}, {301, {30101, 0}}, {401, {40101, 0}}});
    setEquipped("-1;-1;-1");
}

std::string WeaponPageFixture::Row::line() const {
    // Columns are joined by position, so the order here has to match the table reader. The two
    // levels share one column: the defaults levelMax 3 and level 0 give "3;0". A default row with
    // id 10101 and family 101 starts "10101,101,weapon_101,0,0,0,-1,".
    const std::string s = ",";
    auto n = [](int v) { return std::to_string(v); };
    return n(id) + s + n(family) + s + image + ",0," + n(priceType) + s + n(type) +
           ",-1,sfx_fire_0,fire_m_0,bullet_m_0," + n(rank) + s + n(levelMax) + ";" + n(level) + s + n(priceLevelType) +
           s + n(priceLevel) + s + n(atk) + s + n(rate) + s + n(number) + ",3," + n(cost) + s + n(through) + s + n(aoe) +
           s + n(nextId) + s + n(maxId) + ",300,5000,20000," + n(textId) + s + n(specialrank) + s + n(cutprice) + s +
           n(viewlevel);
}

void WeaponPageFixture::loadWeapons(const std::vector<Row>& rows) {
    std::vector<std::string> lines;
    for (const Row& row : rows) lines.push_back(row.line());
    loadRows<WeaponInfo>(lines);
}

void WeaponPageFixture::setOwned(const std::map<int, std::pair<int, int64_t>>& families) {
    UserInfo* profile = UserInfo::getInstance();
    // Replaces the whole set; families not passed in are no longer owned.
    profile->_weapons.clear();
    for (const auto& [family, value] : families)
        profile->_weapons.emplace(family, WeaponInfoData(family, value.first, value.second));
}

void WeaponPageFixture::setEquipped(const std::string& list) {
    // A failed write is recorded as fatal but returns only from this helper; the calling test goes
    // on unless it checks HasFatalFailure.
    ASSERT_TRUE(DataController::writeCodedDataToFile("userdata_weaponids", list));
}

MenuShopPage* WeaponPageFixture::openShop() {
    menu = runMenu();
    if (!menu) return nullptr;
    menu->replacePage([] { return MenuShopPage::createPage(0); });
    shop = dynamic_cast<MenuShopPage*>(menu->_current_page);
    settle();
    return shop;
}

void WeaponPageFixture::settle() { step(framesFor(1.5f)); }

std::vector<SwitchSlot*> WeaponPageFixture::realSlots() const {
    std::vector<SwitchSlot*> slots;
    // Without an open shop page the list is empty, and slotIds and slotOf then find nothing.
    if (!page() || !page()->_carousel) return slots;
    SwitchSlot* first = page()->_carousel->getFirstSlot();
    SwitchSlot* slot = first;
    // The slots may form a ring, so the walk to the right stops when it is back at the first slot,
    // at a null neighbour, or after 100 slots if neither comes. Fillers are stepped over but not
    // collected.
    for (int i = 0; slot && i < 100; ++i) {
        if (!slot->isFiller()) slots.push_back(slot);
        slot = slot->getRightSlot();
        if (slot == first) break;
    }
    return slots;
}

std::vector<int> WeaponPageFixture::slotIds() const {
    std::vector<int> ids;
    for (SwitchSlot* slot : realSlots()) ids.push_back(slot->getId());
    return ids;
}

SwitchSlot* WeaponPageFixture::slotOf(int family) const {
    for (SwitchSlot* slot : realSlots())
        if (slot->getId() == family) return slot;
    return nullptr;
}

// Needs an open page. Each try looks at the current slot first and then drags one place on, ten
// drags at most. It reports nothing when the family never arrives, so a test that depends on it
// should check the current slot.
void WeaponPageFixture::centre(int family) {
    engine::Director* d = engine::Director::getInstance();
    const engine::Vec2 at = onScreen(page()->_carousel);
    for (int tries = 0; tries < 10; ++tries) {
        SwitchSlot* current = page()->_carousel->getCurrentSlot();
        if (current && current->getId() == family) return;
        // A drag of about 100 px to the left brings the right neighbour in.
        d->queueDesignTouch(Phase::Began, 0, at);
        step(1);
        for (int i = 1; i <= 10; ++i) {
            // Ten moves of 10 px, one per frame, end 100 px left of the start, so the carousel
            // sees a drag and not a jump.
            d->queueDesignTouch(Phase::Moved, 0, at - engine::Vec2(10.f * static_cast<float>(i), 0.f));
            step(1);
        }
        // Held still before the release, so the row does not coast on.
        for (int i = 0; i < 6; ++i) {
            d->queueDesignTouch(Phase::Moved, 0, at - engine::Vec2(100.f, 0.f));
            step(1);
        }
        d->queueDesignTouch(Phase::Ended, 0, at - engine::Vec2(100.f, 0.f));
        // The row comes to rest before the next try reads the current slot.
        step(framesFor(1.5f));
    }
}

// Counts direct child sprites only, by the frame they display now; a null slot counts as 0.
int WeaponPageFixture::countOf(SwitchSlot* slot, const std::string& frame) {
    int count = 0;
    if (!slot) return 0;
    for (engine::Node* child : slot->getChildren())
        if (auto* sprite = dynamic_cast<engine::Sprite*>(child))
            if (sprite->isFrameDisplayed(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame))) ++count;
    return count;
}

bool WeaponPageFixture::slotHas(SwitchSlot* slot, const std::string& frame) { return countOf(slot, frame) > 0; }

std::vector<std::string> WeaponPageFixture::effectsPlayed() {
    // Work that is due runs before the record is read, so effects it plays are counted. The helper
    // clears nothing itself.
    engine::Clock::runDueWorkers();
    std::vector<std::string> played;
    for (const engine::AudioCall& call : engine::AudioEngine::getInstance()->getRecord())
        if (call.call == "playEffect") played.push_back(call.arguments);
    return played;
}

}  // namespace barracks_test
