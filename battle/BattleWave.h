#pragma once
// The class-wide holder of the level the next battle loads and of that
// level's header. The level reader fills the header; the map builder and
// the bridge gunners read it.

#include <string>

// The level header: the map and the two bridge gunners.
struct BattleOptions {
    int sceneType = 0;  // the map, 0 to 12; another value builds no map pieces
    bool leftSoldier = false;
    float leftInterval = 0;  // seconds between shots
    float leftDamage = 0;    // per shot
    bool rightSoldier = false;
    float rightInterval = 0;
    float rightDamage = 0;
};

class BattleWave {
public:
    // The level file name to load; the last battle set-up's choice.
    static inline std::string selectedFile = "1001.csv";
    static inline BattleOptions options;
    // The endless run's attack and hit-point multipliers (stored, not read
    // by the battle).
    static inline float _attack_m = 0;
    static inline float _hp_m = 0;

    // attack and hitPoints are table values scaled by 10000.
    static void setPointsMultiple(float attack, float hitPoints);

    static void selectetFile(const std::string& name);
    // The most-power values first, then the level of selectedFile: its
    // header into options, its waves into EnemyWave::currentBattleList.
    static void loadWaves();
};
