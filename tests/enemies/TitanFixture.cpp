/*
 * Loads the titan family over the base enemy field and finds the stains on its world.
 */
#include "TitanFixture.h"

#include "support/TitanWorld.h"

namespace enemy_test {

void TitanFixture::preloadTitans() {
    NpcTitan::preloadStyles();
    NpcThrower::preloadStyles();
    NpcStander::preloadStyles();
    NpcDefenser::preloadStyles();
}

void TitanFixture::SetUp() {
    FamilyFixture::SetUp();
    holdline_test::addTitanWorld();
    holdline_test::addTitanRows();
    preloadTitans();
}

// Looks at direct children only. The pointers are borrowed, so use them while the world still
// holds the sprites.
std::vector<engine::Sprite*> TitanFixture::stains() const {
    std::vector<engine::Sprite*> found;
    for (engine::Node* child : world->getChildren())
        if (child->getLocalZOrder() == -1)
            if (auto* s = dynamic_cast<engine::Sprite*>(child)) found.push_back(s);
    return found;
}

}  // namespace enemy_test
