// The shop walk of the desktop host (assets/scripts/shop_page.touch) on the
// built package: first start offline, the market, the item-pack tab, the
// 500-gold pack bought, the reward box closed and the weapons tab again.
// The pictures are kept in the build folder's artefacts.

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/FileUtils.h"
#include "menu/HostWalk.h"
#include "profile/UserInfo.h"

namespace {

namespace fs = std::filesystem;

using ShopWalk = menu_test::HostWalk;

TEST_F(ShopWalk, TheScriptBuysTheGoldPackAndComesBackToTheWeapons) {
    if (builtAssets().empty()) GTEST_SKIP() << "run through ctest to use the built package";
    const fs::path assets = builtAssets();
    ASSERT_TRUE(fs::exists(assets / "scripts" / "shop_page.touch")) << "build the assets target";
    const std::vector<std::pair<int, std::string>> pictures = {{280, "shop_weapons.png"},
                                                                {340, "shop_items.png"},
                                                                {400, "shop_reward.png"},
                                                                {480, "shop_counts.png"},
                                                                {580, "shop_weapons_again.png"}};

    int code = -1;
    const std::string log = walk("shop_page.touch", 600, screenshotArgs(pictures), code);
    ASSERT_EQ(code, 0) << err.str() << log;
    for (const auto& [frame, name] : pictures) EXPECT_TRUE(pictureKept(name)) << name;
    const size_t home = log.find("menu: page MenuMainPage");
    ASSERT_NE(home, std::string::npos) << log;
    const size_t shop = log.find("menu: page MenuShopPage", home);
    ASSERT_NE(shop, std::string::npos) << log;
    const size_t bought = log.find("menu: buy", shop);
    ASSERT_NE(bought, std::string::npos) << log;
    EXPECT_EQ(log.find("menu: buy", bought + 1), std::string::npos) << "one press, one purchase";

    // The profile the run saved: 500 gold for one medical kit.
    engine::FileUtils::getInstance()->setSearchPaths({assets.string()});
    ASSERT_TRUE(engine::FileUtils::getInstance()->setWritablePath(data().string() + "/"));
    UserInfo saved;
    saved.preloadData();
    EXPECT_EQ(saved._gold, 4500);
    EXPECT_EQ(saved.getItemNumber(1000), 1);
    EXPECT_EQ(saved.getItemNumber(1002), 0) << "only the pack's content";
}

}  // namespace
