#pragma once
// The shop's weapons tab in the menu on the built sample package
// (BarracksFixture): a profile whose weapon families, equipped list, seen
// flags and guide data the test sets, levels 1000 (unlocked) and 1001
// (locked). openShop() runs the menu with the shop as its first page;
// settle() lets the slots load and the carousel come to rest.

#include <map>
#include <string>
#include <vector>

#include "BarracksFixture.h"
#include "barracks/MenuShopPage.h"
#include "barracks/MenuWeaponPage.h"

namespace barracks_test {

class WeaponPageFixture : public BarracksFixture {
protected:
    void SetUp() override;

    // A weapon row in its file form. Stats: damage, rate, pellets, weight,
    // piercing, range/blast.
    struct Row {
        int id, family, type = 0, rank = 2, levelMax = 3, level = 0;
        int priceType = 0, priceLevelType = 0, priceLevel = 500;
        int nextId = -1, maxId = -1, specialrank = 0, cutprice = 250, viewlevel = 1000;
        int atk = 20, rate = 600, number = 1, cost = 10, through = 0, aoe = 0;
        int textId = 31000;
        std::string image = "weapon_101";
        std::string line() const;
    };
    static void loadWeapons(const std::vector<Row>& rows);
    // family -> {weapon id, price-cut end}
    static void setOwned(const std::map<int, std::pair<int, int64_t>>& families);
    static void setEquipped(const std::string& list);

    MenuShopPage* openShop();
    void settle();
    MenuWeaponPage* page() const { return shop ? shop->_weapon_page : nullptr; }
    // The carousel's real slots (fillers left out), first to last, and their ids.
    std::vector<SwitchSlot*> realSlots() const;
    std::vector<int> slotIds() const;
    SwitchSlot* slotOf(int family) const;
    // Swipes the carousel until the family is centred.
    void centre(int family);
    static bool slotHas(SwitchSlot* slot, const std::string& frame);
    static int countOf(SwitchSlot* slot, const std::string& frame);
    static std::vector<std::string> effectsPlayed();

    MenuShopPage* shop = nullptr;
};

}  // namespace barracks_test
