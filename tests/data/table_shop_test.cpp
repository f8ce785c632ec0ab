// Shop packs, VIP tables, treasure boxes and reward tiers.

#include <array>
#include <string>
#include <vector>

#include "data/DataFixture.h"
#include "data/ItemShopInfo.h"
#include "data/PayRewardInfo.h"
#include "data/TableFixture.h"
#include "data/TreasureBoxInfo.h"
#include "data/VipBuyInfo.h"
#include "data/VipInfo.h"

namespace {

using namespace table_fixture;

using Content = std::vector<ItemShopContent>;

using Shop = DataFixture;

TEST_F(Shop, PackContentKeepsOnlyItemsOfTwoParts) {
    // Of the four items, "9" has one part and "1:2:3" has three, so both are dropped and {7, 5}
    // and {10, 2} remain. An item that is too long is not cut down to a pair here, unlike the
    // reward lists of the pay tiers.
    load<ItemShopInfo>({"2,27001,item_bundle,27101,1,20,7:5;9;1:2:3;10:2", "3,27002,item_1003,27102,3,100"});
    const ItemShopInfo pack = ItemShopInfo::getInfoById(2);
    EXPECT_EQ(pack.name, 27001);
    EXPECT_EQ(pack.image, "item_bundle");
    EXPECT_EQ(pack.description, 27101);
    EXPECT_EQ(pack.priceType, 1);
    EXPECT_EQ(pack.price, 20);
    EXPECT_EQ(pack.content, (Content{{7, 5}, {10, 2}}));
    EXPECT_TRUE(ItemShopInfo::getInfoById(3).content.empty());  // the line ends before its content
}

TEST_F(Shop, PackRewriteEndsEachEntryWithASeparator) {
    ASSERT_TRUE(rebuild<ItemShopInfo>(R"([{"id": 2, "name": "27001", "image": "item_bundle", "description": "27101",
        "priceType": 1, "price": 20, "content": "7:5;8:1"}, {"id": 3, "image": "x"}])"));
    // A pack without content is written as a lone separator. The cell is then not empty, so it is
    // not dropped on reading, and splitting it yields no items.
    EXPECT_EQ(fileLines<ItemShopInfo>(), (Rows{"2,27001,item_bundle,27101,1,20,7:5;8:1;", "3,0,x,0,0,0,;"}));
    ItemShopInfo::preloadInfo();
    EXPECT_EQ(ItemShopInfo::getInfoById(2).content, (Content{{7, 5}, {8, 1}}));
    EXPECT_TRUE(ItemShopInfo::getInfoById(3).content.empty());
}

TEST_F(Shop, VipRowsReadTheirCells) {
    load<VipBuyInfo>({"1,30,vip_month,30,2500,4,5"});
    load<VipInfo>({"2,500,20"});
    const VipBuyInfo buy = VipBuyInfo::getInfoById(1);
    EXPECT_EQ(buy.column1, 30);
    EXPECT_EQ(buy.column2, "vip_month");
    EXPECT_EQ(buy.column3, 30);
    // The fifth cell is the scaled one: 2500 ten-thousandths are 0.25. The 30 and the 4 around it
    // stay integers.
    EXPECT_EQ(buy.column4, 0.25f);
    EXPECT_EQ(buy.column5, 4);
    EXPECT_EQ(buy.column6, 5);
    EXPECT_EQ(VipInfo::getInfoById(2).column1, 500);
    EXPECT_EQ(VipInfo::getInfoById(2).column2, 20);
}

