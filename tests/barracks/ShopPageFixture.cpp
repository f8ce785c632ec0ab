/*
 * Puts the barracks menu on its shop page and reads back what the page shows. SetUp lays down the
 * profile, openOn stores the menu and page that the other helpers read, and buildItems has to
 * follow it before cells and cellOf can see the whole list. With no page open the readers give an
 * empty list, null or false.
 */
#include "ShopPageFixture.h"

#include "data/ItemShopInfo.h"
#include "profile/UserInfo.h"
#include "ui/ScrollHolder.h"

namespace barracks_test {

void ShopPageFixture::SetUp() {
    WeaponPageFixture::SetUp();
    // The base SetUp may skip or fail, but that ends only its own body, so the state is asked
    // again here.
    if (IsSkipped() || HasFatalFailure()) return;
    setItems(1, 2, 3, 4);
    UserInfo::getInstance()->_endless_coin = 77;
}

std::string ShopPageFixture::packRow(int id, int priceType, int price, const std::string& contents,
                                     const std::string& image) {
    // The contents go in last and unescaped, so commas in them add columns. packRow(7, 1, 300,
    // "x") gives "7,27000,item_1000,27100,1,300,x".
    return std::to_string(id) + ",27000," + image + ",27100," + std::to_string(priceType) + "," +
           std::to_string(price) + "," + contents;
}

void ShopPageFixture::setItems(int count1000, int count1001, int count1002, int count1003) {
    UserInfo* profile = UserInfo::getInstance();
    // The list and its index are emptied together, so a second call replaces the counts.
    profile->_items.clear();
    profile->_item_index.clear();
    profile->pushItemData(ItemData(1000, count1000));
    profile->pushItemData(ItemData(1001, count1001));
    profile->pushItemData(ItemData(1002, count1002));
    profile->pushItemData(ItemData(1003, count1003));
}

MenuShopPage* ShopPageFixture::openOn(int tab) {
    menu = runMenu();
    if (!menu) return nullptr;
    menu->replacePage([tab] { return MenuShopPage::createPage(tab); });
    shop = dynamic_cast<MenuShopPage*>(menu->_current_page);
    return shop;
}

void ShopPageFixture::buildItems() {
    // Ends when the page unschedules its build, or after 60 frames so that a stuck build cannot
    // hang the test.
    for (int i = 0; i < 60 && shop && shop->isScheduled(schedule_selector(MenuShopPage::initItem)); ++i) step(1);
    step(framesFor(MenuShopPage::kCellSlideIn) + 1);
}

std::vector<MenuShopPageItem*> ShopPageFixture::cells() const {
    std::vector<MenuShopPageItem*> found;
    if (!shop || !shop->_item_list) return found;
    for (engine::Node* child : shop->_item_list->getContentNode()->getChildren())
        if (auto* cell = dynamic_cast<MenuShopPageItem*>(child)) found.push_back(cell);
    return found;
}

MenuShopPageItem* ShopPageFixture::cellOf(int packId) const {
    for (MenuShopPageItem* cell : cells())
        if (cell->_item_shop_id == packId) return cell;
    return nullptr;
}

std::vector<std::string> ShopPageFixture::countTexts() const {
    std::vector<std::string> texts;
    if (!shop) return texts;
    // The white label is the odd one of each pair: 1, 3, 5 and so on. A null label is left out,
    // which shortens the result.
    for (size_t pair = 0; pair < MenuShopPage::kCountPairs; ++pair)
        if (const engine::Label* white = shop->_count_labels[2 * pair + 1]) texts.push_back(white->getString());
    return texts;
}

bool ShopPageFixture::mascotSays(const std::string& text) const {
    return menu && menu->_petter_label && menu->_petter_label->isVisible() &&
           menu->_petter_label->getString() == text;
}

bool ShopPageFixture::mascotHidden() const {
    // Not the opposite of mascotSays: without a menu or label both are false.
    return menu && menu->_petter_label && !menu->_petter_label->isVisible();
}

}  // namespace barracks_test
