#pragma once
// The shop page in the menu on the built sample package (WeaponPageFixture):
// the package's item packs, a profile holding the battle items 1000 to
// 1003 at 1, 2, 3 and 4 and 77 endless coins, no bonus days and no red
// points. openOn(tab) runs the menu with the shop opened on that tab as
// its first page (built at once, PageIn run); buildItems() lets the 0.05 s
// build and the cells' slides end.

#include <string>
#include <vector>

#include "WeaponPageFixture.h"
#include "barracks/MenuShopPage.h"
#include "barracks/MenuShopPageItem.h"

namespace barracks_test {

class ShopPageFixture : public WeaponPageFixture {
protected:
    void SetUp() override;

    // An item shop row in its file form, its texts those of the package's
    // first pack.
    static std::string packRow(int id, int priceType, int price, const std::string& contents,
                               const std::string& image = "item_1000");
    static void setItems(int count1000, int count1001, int count1002, int count1003);

    MenuShopPage* openOn(int tab);
    void buildItems();
    std::vector<MenuShopPageItem*> cells() const;
    MenuShopPageItem* cellOf(int packId) const;
    // The texts of the bottom panel's white labels, left to right.
    std::vector<std::string> countTexts() const;
    // The mascot is up saying this text, or down with its label hidden.
    bool mascotSays(const std::string& text) const;
    bool mascotHidden() const;
    // A node's position in its parent.
    static engine::Vec2 at(const engine::Node* node) { return node->getPosition(); }
};

}  // namespace barracks_test
