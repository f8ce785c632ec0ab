// Every test program runs with the screens the app installs at launch, so a
// profile request shows its overlay and boxes in tests as in the game. A
// test of the profile without screens puts the silent default back itself
// (ProfileScreens::install(nullptr)) and reinstalls these when it ends.
#include <gtest/gtest.h>

#include "app/AppProfileScreens.h"

namespace {

class AppScreensInstalled : public ::testing::Environment {
public:
    void SetUp() override { AppProfileScreens::install(); }
};

[[maybe_unused]] ::testing::Environment* const kInstalled =
    ::testing::AddGlobalTestEnvironment(new AppScreensInstalled);

}  // namespace
