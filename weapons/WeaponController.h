#pragma once
// The weapon controller of the running battle, so far only what the
// tutorial wave asks of it: cutting the touch that is held. Touch aiming and
// firing grow here.

class WeaponController {
public:
    static inline WeaponController* _running_controller = nullptr;

    // Counts the cuts until the controller owns a touch listener.
    void blockTouch() { ++touchBlocks; }
    int touchBlocks = 0;
};
