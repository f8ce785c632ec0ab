#pragma once
// The battle HUD, so far only the pointer to the running one and the
// notice that the fury gauge is full. The bars, counters, fury button and
// item callbacks grow here.

class GamePlayUI {
public:
    static inline GamePlayUI* _running_ui = nullptr;

    void onCrazyAvaliable() {}
};
