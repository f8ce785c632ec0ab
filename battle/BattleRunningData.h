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
// The profile's battle set-ups use what is built here: the score
// multiplier, the chapter number of the chosen level (setLevel), the chapter
// index of a level (getPlayableChapterIdx), the numbering itself
// (readLevelNumber) and the endless and farm caps. The per-battle rules
// (hit points, fury, score, rewards, stars) come with the battle scene; the
// three callbacks hold do-nothing callables until the scene and the HUD
// register theirs.
//
// Main thread only.

#include <functional>
#include <map>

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
};
