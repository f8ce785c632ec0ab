/*
 * Creates the trial battle's panel; all its set-up is the inherited initLayer call.
 */
#include "battle/GameTrailUI.h"

#include <new>

GameTrailUI* GameTrailUI::create() {
    auto* panel = new (std::nothrow) GameTrailUI;
    return engine::finishCreate(panel, panel && panel->init());
}

bool GameTrailUI::init() { return initLayer(0); }
