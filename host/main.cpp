// The desktop host program: see host/DesktopHost.h for its command line.
// It starts the game the way a phone's host does: the game's host entry,
// then the delegate's surface attributes and launch.

#include <chrono>
#include <thread>

#include "app/AppDelegate.h"
#include "engine/Clock.h"
#include "host/DesktopHost.h"

int main(int argc, char** argv) {
    host::setHostApplication(desktopHostApplication());
    const int code = host::runDesktopHost(argc, argv);
    // A real-time run may end while a worker still loads or writes (the
    // login scene's table load, a sound call): let it finish before the
    // process goes. Stepped workers only run in their turn, so a stepped
    // run does not wait for them.
    if (engine::Clock::getMode() == engine::Clock::Mode::RealTime)
        while (engine::Clock::liveWorkers() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return code;
}
