#pragma once
// The application delegate: what the host drives of the game.
//
// The host loads the game and calls holdlineHostEntry once; that makes the
// delegate (replacing and deleting an earlier one). The host then calls
// setSurfaceAttributes before its rendering surface exists, launch once
// when its view and frame loop are ready, and enterBackground /
// enterForeground each time it is paused and resumed. All on the main
// thread.
//
// launch: the profile's screens (AppProfileScreens) installed, the window
// (titled with text "Game_Title", made only when the director has no view
// yet), the 640 x 1136 design size with the show-all policy when frame
// height / width is below 1.499 or above 1.775 and fixed width otherwise,
// premultiplied alpha for PVR images, RGBA4444 as the default texture
// format, 1/60 s frames, then the health-tip scene as the first scene, with
// the profile's resume hook cleared.

#include "host/DesktopHost.h"

class AppDelegate {
public:
    AppDelegate();
    ~AppDelegate();
    AppDelegate(const AppDelegate&) = delete;
    AppDelegate& operator=(const AppDelegate&) = delete;

    // The delegate the host entry made, or null before it ran.
    static AppDelegate* current();

    // Red, green, blue, alpha 8 bits, depth 24, stencil 8.
    void setSurfaceAttributes();
    // Always true.
    bool launch();
    // Stops the frame loop, nothing more.
    void enterBackground();
    // Restarts the frame loop, then runs the profile's resume hook.
    void enterForeground();
};

// The host entry: its argument (the host's JNI environment) is not read.
extern "C" void holdlineHostEntry(void* jniEnv);

// The desktop host's calls into the game: the host entry, then the current
// delegate's steps.
host::HostApplication desktopHostApplication();
