#include "login/MenuOptionPageAccount.h"

std::string MenuOptionPageAccount::_ptag = "0";
