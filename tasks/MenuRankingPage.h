#pragma once
// The ranking popup of the endless and farm lobbies, shown over the lobby
// once the profile has filled its ranking list. For now it is an empty node
// whose popUp shows nothing; the options page brings its contents.

#include "engine/Node.h"

class MenuRankingPage : public engine::Node {
public:
    // A new autoreleased popup, or null when it cannot be built.
    static MenuRankingPage* createPage();

    void popUp();

protected:
    MenuRankingPage() = default;
    ~MenuRankingPage() override = default;
};
