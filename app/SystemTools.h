#pragma once
// The host activity's services: short tips over the game, a web view and a
// restart of the app. Each does nothing on a host that lacks it.

#include <string>

class SystemTools {
public:
    static void popTip(const std::string& text);
    static void restartGameApp();
    // Web views on the game's store page and on its contact address.
    static void rateUs();
    static void contactUs();

    static const char* const kStorePage;
    static const char* const kContactAddress;
};
