/*
 * Runs the game as a desktop program: it turns the command line into a configured engine, starts
 * the application, drives the frames and takes everything down again. Options, script and folders
 * are checked before the engine is set up, so a bad command line ends early with code 2. The frame
 * loop has a stepped form with a fixed step and a real-time form that measures time and sleeps.
 * Signal handlers do no work themselves: they set flags that the loop polls between frames.
 * Teardown order matters, because the scenes need the renderer and the renderer needs the window.
 */
#include "host/DesktopHost.h"

#include <signal.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <memory>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <sstream>
#include <thread>

#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/GLRenderer.h"
#include "engine/GLView.h"
#include "engine/Layer.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/Screenshot.h"
#include "engine/UserDefault.h"
#include "host/GameWindow.h"
#include "host/TouchScript.h"

namespace host {
namespace {

namespace fs = std::filesystem;

// A function-local static is built on first use, so a setter called during static initialisation
// still finds it ready; hostApplication() works the same way.
std::function<void()>& firstSceneFactory() {
    static std::function<void()> factory;
    return factory;
}

HostApplication& hostApplication() {
    static HostApplication application;
    return application;
}

// The fallback when neither a launch hook nor a scene factory is set. If creation fails no scene
// is queued, and runDesktopHost() then reports that there is none to run.
void runEmptyScene() {
    engine::Scene* scene = engine::Scene::create();
    engine::Layer* layer = engine::Layer::create();
    if (!scene || !layer) return;
    scene->addChild(layer);
    engine::Director::getInstance()->runWithScene(scene);
}

// A type that a signal handler may write; the real-time loop reads it before each frame.
volatile sig_atomic_t g_stopRequested = 0;

void onStopSignal(int) { g_stopRequested = 1; }

// The last pause or resume asked for and not yet applied.
enum LifecycleRequest : int { kNoRequest, kBackground, kForeground };
// A single slot, so the latest request wins: a pause followed by a resume before the next frame
// leaves kForeground, which does nothing if the game never went to the background.
std::atomic<int> g_lifecycleRequest{kNoRequest};
static_assert(std::atomic<int>::is_always_lock_free, "set from signal handlers");

void onBackgroundSignal(int) { requestEnterBackground(); }
void onForegroundSignal(int) { requestEnterForeground(); }

// SIGUSR1 and SIGUSR2 ask for pause and resume while this lives.
class LifecycleSignals {
public:
    LifecycleSignals() {
        // Cleared before the handlers are installed, so a request left over from earlier does not
        // act on this run, while one arriving from here on is kept.
        g_lifecycleRequest = kNoRequest;
        struct sigaction action {};
        sigemptyset(&action.sa_mask);
        action.sa_handler = onBackgroundSignal;
        sigaction(SIGUSR1, &action, &_oldUsr1);
        action.sa_handler = onForegroundSignal;
        sigaction(SIGUSR2, &action, &_oldUsr2);
    }
    ~LifecycleSignals() {
        sigaction(SIGUSR1, &_oldUsr1, nullptr);
        sigaction(SIGUSR2, &_oldUsr2, nullptr);
        // Cleared after the old handlers are back; the other way round, a late signal could leave
        // a request behind.
        g_lifecycleRequest = kNoRequest;
    }
    LifecycleSignals(const LifecycleSignals&) = delete;
    LifecycleSignals& operator=(const LifecycleSignals&) = delete;

private:
    struct sigaction _oldUsr1 {}, _oldUsr2 {};
};

// Hands a pending pause or resume to the application.
class Lifecycle {
public:
    // Keeps a reference, so the application object must outlive this one.
    explicit Lifecycle(const HostApplication& application) : _application(application) {}
    void applyRequest() {
        // Reads and clears in one step, so a signal arriving at this moment is either taken now or
        // left for the next frame. _background then makes a repeated pause or resume do nothing.
        const int request = g_lifecycleRequest.exchange(kNoRequest);
        if (request == kBackground && !_background) {
            _background = true;
            // A touch the window ended on the way (a held button or finger
            // cancelled by minimising) reaches the game before it stops.
            engine::Director::getInstance()->deliverQueuedTouches();
            engine::log("host", "enter background");
            // A hook replaces the default: when it is set, the director's animation is not stopped
            // here as well. The resume below follows the same rule.
            if (_application.enterBackground)
                _application.enterBackground();
            else
                engine::Director::getInstance()->stopAnimation();
        } else if (request == kForeground && _background) {
            _background = false;
            engine::log("host", "enter foreground");
            if (_application.enterForeground)
                _application.enterForeground();
            else
                engine::Director::getInstance()->startAnimation();
        }
    }

private:
    const HostApplication& _application;
    bool _background = false;
};

// SIGINT and SIGTERM stop the real-time loop while this lives.
class StopSignals {
public:
    StopSignals() {
        // Reset first; otherwise the signal that ended an earlier run in this process would stop
        // this one before its first frame.
        g_stopRequested = 0;
        struct sigaction action {};
        action.sa_handler = onStopSignal;
        sigemptyset(&action.sa_mask);
        sigaction(SIGINT, &action, &_oldInt);
        sigaction(SIGTERM, &action, &_oldTerm);
    }
    ~StopSignals() {
        sigaction(SIGINT, &_oldInt, nullptr);
        sigaction(SIGTERM, &_oldTerm, nullptr);
    }
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

private:
    struct sigaction _oldInt {}, _oldTerm {};
};

// Everything the run prints goes through here, so worker log lines and the
// scene lines do not interleave mid-line.
class HostOutput {
public:
    HostOutput(std::ostream& out, std::ostream& err, bool quiet) : _out(out), _err(err), _quiet(quiet) {
        // The sink captures this, so the object must stay where it is (copying is deleted), and
        // the destructor puts the previous sink back before the mutex goes away.
        _previousSink = engine::setLogSink([this](engine::LogLevel level, const std::string& tag,
                                                  const std::string& message) { logLine(level, tag, message); });
    }
    ~HostOutput() { engine::setLogSink(_previousSink); }
    HostOutput(const HostOutput&) = delete;
    HostOutput& operator=(const HostOutput&) = delete;

