#pragma once
// The state of the battle being played, in the one instance
// BattleRunningData::data that everything reaches directly: hit points,
// fury, score and its multiplier, combo, coins, the enemy counters, the
// mode caps, the item uses and the chapter number of the level.
//
// Two members outlive battles: the maps from level id to chapter number,
// filled when the profile loads. The rest belongs to the current battle and
// is rewritten by the battle set-up.
//
// Set-up order of a battle: the profile writes the score multiplier, the
// chapter number (setLevel) and the mode caps; the scene runs setCharacter;
// BattleWave::loadWaves runs loadMostPower and the level reader sets the
// enemy total; the HUD and the scene register their callbacks (which do
// nothing until then); every start and restart runs fullHP. Nothing is
// cleared when a battle ends: the next set-up overwrites.
//
// Counters and rewards saturate instead of wrapping: scores, coins and the
// enemy table's values are outside data.
//
// Main thread only.

#include <functional>
#include <map>
#include <utility>

class BattleRunningData {
public:
    static BattleRunningData data;

    // The best power (damage per second) among the player's weapons of each
    // family: machine gun, shotgun, sniper rifle, rocket launcher.
    static float _most_power_m;
    static float _most_power_s;
    static float _most_power_r;
    static float _most_power_b;

    int totalEnemies = 0;
    int enemiesLeft = 0;
    int combo = 0;
    int score = 0;
    int droppedCoins = 0;
    float hp = 0;
    float maxHp = 0;
    std::function<void(float)> progressCall = [](float) {};  // told hp / maxHp
    std::function<void()> hitCall = [] {};                   // a hit on the defence line
    std::function<void()> gameOverCall = [] {};              // hit points fell below 0
    int coinTop = 0;    // cap of an endless or farm run's mode coins
    int farmTarget = 0;  // enemies a farm run spawns
    float rageDefault = 0;
    float rageAdd = 0;
    float furyCost = 0;
    float fury = 0;
    std::map<int, int> itemUses;  // item id to uses in this battle
    bool hitMark = false;
    bool furyReady = false;
    std::map<int, int> normalChapterOf;  // normal level id to chapter number, from 1
    std::map<int, int> eliteChapterOf;   // elite level id to chapter number, from 1
    int scoreMultiplier = 0;  // campaign: 1 normal, 2 elite; endless and farm: the difficulty 1 to 3
    int chapterNumber = 0;    // of the campaign level played; 0 when no chapter lists it
    int spawnedEnemies = 0;

    // Numbers the chapters 1, 2, ... in chapter table order and enters
    // every level of a chapter's normal and elite lists with that number;
    // a level listed twice keeps the later chapter. Levels no chapter lists
    // keep the entries they had.
    void readLevelNumber();
    // chapterNumber = the level's number in the map of its type (0 normal,
    // 1 elite; a level missing from the map is entered with 0). A level of
    // any other type leaves chapterNumber as it was.
    void setLevel(int levelId);
    // The level's chapter number minus 1, from the normal map for type 0
    // and the elite map for any other type (a missing level is entered with
    // 0, so it yields -1).
    int getPlayableChapterIdx(int levelId);
    void setCoinTop(int n) { coinTop = n; }
    void setFarm(int n) { farmTarget = n; }

    // --- set-up ------------------------------------------------------------
    // The best power of each family among the player's visible weapons: a
    // row of level 0 counts nothing; power = wAtk x wRate / 60.
    static void loadMostPower();
    // Hit points, fury start and gain from the role table; the fury cost is
    // 0.4 x "rageCost".
    void setCharacter(int id);
    // Start of play: counters, hit points, fury and the four battle items'
    // uses back to their start, the shot records cleared. The enemy total,
    // the multiplier, the chapter and the mode caps stay.
    void fullHP();

    // --- enemies -----------------------------------------------------------
    void setTotalEnemies(int n) { totalEnemies = enemiesLeft = n; }
    void farmTheWaves() { totalEnemies = enemiesLeft = farmTarget; }
    void outAnEnemy();
    int getEnemyNumbers() const { return enemiesLeft; }
    bool checkFarm() const { return spawnedEnemies >= farmTarget; }

    // --- score, combo, coins -------------------------------------------------
    void dropCoin(int n);
    int getDropCoin() const { return droppedCoins; }
    // Fury gain first, then n x scoreMultiplier points.
    void scoreUp(int n);
    int getScore() const { return score; }
    void comboUp();
    void comboBlock() { combo = 0; }
    int getCombo() const { return combo; }

    // --- hit points ------------------------------------------------------------
    // A negative d is a hit: the combo resets, hitCall runs, and hit points
    // below 0 become 0 and run gameOverCall; the line counts as hit. Any
    // other d is a heal, capped at maxHp. progressCall hears the fraction
    // last.
    void changeHP(float d);
    void healHP() { changeHP(maxHp / 3); }
    // hp / maxHp; 0 while maxHp is not above 0.
    float hpFraction() const;

    // --- fury --------------------------------------------------------------------
    // Unless the gauge is full: rageAdd more; past 1 it is full and the HUD
    // hears of it.
    void addCrazy();
    // Half a gauge more, topping a full gauge up to 1.
    void crazyUp();
    // Spends furyCost of a full gauge; below 0 it empties and is no longer
    // full.
    void useCrazy();
    void emptyCrazy() {
        furyReady = false;
        fury = 0;
    }
    float getCrazy() const { return fury; }

    // --- items and callbacks ------------------------------------------------------
    // The item's uses in this battle, one more; returns the new count.
    int useItem(int id);
    void setGetHitCall(std::function<void()> call) { hitCall = std::move(call); }
    void setProgressCall(std::function<void(float)> call) { progressCall = std::move(call); }
    // Also binds the game-over wave to the same action.
    void setGameOverCall(const std::function<void()>& call);

    // --- the guns' shot records ---------------------------------------------------
    // The gun layer hands these over; the running data includes no gun.
    // clear frees the battle's pull records and family flags, hitRate is the
    // percent of pulls that hit, fired tells whether a family (0 machine
    // gun, 1 shotgun, 2 sniper rifle, 3 rocket launcher) fired in this
    // battle. Before they are handed over no gun has fired: nothing to
    // clear, a hit rate of 100, no family.
    struct ShotRecords {
        void (*clear)() = nullptr;
        int (*hitRate)() = nullptr;
        bool (*fired)(int family) = nullptr;
    };
    static ShotRecords shotRecords;

    // --- rewards (integer arithmetic, truncated) ----------------------------------
    // Dropped coins + score x (chapter + 100) / 2000.
    int getGoldLevel() const;
    int getGoldLevelDefeated() const;
    // Dropped coins + score / 10.
    int getGoldEndless() const;
    // The smaller of score / 10 and coinTop.
    int getCoinEndless() const;
    // Dropped coins + the share of coinTop that the enemies out earned; no
    // share with a farm target of 0.
    int getGoldFarm() const;
    // The smaller of score / 30 and coinTop.
    int getCoinFarm() const;

    // Whether the star condition of LevelStarInfo row starId holds.
    bool checkStar(int starId);
};
