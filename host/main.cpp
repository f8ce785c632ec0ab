// The desktop host program: see host/DesktopHost.h for its command line.
// It starts the game the way a phone's host does: the game's host entry,
// then the delegate's surface attributes and launch.

#include "app/AppDelegate.h"
#include "host/DesktopHost.h"

int main(int argc, char** argv) {
    host::setHostApplication(desktopHostApplication());
    return host::runDesktopHost(argc, argv);
}