    void line(const std::string& text) {
        std::lock_guard<std::mutex> lock(_mutex);
        _out << text << std::endl;
    }
    void errorLine(const std::string& text) {
        std::lock_guard<std::mutex> lock(_mutex);
        _err << "holdline: " << text << std::endl;
    }

private:
    void logLine(engine::LogLevel level, const std::string& tag, const std::string& message) {
        std::lock_guard<std::mutex> lock(_mutex);
        // Informational lines go to the normal stream unless quiet is set; warnings and errors go
        // to the error stream regardless of it.
        if (level == engine::LogLevel::Info) {
            if (!_quiet) _out << tag << ": " << message << std::endl;
        } else {
            _err << tag << ": " << (level == engine::LogLevel::Error ? "error: " : "warning: ") << message
                 << std::endl;
        }
    }

    std::ostream& _out;
    std::ostream& _err;
    bool _quiet;
    std::mutex _mutex;
    engine::LogSink _previousSink;
};

// An inline value ("--data=x") wins; otherwise the next argument is consumed by advancing *i, so
// the caller's loop does not see it again. With "--frames 60" at index 1, *i becomes 2. The next
// argument is taken even if it looks like an option, and an empty value is refused in both forms.
bool takeValue(const std::string& name, const std::string* inlineValue, int argc, const char* const* argv, int* i,
               std::string* value, std::string* error) {
    if (inlineValue) {
        *value = *inlineValue;
    } else if (*i + 1 < argc) {
        *value = argv[++*i];
    } else {
        *error = name + " needs a value";
        return false;
    }
    if (value->empty()) {
        *error = name + " needs a value";
        return false;
    }
    return true;
}

bool parseScreenshot(const std::string& value, std::pair<unsigned, std::string>* shot) {
    // Splits at the first colon, so the file name may contain more: "12:a:b.png" means frame 12
    // and file "a:b.png". The upper limit UINT_MAX makes the cast below lossless, and frame 0 is
    // refused because frames count from 1.
    size_t colon = value.find(':');
    if (colon == std::string::npos || colon + 1 == value.size()) return false;
    long long frame = 0;
    if (!parseWholeNumber(value.substr(0, colon), 1, UINT_MAX, &frame)) return false;
    *shot = {static_cast<unsigned>(frame), value.substr(colon + 1)};
    return true;
}

// Queues the script's touches of one frame; next walks the sorted list.
void queueTouches(const std::vector<ScriptTouch>& script, unsigned frame, size_t* next) {
    engine::Director* director = engine::Director::getInstance();
    // *next persists between frames, so a touch is queued once. With touches at frames 1, 1 and 3,
    // frame 1 queues two, frame 2 none and frame 3 the last. The script must be sorted by frame,
    // or an early touch behind a later one would wait for it.
    for (; *next < script.size() && script[*next].frame <= frame; ++*next) {
        const ScriptTouch& t = script[*next];
        director->queueDesignTouch(t.phase, t.finger, t.point);
    }
}

// Writes the screenshots asked for after this frame; false when one failed.
bool takeScreenshots(const HostOptions& options, unsigned frame, HostOutput& output) {
    // A failed screenshot does not stop the loop, so the others asked for after the same frame are
    // still tried.
    bool ok = true;
    for (const auto& shot : options.screenshots) {
        if (shot.first != frame) continue;
        std::string why;
        if (!engine::saveScreenshot(shot.second, &why)) {
            output.errorLine("screenshot of frame " + std::to_string(frame) + " not written to " + shot.second +
                             ": " + why);
            ok = false;
        }
    }
    return ok;
}

// With a window its events come first in a frame and its picture is shown
// after the screenshots were read from it.
int runFrames(const HostOptions& options, const std::vector<ScriptTouch>& script, unsigned* frame,
              HostOutput& output, Lifecycle& lifecycle, GameWindow* window) {
    engine::Director* director = engine::Director::getInstance();
    // Without a window this is constantly true. As the loop condition it polls events before
    // applyRequest(), so a pause or resume requested during polling takes effect in the same
    // frame.
    auto windowOpen = [window] { return !window || window->pollEvents(); };
    auto present = [window] {
        if (window) window->present();
    };
    size_t next = 0;
    const float dt = 1.0f / 60.0f;
    bool shotsOk = true;
    // Kept apart from *frame, which has already moved on when the loop ends: after a full run of
    // 10 frames *frame is 11 and lastFrame is 10. It stays 0 when no frame ran.
    unsigned lastFrame = 0;
    if (options.stepped) {
        // The counter belongs to the caller, whose scene callback prints it, so a scene change is
        // reported with the frame in which it happens.
        for (*frame = 1; *frame <= options.frames && windowOpen(); ++*frame) {
            lifecycle.applyRequest();
            queueTouches(script, *frame, &next);
            // Read before the step: if the game asks to end during frame 10, frame 11 still runs
            // so that the director can empty itself, and then the loop leaves.
            bool ending = director->isEnding();
            director->mainLoop(dt);
            lastFrame = *frame;
            // The call stands left of && on purpose: in the other order, one failure would skip
            // the screenshots of later frames.
            shotsOk = takeScreenshots(options, *frame, output) && shotsOk;
            present();
            if (ending) break;  // that frame emptied the director
        }
    } else {
        // Installed for the real-time loop alone; a stepped run leaves SIGINT and SIGTERM as they
        // were.
        StopSignals signals;
        using clock = std::chrono::steady_clock;
        const auto interval = std::chrono::duration_cast<clock::duration>(
            std::chrono::duration<double>(director->getAnimationInterval()));
        auto last = clock::now();
        auto due = last;
        for (*frame = 1; !g_stopRequested && windowOpen(); ++*frame) {
            lifecycle.applyRequest();
            queueTouches(script, *frame, &next);
            auto now = clock::now();
            double elapsed = std::chrono::duration<double>(now - last).count();
            last = now;
            bool ending = director->isEnding();
            // The first frame and frames after a stall take a normal step.
            director->mainLoop(static_cast<float>(elapsed > 0.0 && elapsed < 0.25 ? elapsed : dt));
            lastFrame = *frame;
            shotsOk = takeScreenshots(options, *frame, output) && shotsOk;
            present();
            if (ending) break;
            // Adding to the planned time, not to the current one, keeps small delays from adding
            // up.
            due += interval;
            // A late loop starts afresh from now instead of rushing through missed frames. If a
            // frame was due at 116 ms but it is already 150 ms, due becomes 150, the sleep ends at
            // once, and the next frame is planned one interval after 150.
            if (due < clock::now()) due = clock::now();
            // A window that paces frames itself replaces the sleep; sleeping as well would wait
            // twice.
            if (!window || !window->pacesFrames()) std::this_thread::sleep_until(due);
        }
    }
    // next counts the touches already queued, so the difference is what was left over. This does
    // not change the exit code, unlike a missing screenshot.
    if (options.stepped && next < script.size())
        output.errorLine(std::to_string(script.size() - next) +
                         " touch events come after the last frame and were not played");
    // Asking for frame 12 in a run that ended after frame 10 is an error and makes the run return
    // 1.
    for (const auto& shot : options.screenshots) {
        if (shot.first <= lastFrame) continue;
        output.errorLine("screenshot of frame " + std::to_string(shot.first) + " not written to " + shot.second +
                         ": the run ended after frame " + std::to_string(lastFrame));
        shotsOk = false;
    }
    return shotsOk ? 0 : 1;
}

}  // namespace

bool parseHostOptions(int argc, const char* const* argv, HostOptions* options, std::string* error) {
    // Parsed into a local, so *options stays untouched when an argument is refused.
    HostOptions o;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        std::string name = arg, inlineText;
        const std::string* inlineValue = nullptr;
        size_t eq = arg.find('=');
        // Splits at the first '=', so "--data=/a=b" gives the value "/a=b". The pointer, not the
        // text, records that a value was given, which lets "--data=" be refused as empty.
        if (arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            name = arg.substr(0, eq);
            inlineText = arg.substr(eq + 1);
            inlineValue = &inlineText;
        }
        // For options without a value; "--quiet=yes" is an error, not a true flag.
        auto flag = [&](bool* target) {
            if (inlineValue) {
                *error = name + " takes no value";
                return false;
            }
            *target = true;
            return true;
        };
        std::string value;
        if (name == "--help") {
            if (!flag(&o.help)) return false;
        } else if (name == "--quiet") {
            if (!flag(&o.quiet)) return false;
        } else if (name == "--window") {
            if (!flag(&o.window)) return false;
        } else if (name == "--scale") {
            if (!takeValue(name, inlineValue, argc, argv, &i, &value, error)) return false;
            char* end = nullptr;
            const double scale = std::strtod(value.c_str(), &end);
            // Refuses text without a number and text with trailing characters. The limits are
            // written as negated comparisons so that NaN, for which each comparison is false, is
            // refused as well.
            if (end == value.c_str() || *end != '\0' || !(scale >= GameWindow::kMinScale) ||
                !(scale <= GameWindow::kMaxScale)) {
                *error = "--scale needs a number from 0.1 to 8, not '" + value + "'";
                return false;
            }
            o.scale = static_cast<float>(scale);
        } else if (name == "--assets") {
            if (!takeValue(name, inlineValue, argc, argv, &i, &o.assets, error)) return false;
        } else if (name == "--data") {
            if (!takeValue(name, inlineValue, argc, argv, &i, &o.data, error)) return false;
        } else if (name == "--script") {
            if (!takeValue(name, inlineValue, argc, argv, &i, &o.script, error)) return false;
        } else if (name == "--frames") {
            if (!takeValue(name, inlineValue, argc, argv, &i, &value, error)) return false;
            long long frames = 0;
            // The limit matches the unsigned frame counter.
            if (!parseWholeNumber(value, 0, UINT_MAX, &frames)) {
                *error = "--frames needs a whole number from 0, not '" + value + "'";
                return false;
            }
            // Naming a frame count is what selects stepped time, even for --frames 0, which starts
            // the application but runs no frame.
            o.stepped = true;
            o.frames = static_cast<unsigned long long>(frames);
        } else if (name == "--seed") {
            if (!takeValue(name, inlineValue, argc, argv, &i, &value, error)) return false;
            long long seed = 0;
            if (!parseWholeNumber(value, 0, UINT32_MAX, &seed)) {
                *error = "--seed needs a whole number from 0 to 4294967295, not '" + value + "'";
                return false;
            }
            // Kept separately because 0 is a valid seed and must differ from no seed.
            o.hasSeed = true;
            o.seed = static_cast<uint32_t>(seed);
        } else if (name == "--screenshot") {
            if (!takeValue(name, inlineValue, argc, argv, &i, &value, error)) return false;
            std::pair<unsigned, std::string> shot;
            if (!parseScreenshot(value, &shot)) {
                *error = "--screenshot needs FRAME:FILE with FRAME from 1, not '" + value + "'";
                return false;
            }
            o.screenshots.push_back(shot);
        } else if (arg.rfind("-", 0) == 0) {
            *error = "unknown option '" + arg + "'";
            return false;
        } else {
            *error = "unexpected argument '" + arg + "'";
            return false;
        }
    }
    // Checked after the loop, so --scale may stand before or after --window.
    if (o.scale > 0.f && !o.window) {
        *error = "--scale needs --window";
        return false;
    }
    *options = o;
    return true;
}

