#include "enemies/NPC.h"

std::vector<int> NPC::killed_id;
std::vector<int> NPC::attached_weapon;
