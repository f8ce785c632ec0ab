#pragma once
// The desktop host program: its command line and its frame loop.
//
//   holdline [--assets DIR] [--data DIR] [--frames N] [--script FILE]
//            [--screenshot FRAME:FILE]... [--seed N] [--quiet]
//            [--window [--scale F]] [--help]
//
// Options also take the form --name=value. Bad options, bad numbers and
// unreadable files are reported on standard error with exit code 2.
// With --frames the clock is stepped and N frames of 1/60 s run as fast as
// possible; without it the loop runs in real time at 60 frames a second
// until SIGINT/SIGTERM or Director::end(). However the loop ends, the
// director's end step (Director::shutdown) follows before the run returns,
// so the scenes exit, a real-time run's workers have ended, and nothing
// waits in the engine's queues. Whenever the running scene
// changes one line "frame N: scene NAME" goes to standard output; --quiet
// drops the informational log lines of the engine and the game (warnings
// and errors still go to standard error).
//
// Start-up: the asset root and the writable folder are set, then the
// application (setHostApplication) gets its host entry, surface attributes
// and launch calls, which run the first scene; then the renderer is made
// (without an OpenGL ES context the run goes on without drawing, said once
// on standard error). --screenshot FRAME:FILE writes the frame drawn by
// FRAME's mainLoop; a screenshot that cannot be written (no renderer, a
// frame the run never reaches, a failed write) is reported and makes the
// exit code 1.
//
// --window shows the run in a window (host/GameWindow.h) and takes the
// mouse as finger 0; everything else works as without it (a screenshot
// reads the window's frame; closing the window ends the run as SIGINT
// does). Without a display it exits 2 with one line saying why.
//
// Pause and resume: SIGUSR1 (or requestEnterBackground) and SIGUSR2 (or
// requestEnterForeground) reach the application's enter-background and
// enter-foreground calls before the next frame; a request for the state
// the host is already in is ignored, and of several requests between two
// frames the last one counts. Before the enter-background call the touches
// queued so far are delivered (Director::deliverQueuedTouches), so the
// cancels of the touches the window ended when minimised arrive before the
// game stops. Without an application the director's frame loop is stopped
// and started directly.

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

namespace host {

struct HostOptions {
    std::string assets;  // empty: defaultAssetRoot()
    std::string data;    // empty: defaultDataDir()
    bool stepped = false;
    unsigned long long frames = 0;
    std::string script;
    std::vector<std::pair<unsigned, std::string>> screenshots;  // after frame, PNG path
    bool hasSeed = false;
    uint32_t seed = 0;
    bool quiet = false;
    bool window = false;
    float scale = 0.f;  // 0: the window fits the screen
    bool help = false;
};

// Parses argv[1..argc-1]. False with a one-line message in error on a bad
// option, a missing or bad value, or an unexpected argument.
bool parseHostOptions(int argc, const char* const* argv, HostOptions* options, std::string* error);

// The usage text of --help.
std::string hostUsage();

// $XDG_DATA_HOME/holdline when XDG_DATA_HOME is set and absolute, else
// $HOME/.local/share/holdline; empty when neither can be known.
std::string defaultDataDir();
// The built sample package: "assets" next to the program (build/assets
// for build/holdline); empty when the program's path cannot be read.
std::string defaultAssetRoot();

// What the host drives of the game, in the order a phone's engine calls it.
struct HostApplication {
    std::function<void()> hostEntry;          // once, first
    std::function<void()> surfaceAttributes;  // before the renderer exists
    std::function<bool()> launch;             // runs the first scene
    std::function<void()> enterBackground;
    std::function<void()> enterForeground;
};

// The application of the next runs. With an empty launch the host runs
// the first-scene factory below instead (tests; the default).
void setHostApplication(HostApplication application);

// Ask for a pause / a resume before the next frame. Safe from any thread
// and from a signal handler.
void requestEnterBackground();
void requestEnterForeground();

// Replaces what the host runs as the first scene when no application is
// set (the default runs an empty scene with one layer). The factory must
// give the director a scene, e.g. through Director::runWithScene. An empty
// function restores the default.
void setFirstSceneFactory(std::function<void()> factory);

// The whole program; returns the exit code. The stream form is for tests.
int runDesktopHost(int argc, char** argv);
int runDesktopHost(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace host
