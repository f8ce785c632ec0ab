#pragma once
// The home page on the built sample package: the menu fixture's profile
// (logged in, type 1), the package's tables loaded, the local time zone
// fixed at JST-9 (nine hours ahead of UTC, no summer time), and a profile
// without tasks, events, roles, weapons or red points, guide key 7 at 0,
// level 1008 unlocked, endless and farm attempts left and no cooldown.
//
// home() builds the page as the menu does (the first page of the menu, so
// at once) and lets its entry slide end.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "menu/MenuMainPage.h"
#include "menu/MenuMainPageCell.h"
#include "support/MenuFixture.h"
#include "support/ZoneScope.h"

namespace menu_test {

class HomeFixture : public MenuFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // The profile state SetUp gives (again, for a table of cases).
    void freshProfile();
    // Table lines of the endless and farm tables, in their file form.
    static std::string endlessRow(int id, int type, int dayClass, int unlockStar);
    static std::string farmRow(int id, int type, int unlockStar, int recoverTime = 60, int maxMonster = 30);
    // The running menu with a home page on it; its stars are set after the
    // menu's own recount.
    MenuMainPage* home(int totalStars = 0);
    // Seconds since 1970 of local noon on a day of the year (0 for 1 January).
    static int64_t localNoon(int year, int dayOfYear);
    // The stored elite day as text; "" when the file is missing.
    static std::string storedEliteDay();

    MenuScene* menu = nullptr;

private:
    std::optional<holdline_test::ZoneScope> _zone;
};

}  // namespace menu_test
