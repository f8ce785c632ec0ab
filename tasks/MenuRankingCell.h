#pragma once
// One row of the ranking popup: rank, score and nickname. The first three
// ranks show their medal instead of the number; the others show the rank
// with at least two digits ("04", "100"). The popup sets the rank (the
// row's place in the list) before setData.

#include "engine/Label.h"
#include "engine/Sprite.h"
#include "profile/ProfileRecords.h"

class MenuRankingCell : public engine::Sprite {
public:
    static MenuRankingCell* createPage();

    using engine::Sprite::init;
    bool init() override;
    void onExit() override;

    void setData(RankingData data);

    int _rank = 0;
    engine::Sprite* _medal = nullptr;
    engine::Label* _rank_label = nullptr;
    engine::Label* _score_label = nullptr;
    engine::Label* _name_label = nullptr;

protected:
    MenuRankingCell() = default;
    ~MenuRankingCell() override = default;
};