// Repeats the names, limits and defaults that the parser and the two default functions below
// implement, so a change there needs one here.
std::string hostUsage() {
    return "usage: holdline [options]\n"
           "  --assets DIR            asset root (default: the built sample package next to the program)\n"
           "  --data DIR              writable folder (default: $XDG_DATA_HOME/holdline or\n"
           "                          ~/.local/share/holdline), created when missing\n"
           "  --frames N              run N frames of 1/60 s in stepped time as fast as possible, then exit\n"
           "  --script FILE           touch script: 'FRAME down|move|up X Y [FINGER]' a line, # comments\n"
           "  --screenshot FRAME:FILE write a PNG of the screen after FRAME (repeatable)\n"
           "  --seed N                seed of the shared random engine\n"
           "  --quiet                 no informational log lines\n"
           "  --window                show the game in a window, the left mouse button as the finger\n"
           "  --scale F               the window at F times 640 x 1136 (default: fit the screen)\n"
           "  --help                  this text\n"
           "SIGUSR1 (or minimising the window) sends the game to the background, SIGUSR2 (or restoring\n"
           "it) brings it back; closing the window ends the run as SIGINT does.\n";
}

std::string defaultDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is ignored and HOME is tried instead. An empty result tells the
    // caller that no folder could be worked out.
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/holdline";
    const char* home = std::getenv("HOME");
    if (home && home[0] != '\0') return std::string(home) + "/.local/share/holdline";
    return "";
}

