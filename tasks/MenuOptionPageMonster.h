#pragma once
// An enemy row of the record tab: the enemy's portrait, its kills and its
// score (kills x the enemy's point, worked in 64 bits). A kind never killed
// shows a black portrait at opacity 129.

#include <cstdint>

#include "engine/Sprite.h"
#include "profile/ProfileRecords.h"

class NumberView;

class MenuOptionPageMonster : public engine::Sprite {
public:
    static constexpr uint8_t kUnknownOpacity = 129;

    static MenuOptionPageMonster* createPage();

    using engine::Sprite::init;
    bool init() override;
    void onExit() override;

    void setData(EnemyInfoData data);

    engine::Sprite* _icon = nullptr;
    NumberView* _kills_view = nullptr;
    NumberView* _score_view = nullptr;
    // What the last setData scored.
    int64_t _score = 0;

protected:
    MenuOptionPageMonster() = default;
    ~MenuOptionPageMonster() override = default;
};
