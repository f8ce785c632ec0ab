#pragma once
// The options page's account tab. For now only its account tag: the text id
// of a bound account's label and the stem of the share button's frames.
// "0" until an account check starts, then "Platform_" followed by the host's
// account type.

#include <string>

class MenuOptionPageAccount {
public:
    static std::string _ptag;
};
