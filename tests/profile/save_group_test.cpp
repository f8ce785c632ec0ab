// Every list part saved in one write group, as a save of the whole profile
// does: the parts land together, and a part that cannot be replaced keeps
// its old copies while the others are saved.

#include <filesystem>
#include <set>
#include <string>

#include "ProfileFixture.h"
#include "engine/FileUtils.h"
#include "support/LogCapture.h"

namespace profile_test {
namespace {

namespace fs = std::filesystem;

class SaveGroup : public ProfileFixture {
protected:
    void SetUp() override {
        ProfileFixture::SetUp();
        if (HasFatalFailure()) return;
        profile->preloadData();
    }

    // The list parts' writers, all in one group; the group's answer.
    bool saveEveryPart() {
        engine::FileUtils::WriteGroup group;
        UserInfo& p = *profile;
        for (const auto& write : {&UserInfo::writeRole, &UserInfo::writeWeapon, &UserInfo::writeCheckWeapon,
                                  &UserInfo::writeMainTask, &UserInfo::writeDailyTask, &UserInfo::writeEventTask,
                                  &UserInfo::writeItem, &UserInfo::writeEnemy, &UserInfo::writeWeaponForKill,
                                  &UserInfo::writeChapterLevel})
            (p.*write)();
        return group.commit();
    }

    std::set<std::string> temporaries() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir.path())) {
            const std::string name = entry.path().filename().string();
            if (engine::FileUtils::isAtomicTemporaryName(name)) names.insert(name);
        }
        return names;
    }
};

TEST_F(SaveGroup, EveryPartLandsAtTheCommitAndReadsBack) {
    profile->pushItemData(ItemData(2000, 4));
    profile->updataEnemy(11000, 9);
    ASSERT_TRUE(saveEveryPart());
    EXPECT_EQ(savedText("userdata_item"), profile->getItemString());
    profile->_total_kills = 0;
    EXPECT_EQ(savedText("userdata_enemy"), profile->getEnemyString());

    UserInfo fresh;
    fresh.preloadData();
    EXPECT_EQ(fresh._items, profile->_items);
    EXPECT_EQ(fresh._enemies, profile->_enemies);
    EXPECT_EQ(temporaries(), std::set<std::string>{});
}

TEST_F(SaveGroup, APartThatCannotBeReplacedKeepsItsCopiesAndTheSaveSaysSo) {
    ASSERT_TRUE(saveEveryPart());
    const std::string oldItems = savedText("userdata_item");
    // The item part's main copy cannot be replaced: a folder with a file
    // in it stands at its name. Its twin still can.
    fs::remove(dir / "userdata_item");
    ASSERT_TRUE(dir.write("userdata_item/inside", "kept"));

    profile->pushItemData(ItemData(2000, 4));
    profile->updataEnemy(11000, 9);
    holdline_test::LogCapture log;
    EXPECT_FALSE(saveEveryPart());
    EXPECT_EQ(log.problems("files"), 1u) << "one line names the part that failed";

    EXPECT_EQ(dir.read("userdata_item/inside"), "kept");
    std::string twin;
    ASSERT_TRUE(DataController::readDataFromCodedFileOnce("userdata_item.backup", twin));
    EXPECT_EQ(twin, profile->getItemString());
    profile->_total_kills = 0;
    EXPECT_EQ(savedText("userdata_enemy"), profile->getEnemyString());
    EXPECT_NE(savedText("userdata_enemy"), "");
    EXPECT_EQ(temporaries(), std::set<std::string>{});
    EXPECT_NE(oldItems, twin);
}

}  // namespace
}  // namespace profile_test
