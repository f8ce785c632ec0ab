#pragma once
// Base fixture for battle-field tests that step frames as the battle scene
// runs them: hit views published, the battle clock ticked (which also sets
// the skeletons' step), the enemies' sound gate opened for the frame, then
// the engine's main loop (steps, actions, due workers, deferred deletes,
// release pool).

#include <string>

#include "app/LogicTimer.h"
#include "battle/BattleRunningData.h"
#include "enemies/NPC.h"
#include "enemies/NPCCoin.h"
#include "engine/AudioEngine.h"
#include "support/EngineFixture.h"

namespace holdline_test {

// Fresh running data (100 of 100 hit points, score times 1, 1000 enemies in
// the battle), the battle clocks at zero and unscaled, no enemy counted.
inline void freshBattleData() {
    BattleRunningData::data = BattleRunningData();
    BattleRunningData::data.hp = BattleRunningData::data.maxHp = 100;
    BattleRunningData::data.scoreMultiplier = 1;
    BattleRunningData::data.setTotalEnemies(1000);
    LogicTimer::clearTimer();
    LogicTimer::setTimeScale(1);
    LogicTimer::setLogicScale(1);
    NPC::clearEnemyCount();
}

// The same with the enemies' and the coins' sound gates shut.
inline void freshBattleDataGatesShut() {
    freshBattleData();
    NPC::_ableToPlayEffect = false;
    NPCCoin::_ableToPlayEffect = false;
}

class BattleFrameFixture : public EngineFixture {
protected:
    // unlockEffects false leaves the enemies' sound gate as the test set it.
    explicit BattleFrameFixture(bool unlockEffects = true) : _unlockEffects(unlockEffects) {}

    // One battle frame of dt seconds.
    void frame(float dt = 1.f / 60.f) {
        NPC::publishHitViews();
        LogicTimer::timerUpdate(dt);
        if (_unlockEffects) NPC::unlockEffectPlay(dt);
        director()->mainLoop(dt);
    }
    void frames(int n, float dt = 1.f / 60.f) {
        for (int i = 0; i < n; ++i) frame(dt);
    }
    // Frames of dt until pred holds, at most limit; how many ran.
    template <class Pred>
    int framesUntil(Pred pred, int limit, float dt = 1.f / 60.f) {
        int n = 0;
        while (!pred() && n < limit) {
            frame(dt);
            ++n;
        }
        return n;
    }

    // The times an effect of that sound name (any, when empty) reached the
    // audio engine.
    static int effects(const std::string& name) {
        int n = 0;
        for (const engine::AudioCall& call : engine::AudioEngine::getInstance()->getRecord())
            if (call.call == "playEffect" && (name.empty() || call.arguments.rfind("ost/sfx/" + name + ".mp3", 0) == 0))
                ++n;
        return n;
    }
    // Enemies in the registry.
    static size_t registered() {
        NPC::RegistryLock lock;
        return NPC::LivingNPCs.size();
    }

private:
    bool _unlockEffects;
};

}  // namespace holdline_test
