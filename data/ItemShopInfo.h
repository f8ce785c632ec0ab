#pragma once
// The item packs of the shop.

#include <string>
#include <tuple>
#include <vector>

#include "data/StaticTableRecord.h"

struct ItemShopContent {
    ItemShopContent(int itemId, int count) : itemId(itemId), count(count) {}
    int itemId;
    int count;
    bool operator==(const ItemShopContent& o) const { return itemId == o.itemId && count == o.count; }
};

class ItemShopInfo : public StaticTableRecord<ItemShopInfo> {
public:
    static constexpr const char* kFile = "static_table_item_shop.csv";
    static constexpr const char* kUpdateKey = "itemShop";
    static constexpr size_t kCells = 7;

    ItemShopInfo() = default;
    explicit ItemShopInfo(const std::string& line);
    explicit ItemShopInfo(table::JsonFields& json);
    std::string toLine() const;
    auto fields() const { return std::tie(id, name, image, description, priceType, price, content); }

    using StaticTableRecord::rebuildInfo;

    int id = -1;
    int name = 0;  // text id
    std::string image;
    int description = 0;  // text id
    int priceType = 0;    // 0 gold, 1 diamonds, 3 endless coins
    int price = 0;
    // "item:count" items cut at ';'; an item of other than two parts is skipped.
    std::vector<ItemShopContent> content;

private:
    void setContent(const std::string& cell);
};
