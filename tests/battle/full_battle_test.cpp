// Level 1000 played whole, from the profile's set-up to the menu: the
// victory with its treasure box and what it books in the profile, a lost
// battle and its board, leaving the battle with no worker left behind, and
// the same seed giving the same battle twice, frame for frame.

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "FullBattleFixture.h"
#include "battle/BattleRunningData.h"
#include "engine/Random.h"
#include "engine/Scheduler.h"
#include "menu/MenuScene.h"
#include "support/TempDir.h"
#include "ui/NumberView.h"
#include "weapons/Bullet.h"

namespace battle_test {
namespace {

class FullBattle : public FullBattleFixture {
protected:
    // The profile's record of a level, unlocked or not; null when it has none.
    const LevelData* levelRecord(int levelId) const {
        for (const LevelData& level : profile->_levels)
            if (level.id == levelId) return &level;
        return nullptr;
    }
    bool unlocked(int levelId) const {
        const LevelData* level = levelRecord(levelId);
        return level && level->unlocked;
    }
    int kills(int enemyId) const {
        for (const EnemyInfoData& e : profile->_enemies)
            if (e.id == enemyId) return e.kills;
        return 0;
    }
    int familyKills(int family) const {
        const int weaponId = profile->getWeaponIdByName(family);
        for (const WeaponForKill& w : profile->_weapon_kills)
            if (w.weaponId == weaponId) return w.kills;
        return 0;
    }
    // Every file of the profile's data directory by name.
    std::map<std::string, std::string> savedFiles() const {
        std::map<std::string, std::string> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(tmp / "data"))
            if (entry.is_regular_file())
                files[std::filesystem::relative(entry.path(), tmp / "data").string()] =
                    holdline_test::readFile(entry.path());
        return files;
    }
    // The field as it stands: every registered enemy's position and hit
    // points, every bullet's position and state, in their orders; the
    // numbers exact.
    static std::string fieldNow() {
        std::ostringstream out;
        out << std::hexfloat;
        {
            NPC::RegistryLock lock;
            for (NPC* npc : NPC::LivingNPCs)
                out << "enemy " << npc->getPositionX() << ' ' << npc->getPositionY() << ' ' << npc->hp << '\n';
        }
        BattleScene* running = BattleScene::runningBattle;
        if (running && running->worldBatch)
            for (engine::Node* n : running->worldBatch->getChildren())
                if (auto* b = dynamic_cast<Bullet*>(n))
                    out << "bullet " << b->getPositionX() << ' ' << b->getPositionY() << ' ' << b->alive.load()
                        << b->flewOut.load() << '\n';
        return out.str();
    }
    std::vector<std::string> logged() const {
        std::vector<std::string> lines;
        for (const holdline_test::LogCapture::Line& line : logs.all()) lines.push_back(line.tag + ": " + line.message);
        return lines;
    }
};

TEST_F(FullBattle, SweepingTheAimWinsLevel1000AndBooksItInTheProfile) {
    ASSERT_NE(levelRecord(1001), nullptr);
    ASSERT_FALSE(unlocked(1001));
    const int gamesBefore = profile->_games, winsBefore = profile->_wins;
    ASSERT_NE(start(), nullptr);
    winToBoard();
    GamePauseUI* board = battlePanel();

    // Five walkers, all shot before they reached the line.
    EXPECT_EQ(BattleRunningData::data.spawnedEnemies, 5);
    EXPECT_EQ(BattleRunningData::data.hp, BattleRunningData::data.maxHp);
    EXPECT_EQ(kills(11000), 5);
    EXPECT_EQ(familyKills(101), 5);
    EXPECT_EQ(profile->_games, gamesBefore + 1);
    EXPECT_EQ(profile->_wins, winsBefore + 1);

    const int gold = board->getVictoryGold()->getNumber();
    EXPECT_GT(gold, 0);
    EXPECT_EQ(profile->_gold, goldBeforeBoard + gold);
    const LevelData* won = levelRecord(1000);
    ASSERT_NE(won, nullptr);
    EXPECT_TRUE(won->star1 && won->star2 && won->star3) << "no hit taken, every enemy shot";
    EXPECT_EQ(won->clears, 1);
    EXPECT_TRUE(unlocked(1001));

    quitToMenu(board->getVictoryButtons()[0]);
    EXPECT_EQ(engine::Clock::liveWorkers(), 0);
    EXPECT_EQ(BattleScene::runningBattle, nullptr);
    ASSERT_NE(MenuScene::getInstance(), nullptr);
    EXPECT_EQ(profile->_gold, goldBeforeBoard + gold) << "quitting pays nothing more";
}

TEST_F(FullBattle, EnemiesReachingTheLineLoseTheBattleAndPayTheDefeatGold) {
    const int winsBefore = profile->_wins;
    ASSERT_NE(start(), nullptr);
    // Two walkers shot, then the finger lifts, the shots still in flight
    // land (a second), and one hit point is left.
    untilActive();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(sweepUntil([] { return NPC::killed_id.size() >= 2; }, 60 * 30));
    lift();
    waitUntil([] { return false; }, framesFor(1.f));
    const int shot = static_cast<int>(NPC::killed_id.size());
    BattleRunningData::data.hp = 1;
    const int goldBefore = profile->_gold;
    ASSERT_TRUE(waitUntil([this] { return boardUp(&GamePauseUI::getOverBoard); }, 60 * 30));

    GamePauseUI* board = battlePanel();
    EXPECT_FALSE(battle->running);
    EXPECT_EQ(static_cast<int>(NPC::killed_id.size()), shot);
    EXPECT_LT(living(), 5 - shot) << "a walker reached the line";
    EXPECT_FALSE(board->getVictoryBoard()->isVisible());
    const int gold = board->getOverGold()->getNumber();
    EXPECT_EQ(gold, BattleRunningData::data.getGoldLevelDefeated());
    EXPECT_GT(gold, 0);
    EXPECT_EQ(profile->_gold, goldBefore + gold);
    EXPECT_EQ(kills(11000), shot) << "a lost battle still books its kills";
    EXPECT_EQ(profile->_wins, winsBefore);
    ASSERT_NE(levelRecord(1000), nullptr);
    EXPECT_FALSE(levelRecord(1000)->star1);
    EXPECT_EQ(levelRecord(1000)->clears, 0);
    EXPECT_FALSE(unlocked(1001));

    quitToMenu(board->getOverButtons()[0]);
    EXPECT_EQ(engine::Clock::liveWorkers(), 0);
}

TEST_F(FullBattle, TheSameSeedPlaysTheSameBattleTwice) {
    struct Run {
        std::map<std::string, std::string> files;
        std::vector<std::string> log;
        std::vector<std::string> fields;  // at the start of every frame, so after the one before
        int frames = 0;
    };
    auto play = [this](Run& run) {
        engine::Random::seed(30);
        logs.clear();
        engine::Scheduler* scheduler = director()->getScheduler();
        scheduler->scheduleUpdate([&run](float) { run.fields.push_back(fieldNow()); }, &run, -1000000, false);
        ASSERT_NE(start(), nullptr);
        winToBoard();
        quitToMenu(battlePanel()->getVictoryButtons()[0]);
        scheduler->unscheduleUpdate(&run);
        run.files = savedFiles();
        run.log = logged();
        run.frames = sweepFrames;
    };
    Run first, second;
    play(first);
    if (HasFatalFailure()) return;
    // A fresh engine, package and profile on a fresh data directory.
    FullBattleFixture::TearDown();
    std::filesystem::remove_all(tmp / "data");
    fingerDown = false;
    sweepFrames = 0;
    FullBattleFixture::SetUp();
    ASSERT_FALSE(HasFatalFailure());
    play(second);
    if (HasFatalFailure()) return;

    ASSERT_FALSE(first.files.empty());
    ASSERT_FALSE(first.log.empty());
    EXPECT_EQ(first.frames, second.frames);
    EXPECT_EQ(first.log, second.log);
    // The field had bullets and enemies to compare.
    EXPECT_TRUE(std::any_of(first.fields.begin(), first.fields.end(), [](const std::string& field) {
        return field.find("enemy") != std::string::npos && field.find("bullet") != std::string::npos;
    }));
    ASSERT_EQ(first.fields.size(), second.fields.size());
    for (size_t i = 0; i < first.fields.size(); ++i)
        if (first.fields[i] != second.fields[i]) {
            ADD_FAILURE() << "the field first differs at frame " << i << ":\n"
                          << first.fields[i] << "against\n"
                          << second.fields[i];
            break;
        }
    ASSERT_EQ(first.files.size(), second.files.size());
    for (const auto& [name, bytes] : first.files) EXPECT_EQ(bytes, second.files[name]) << name;
}

}  // namespace
}  // namespace battle_test
