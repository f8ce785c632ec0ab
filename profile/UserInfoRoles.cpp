// The role rules: reading, buying and equipping roles.

#include "engine/Log.h"
#include "profile/ProfileText.h"
#include "profile/UserInfo.h"

using profile_text::recordOf;

// Looks roles up in _roles by way of _role_index, and saves the whole role list after a purchase
// or an equipment change. Reading an unknown role gives a fresh RoleData made from the id alone;
// it is a copy, so changing the result does not change the profile. Buying enters a missing role
// first, while equipping or unloading one leaves the records as they are.
RoleData UserInfo::getRoleDataById(int roleId) {
    if (const RoleData* role = recordOf(_roles, _role_index, roleId)) return *role;
    return RoleData(roleId);
}

bool UserInfo::isCharacterAvailable(int roleId) {
    const RoleData* role = recordOf(_roles, _role_index, roleId);
    return role && role->owned;
}

void UserInfo::buyRoleById(int roleId) {
    if (!recordOf(_roles, _role_index, roleId)) pushNewRole(RoleData(roleId));
    // Looked up again because pushNewRole may have entered the role; a null here means it did not.
    RoleData* role = recordOf(_roles, _role_index, roleId);
    if (!role) {
        engine::logWarning(profile_text::kTag, "role " + std::to_string(roleId) + " is not in the character table");
        return;
    }
    role->owned = true;
    writeRole();
    updataRoleRed();
}

void UserInfo::setRoleEquipById(int roleId, int machine, int rifle, int shotgun, int rocket) {
    if (RoleData* role = recordOf(_roles, _role_index, roleId)) {
        // A value of zero or less keeps the slot as it is. The field order differs from the
        // parameter order: shotgun goes to equip1 and rifle to equip2.
        if (machine > 0) role->equip0 = machine;
        if (shotgun > 0) role->equip1 = shotgun;
        if (rifle > 0) role->equip2 = rifle;
        if (rocket > 0) role->equip3 = rocket;
    }
    writeRole();
}

void UserInfo::unloadRoleEquipById(int roleId, int slot) {
    if (RoleData* role = recordOf(_roles, _role_index, roleId)) {
        int* slots[] = {&role->equip0, &role->equip1, &role->equip2, &role->equip3};
        // -1 marks the slot as empty. A slot outside 0 to 3 changes nothing.
        if (slot >= 0 && slot <= 3) *slots[slot] = -1;
    }
    writeRole();
}