TEST_F(Shop, TreasureBoxReadsSlotAndWeaponList) {
    // The second box has a slot of one number, which fills the first place and leaves the second
    // at 0. Its lone ";" is an empty weapon list that still counts as a cell, so the 10 after it
    // lands in diamondnumber.
    load<TreasureBoxInfo>({"1,0,50,30,20,1;2,10201;20101,0,500", "2,5,40,30,30,7,;,10,1000"});
    const TreasureBoxInfo box = TreasureBoxInfo::getInfoById(1);
    EXPECT_EQ(box.gold, 50);
    EXPECT_EQ(box.item, 30);
    EXPECT_EQ(box.weapon, 20);
    EXPECT_EQ(box.slot, (std::array<int, 2>{1, 2}));
    EXPECT_EQ(box.weaponids, (std::vector<int>{10201, 20101}));
    EXPECT_EQ(box.goldnumber, 500);
    const TreasureBoxInfo shortSlot = TreasureBoxInfo::getInfoById(2);
    EXPECT_EQ(shortSlot.slot, (std::array<int, 2>{7, 0}));
    EXPECT_TRUE(shortSlot.weaponids.empty());
    EXPECT_EQ(shortSlot.diamondnumber, 10);
}

TEST_F(Shop, TreasureBoxRewriteKeepsAnEmptyWeaponListInItsCell) {
    ASSERT_TRUE(rebuild<TreasureBoxInfo>(R"([{"id": 1, "gold": 50, "item": 30, "weapon": 20, "slot": "1;2",
        "weaponids": "", "diamondnumber": 3, "goldnumber": 500}])"));
    // Both lists end with a separator, and the empty one consists of nothing else. Without it the
    // 3 would be read as the weapon list and 500 as diamondnumber.
    EXPECT_EQ(fileLines<TreasureBoxInfo>(), Rows{"1,0,50,30,20,1;2;,;,3,500"});
    TreasureBoxInfo::preloadInfo();
    EXPECT_TRUE(TreasureBoxInfo::getInfoById(1).weaponids.empty());
    EXPECT_EQ(TreasureBoxInfo::getInfoById(1).goldnumber, 500);
}

TEST_F(Shop, RewardTierReadsItsWindowAndLists) {
    // In the first line the item "8:2" is too short for a reward and "5" too short for a
    // returndiamond pair, so both are skipped. The 9 in "8:2:2:9" is cut off. The second line
    // gives one number for days, which leaves the other at 0.
    load<PayRewardInfo>({"2001,28003,28103,1,300,3:7,7:30101:1;8:2;8:2:2:9,300:50;5", "2002,1,1,1,1,4,;,;"});
    const PayRewardInfo tier = PayRewardInfo::getInfoById(2001);
    EXPECT_EQ(tier.name, 28003);
    EXPECT_EQ(tier.type, 1);
    EXPECT_EQ(tier.diamond, 300);
    EXPECT_EQ(tier.days, (std::array<int, 2>{3, 7}));
    // A short item is skipped, parts beyond the third are ignored.
    EXPECT_EQ(tier.reward, (std::vector<std::array<int, 3>>{{7, 30101, 1}, {8, 2, 2}}));
    EXPECT_EQ(tier.returndiamond, (std::vector<std::array<int, 2>>{{300, 50}}));
    const PayRewardInfo bare = PayRewardInfo::getInfoById(2002);
    EXPECT_EQ(bare.days, (std::array<int, 2>{4, 0}));
    EXPECT_TRUE(bare.reward.empty());
}

TEST_F(Shop, RewardTierRewriteFramesEveryListWithSeparators) {
    ASSERT_TRUE(rebuild<PayRewardInfo>(R"([{"id": 2000, "name": "28002", "description": "28102", "type": 1,
        "diamond": 60, "days": "3:7", "reward": "0:0:2000;2:0:30", "returndiamond": ""}])"));
    // Days is framed by colons and the lists by semicolons, on both sides. Reading drops the empty
    // parts that the frame creates, so ":3:7:" gives {3, 7} and not a leading 0, and the empty
    // returndiamond keeps its cell as ";".
    EXPECT_EQ(fileLines<PayRewardInfo>(), Rows{"2000,28002,28102,1,60,:3:7:,;0:0:2000;2:0:30;,;"});
    PayRewardInfo::preloadInfo();
    EXPECT_EQ(PayRewardInfo::getInfoById(2000).days, (std::array<int, 2>{3, 7}));
    EXPECT_EQ(PayRewardInfo::getInfoById(2000).reward.size(), 2u);
}

}  // namespace
