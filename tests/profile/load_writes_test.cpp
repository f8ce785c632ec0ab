// What the profile load writes: nothing for a profile whose parts already
// hold what the load's rules give them, and only the part a rule changes
// otherwise.

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "ProfileFixture.h"
#include "engine/FileUtils.h"
#include "support/TempDir.h"

namespace profile_test {
namespace {

namespace fs = std::filesystem;

class LoadWrites : public ProfileFixture {
protected:
    // A first start, every part saved, and a load over that: the parts now
    // hold what the load's rules give them.
    void SetUp() override {
        ProfileFixture::SetUp();
        if (HasFatalFailure()) return;
        // A main task done and not yet claimed raises a red point in the load.
        saveText("userdata_maintask", ";1:0:0:0:|;2:7:1:0:|;");
        profile->preloadData();
        UserInfo& p = *profile;
        for (const auto& write : {&UserInfo::writeRole, &UserInfo::writeWeapon, &UserInfo::writeCheckWeapon,
                                  &UserInfo::writeMainTask, &UserInfo::writeDailyTask, &UserInfo::writeEventTask,
                                  &UserInfo::writeItem, &UserInfo::writeEnemy, &UserInfo::writeWeaponForKill,
                                  &UserInfo::writeChapterLevel, &UserInfo::writeGameData, &UserInfo::writeGuideData,
                                  &UserInfo::writeTipData})
            ASSERT_TRUE((p.*write)());
        ASSERT_TRUE(p.writeGold(p._gold));
        ASSERT_TRUE(p.writeAction(p._action));
        // The first load made task 1 done; from now on two tasks wait.
        p.preloadData();
    }

    // Every file of the writable directory gets a second name in the side
    // folder. A file rewritten since then is another file than its second
    // name (which also keeps the old inode from being reused).
    void markFiles() {
        fs::remove_all(marks.path());
        fs::create_directories(marks.path());
        marked.clear();
        for (const auto& entry : fs::recursive_directory_iterator(dir.path())) {
            if (!entry.is_regular_file()) continue;
            const std::string name = fs::relative(entry.path(), dir.path()).string();
            const fs::path link = marks / std::to_string(marked.size());
            fs::create_hard_link(entry.path(), link);
            marked[name] = link;
        }
    }

    // The names written, made or removed since markFiles.
    std::set<std::string> changedFiles() const {
        std::set<std::string> changed;
        std::set<std::string> seen;
        for (const auto& entry : fs::recursive_directory_iterator(dir.path())) {
            if (!entry.is_regular_file()) continue;
            const std::string name = fs::relative(entry.path(), dir.path()).string();
            seen.insert(name);
            const auto mark = marked.find(name);
            if (mark == marked.end() || !fs::equivalent(entry.path(), mark->second)) changed.insert(name);
        }
        for (const auto& [name, link] : marked)
            if (!seen.count(name)) changed.insert(name);
        return changed;
    }

    holdline_test::TempDir marks{"holdline-load-marks"};
    std::map<std::string, fs::path> marked;
};

TEST_F(LoadWrites, AnUnchangedProfileLoadsWithoutWritingAnyFile) {
    const std::string tips = profile->getTipString();
    const std::string tasks = profile->getMainTaskString();
    markFiles();
    ASSERT_FALSE(marked.empty());

    UserInfo fresh;
    fresh.preloadData();
    EXPECT_EQ(changedFiles(), std::set<std::string>{});
    // The load did raise its red points and save the tasks; the files
    // already held exactly that.
    EXPECT_EQ(fresh._tip_data.at(6), 2);
    EXPECT_EQ(fresh.getTipString(), tips);
    EXPECT_EQ(fresh.getMainTaskString(), tasks);
}

TEST_F(LoadWrites, ALoadRewritesOnlyThePartsItsRulesChange) {
    struct Case {
        const char* what;
        std::function<void()> change;  // made to the saved files before the load
        std::set<std::string> rewritten;
    };
    const std::set<std::string> tipFiles = {"userdata_tipdata", "userdata_tipdata.backup"};
    const std::vector<Case> cases = {
        // The load counts its red points afresh; a stale count is replaced.
        {"stale red points", [] { saveText("userdata_tipdata", "9;9;9;9;9;9;9;9;9;9;9;"); }, tipFiles},
        // The twin is kept in step even where the main copy already agrees.
        {"stale red-point twin",
         [] { ASSERT_TRUE(DataController::writeCodedDataToFileOnce("userdata_tipdata.backup", "1;")); }, tipFiles},
        {"missing red points", [this] { fs::remove(dir / "userdata_tipdata"); }, tipFiles},
        // Three more stars raise the star task's progress, which the load saves.
        {"more stars",
         [] { saveText("userdata_chapterlevel", ";1000:1:1:1:1:1:0;1001:1:1:1:1:1:0;1002:1:1:1:1:1:0;"); },
         {"userdata_maintask", "userdata_maintask.backup"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UserInfo settled;
        settled.preloadData();  // what an earlier case changed is settled
        c.change();
        markFiles();

        UserInfo fresh;
        fresh.preloadData();
        EXPECT_EQ(changedFiles(), c.rewritten);
        // Both copies hold what the load's rules gave.
        for (const auto& [name, text] : {std::pair{"userdata_tipdata", fresh.getTipString()},
                                         std::pair{"userdata_maintask", fresh.getMainTaskString()}}) {
            std::string stored;
            EXPECT_TRUE(DataController::readDataFromCodedFileOnce(name, stored) && stored == text) << name;
            EXPECT_TRUE(DataController::readDataFromCodedFileOnce(std::string(name) + ".backup", stored) &&
                        stored == text)
                << name << " twin";
        }
    }
}

TEST_F(LoadWrites, TheRulesAfterALoadSaveAtOnce) {
    profile->preloadData();
    markFiles();
    // A task done and waiting for its claim raises a red point, saved now.
    profile->pushMainTaskData(TaskData(3, 5, true, false));
    EXPECT_EQ(changedFiles(), (std::set<std::string>{"userdata_tipdata", "userdata_tipdata.backup"}));
    EXPECT_EQ(savedText("userdata_tipdata"), profile->getTipString());
}

}  // namespace
}  // namespace profile_test