std::string defaultAssetRoot() {
    std::error_code ec;
    // The link names the running program: for /opt/game/holdline the result is /opt/game/assets.
    // The error_code overload reports failure without throwing.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) return "";
    return (exe.parent_path() / "assets").string();
}

// The factory is consulted only when the application has no launch hook.
void setFirstSceneFactory(std::function<void()> factory) { firstSceneFactory() = std::move(factory); }

// A run copies the application when it starts, so a change made during a run applies to the next
// one.
void setHostApplication(HostApplication application) { hostApplication() = std::move(application); }

// Called from signal handlers as well, so these two must remain plain lock-free stores, with no
// logging, locking or allocation.
void requestEnterBackground() { g_lifecycleRequest = kBackground; }
void requestEnterForeground() { g_lifecycleRequest = kForeground; }

// Returns 0 for a completed run, 1 when a screenshot is missing or there was no scene to run, and
// 2 when the run was refused before its start. A failed launch is reported but does not end the
// run by itself: what counts is whether a scene exists afterwards.
int runDesktopHost(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // The parser skips index 0, so a program name is put there. The other pointers refer into
    // args, which outlives them.
    std::vector<const char*> argv{"holdline"};
    for (const std::string& a : args) argv.push_back(a.c_str());
    HostOptions options;
    std::string error;
    if (!parseHostOptions(static_cast<int>(argv.size()), argv.data(), &options, &error)) {
        err << "holdline: " << error << "\n" << "try 'holdline --help'" << std::endl;
        return 2;
    }
    if (options.help) {
        out << hostUsage() << std::flush;
        return 0;
    }
    auto fail = [&](const std::string& message) {
        err << "holdline: " << message << std::endl;
        return 2;
    };
    std::vector<ScriptTouch> script;
    if (!options.script.empty() && !loadTouchScript(options.script, &script, &error)) return fail(error);

    std::error_code ec;
    std::string assets = options.assets.empty() ? defaultAssetRoot() : options.assets;
    if (assets.empty() || !fs::is_directory(assets, ec))
        return fail("asset folder '" + assets + "' not found (use --assets DIR)");
    std::string data = options.data.empty() ? defaultDataDir() : options.data;
    if (data.empty()) return fail("no writable folder: set --data, XDG_DATA_HOME or HOME");
    // The error is not looked at here; the check on the next line decides, so a folder that
    // already exists passes.
    fs::create_directories(data, ec);
    if (!fs::is_directory(data, ec)) return fail("cannot create the writable folder '" + data + "'");

    if (options.window && !GameWindow::startDisplay(&error)) return fail(error);

    // Declared before the window and the renderer, so it is destroyed after them and log lines
    // from their teardown still pass through it.
    HostOutput output(out, err, options.quiet);
    engine::markMainThread();
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setSearchPaths({assets});
    if (!files->setWritablePath(data)) return fail("cannot use the writable folder '" + data + "'");
    engine::UserDefault::destroyInstance();  // the settings of this folder, not of an earlier run's
    // Before the launch, so random numbers drawn during start-up follow the seed too.
    if (options.hasSeed) engine::Random::seed(options.seed);
    if (!engine::Clock::setMode(options.stepped ? engine::Clock::Mode::Stepped : engine::Clock::Mode::RealTime))
        return fail("the clock cannot change its mode while stepped workers are alive");

    engine::Director* director = engine::Director::getInstance();
    const HostApplication application = hostApplication();  // a copy: the run keeps what it started with
    if (application.launch) {
        if (application.hostEntry) application.hostEntry();
        if (application.surfaceAttributes) application.surfaceAttributes();
    }
    // The window comes after the surface attributes and before the launch,
    // whose view takes its size; it outlives the renderer drawing into it.
    std::unique_ptr<GameWindow> window;
    if (options.window) {
        window = GameWindow::open(options.scale, options.stepped ? 0.0 : director->getAnimationInterval(), &error);
        if (!window) return fail(error);
    }
    unsigned frame = 1;  // the frame about to run; start-up counts as frame 1
    // Captures locals by reference, so it must be removed before this function returns. It is set
    // before the launch in order to report the first scene too.
    director->setSceneChangedCallback([&](engine::Scene* scene) {
        if (scene) output.line("frame " + std::to_string(frame) + ": scene " + scene->getSceneName());
    });
    LifecycleSignals lifecycleSignals;
    Lifecycle lifecycle(application);
    if (application.launch) {
        if (!application.launch()) output.errorLine("the application's launch failed");
    } else if (firstSceneFactory()) {
        firstSceneFactory()();
    } else {
        runEmptyScene();
    }
    // Shown after the launch, because the title comes from the view that the launch may create.
    if (window) {
        engine::GLView* view = director->getOpenGLView();
        window->show(view ? view->getTitle() : std::string());
    }
    // After launch, so the renderer takes the view's frame size.
    std::unique_ptr<engine::GLRenderer> renderer =
        window ? engine::GLRenderer::create(window->drawableSize()) : engine::GLRenderer::create();
    if (renderer)
        director->setRenderer(renderer.get());
    else
        output.errorLine("no OpenGL ES context: running without drawing");
    int code = 0;
    // The launch may have only queued its scene, so a next scene counts as well as a running one.
    if (!director->getRunningScene() && !director->getNextScene()) {
        output.errorLine("no first scene to run");
        code = 1;
    } else {
        code = runFrames(options, script, &frame, output, lifecycle, window.get());
    }
    // While the renderer still lives: the scenes' textures go with them.
    director->shutdown();
    // Detached before the reset below, so the director does not keep a pointer to a destroyed
    // renderer; one that someone else has set is left alone.
    if (director->getRenderer() == renderer.get()) director->setRenderer(nullptr);
    // Explicitly here, while the window still exists.
    renderer.reset();
    director->setSceneChangedCallback(nullptr);
    return code;
}

int runDesktopHost(int argc, char** argv) {
    // Drops the program name; with argc 0 both ends are argv and the list is empty.
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    return runDesktopHost(args, std::cout, std::cerr);
}

}  // namespace host
