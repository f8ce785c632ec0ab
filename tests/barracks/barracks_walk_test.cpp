// The barracks walk of the desktop host (assets/scripts/barracks.touch) on
// the built package: first start offline, the barracks, role 1003 bought
// for 500 gold and selected, back home, the campaign cell and level slot
// 1-1, whose selector shows role 1003. The list, the reward box and the
// selector are kept as pictures in the build folder's artefacts.

#include <filesystem>
#include <string>

#include "data/DataController.h"
#include "engine/FileUtils.h"
#include "menu/HostWalk.h"
#include "profile/UserInfo.h"

namespace {

namespace fs = std::filesystem;

using BarracksWalk = menu_test::HostWalk;

TEST_F(BarracksWalk, TheScriptBuysAndSelectsRole1003AndTheSelectorShowsIt) {
    if (builtAssets().empty()) GTEST_SKIP() << "run through ctest to use the built package";
    const fs::path assets = builtAssets();
    ASSERT_TRUE(fs::exists(assets / "scripts" / "barracks.touch")) << "build the assets target";
    const fs::path dir = artefacts();
    const fs::path pictures[] = {dir / "barracks_list.png", dir / "barracks_reward.png", dir / "barracks_selector.png"};
    for (const fs::path& picture : pictures) fs::remove(picture);

    int code = -1;
    const std::string log = walk("barracks.touch", 600,
                                 {"--screenshot", "280:" + pictures[0].string(), "--screenshot",
                                  "330:" + pictures[1].string(), "--screenshot", "570:" + pictures[2].string()},
                                 code);
    ASSERT_EQ(code, 0) << err.str() << log;
    for (const fs::path& picture : pictures) EXPECT_TRUE(fs::exists(picture)) << picture;

    const size_t barracks = log.find("menu: page MenuRolePage");
    ASSERT_NE(barracks, std::string::npos) << log;
    const size_t home = log.find("menu: page MenuMainPage", barracks);
    ASSERT_NE(home, std::string::npos) << "back returns home\n" << log;
    EXPECT_NE(log.find("menu: page MenuChapterPage", home), std::string::npos) << log;

    // The profile the run saved: 500 of the 5000 gold spent on 1003, which
    // is owned and selected.
    engine::FileUtils::getInstance()->setSearchPaths({assets.string()});
    ASSERT_TRUE(engine::FileUtils::getInstance()->setWritablePath(data().string() + "/"));
    UserInfo saved;
    saved.preloadData();
    EXPECT_EQ(saved._gold, 4500);
    EXPECT_TRUE(saved.isCharacterAvailable(1003));
    EXPECT_FALSE(saved.isCharacterAvailable(1001));
    EXPECT_EQ(saved._selected_character, 1003);
    std::string roles;
    ASSERT_TRUE(DataController::readDataFromCodedFile("userdata_role", roles));
    EXPECT_NE(roles.find(";1003:-1:-1:-1:-1:0:0:0:0:1;"), std::string::npos) << roles;
}

}  // namespace
