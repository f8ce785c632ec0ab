#pragma once
// The pre-battle character selector. Until it is built getInstance yields
// null (and logs once that it is not built yet), so callers go through it
// with a null check and a tap on a level only stores the level.

#include "engine/Node.h"

class MenuCharacterSelecter : public engine::Node {
public:
    static MenuCharacterSelecter* getInstance();

    void rebuildCharacterList() {}
    void popUp() {}

protected:
    MenuCharacterSelecter() = default;
};
