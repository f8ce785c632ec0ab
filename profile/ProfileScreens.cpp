/*
 * Keeps one unowned pointer to the installed screens, with a do-nothing instance standing in while
 * it is null.
 */
#include "profile/ProfileScreens.h"

namespace {

ProfileScreens* g_installed = nullptr;

}  // namespace

ProfileScreens& ProfileScreens::get() {
    static ProfileScreens silent;
    return g_installed ? *g_installed : silent;
}

void ProfileScreens::install(ProfileScreens* screens) { g_installed = screens; }
