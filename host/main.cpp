// The desktop host program: see host/DesktopHost.h for its command line.

#include "host/DesktopHost.h"

int main(int argc, char** argv) { return host::runDesktopHost(argc, argv); }
