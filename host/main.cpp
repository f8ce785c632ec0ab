// The desktop host program: see host/DesktopHost.h for its command line.
// It starts the game the way a phone's host does: the game's host entry,
// then the delegate's surface attributes and launch.

#include "app/AppDelegate.h"
#include "host/DesktopHost.h"

int main(int argc, char** argv) {
    host::setHostApplication(desktopHostApplication());
    // A real-time run may end while a worker still loads, writes or tests a
    // bullet: the host's end step (Director::shutdown) waits for the workers
    // and destroys what they let go of before this returns.
    return host::runDesktopHost(argc, argv);
}
