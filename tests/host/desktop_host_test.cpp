// The desktop host's command line and frame loop.

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <signal.h>

#include "app/AppDelegate.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/Layer.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/UserDefault.h"
#include "HostFixture.h"
#include "host/DesktopHost.h"

namespace {

namespace fs = std::filesystem;
using host_test::Args;

// The tests run the desktop host inside the test process and judge it by its exit code, its
// captured output and the state of the engine singletons afterwards. A test first installs what is
// to start, either a first-scene factory or a whole HostApplication, and may write a touch script;
// run then adds the fixture's assets and a data folder. The exit code is 2 for a refused command
// line or script, 1 for a screenshot that was not written, and 0 for a run that went as asked.
// Frame numbers come from the director's total, which starts at 1 with the first frame and stands
// still while the loop is stopped.
class DesktopHost : public host_test::HostFixture {
protected:
    DesktopHost() : HostFixture("host") {}
    // Runs the host with the fixture's asset root and a data folder yet to be made.
    int run(const Args& args) { return runHost(args, {}, "data/deeper"); }
    std::string writeScript(const std::string& text) {
        std::string path = (tmp / "script.txt").string();
        std::ofstream(path) << text;
        return path;
    }
    // The search resumes one character after each hit, so overlapping matches count too: "aa" is
    // found twice in "aaa".
    static size_t count(const std::string& text, const std::string& part) {
        size_t n = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
        return n;
    }
};

TEST_F(DesktopHost, BadCommandLinesExitWithTwoAndSayWhy) {
    struct Case {
        Args args;
        const char* message;
    };
    // The seed 4294967296 is 2 to the power of 32, one more than a 32-bit unsigned value can hold.
    // The screenshot cases lack a numeric frame, the colon and the file name in turn.
    const Case cases[] = {
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "ten"}, "--frames needs a whole number"},
        {{"--frames", "-3"}, "--frames needs a whole number"},
        {{"--seed", "4294967296"}, "--seed needs a whole number"},
        {{"--screenshot", "x:shot.png"}, "--screenshot needs FRAME:FILE"},
        {{"--screenshot", "5"}, "--screenshot needs FRAME:FILE"},
        {{"--screenshot", "5:"}, "--screenshot needs FRAME:FILE"},
        {{"--quiet=yes"}, "--quiet takes no value"},
        {{"--fast"}, "unknown option '--fast'"},
        {{"frames"}, "unexpected argument 'frames'"},
        {{"--script", "no-such-script.txt"}, "no-such-script.txt: cannot read"},
        {{"--assets", "no-such-folder"}, "asset folder 'no-such-folder' not found"},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const auto& a : c.args) shown += a + " ";
        SCOPED_TRACE(shown);
        EXPECT_EQ(run(c.args), 2);
        EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
        // Complaints belong on the error stream alone; normal output stays empty when the command
        // line is refused.
        EXPECT_EQ(out.str(), "");
        EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), nullptr) << "nothing ran";
    }
}

TEST_F(DesktopHost, OptionsAreRead) {
    // Both spellings, "--name=value" and "--name value", are mixed on purpose, also for the same
    // option. Repeated screenshot options add up in the order given instead of the last one
    // winning.
    const char* argv[] = {"holdline", "--frames=120", "--seed", "7", "--quiet", "--screenshot", "10:a.png",
                          "--screenshot=20:b/c.png", "--script", "s.txt", "--assets", "A", "--data=D"};
    host::HostOptions o;
    std::string error;
    ASSERT_TRUE(host::parseHostOptions(static_cast<int>(std::size(argv)), argv, &o, &error)) << error;
    EXPECT_TRUE(o.stepped);
    EXPECT_EQ(o.frames, 120u);
    EXPECT_TRUE(o.hasSeed);
    EXPECT_EQ(o.seed, 7u);
    EXPECT_TRUE(o.quiet);
    EXPECT_EQ(o.screenshots, (std::vector<std::pair<unsigned, std::string>>{{10, "a.png"}, {20, "b/c.png"}}));
    EXPECT_EQ(o.script, "s.txt");
    EXPECT_EQ(o.assets, "A");
    EXPECT_EQ(o.data, "D");
    EXPECT_FALSE(o.help);
}

TEST_F(DesktopHost, DefaultDataFolderFollowsXdgThenHome) {
    // The values are copied into strings at once, because the pointers getenv returns may no
    // longer hold them after setenv. The same variables are put back at the end, as the
    // environment is shared by the whole process.
    std::string oldXdg = getenv("XDG_DATA_HOME") ? getenv("XDG_DATA_HOME") : "";
    std::string oldHome = getenv("HOME") ? getenv("HOME") : "";
    setenv("HOME", "/home/someone", 1);
    setenv("XDG_DATA_HOME", "/xdg/data", 1);
    EXPECT_EQ(host::defaultDataDir(), "/xdg/data/holdline");
    // A relative path in this variable does not count, so the answer falls back to the folder
    // under HOME, just as when the variable is unset.
    setenv("XDG_DATA_HOME", "relative/ignored", 1);
    EXPECT_EQ(host::defaultDataDir(), "/home/someone/.local/share/holdline");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(host::defaultDataDir(), "/home/someone/.local/share/holdline");
    if (oldXdg.empty()) unsetenv("XDG_DATA_HOME"); else setenv("XDG_DATA_HOME", oldXdg.c_str(), 1);
    if (oldHome.empty()) unsetenv("HOME"); else setenv("HOME", oldHome.c_str(), 1);
    EXPECT_EQ(fs::path(host::defaultAssetRoot()).filename(), "assets");
}

TEST_F(DesktopHost, BadScriptLineStopsBeforeAnyFrame) {
    std::string script = writeScript("1 down 10 10\n2 up 10 10\n3 press 1 1\n");
    EXPECT_EQ(run({"--frames", "10", "--script", script}), 2);
    EXPECT_NE(err.str().find(script + ": line 3:"), std::string::npos) << err.str();
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(engine::Director::getInstance()->getTotalFrames(), 0u);
}

TEST_F(DesktopHost, SteppedRunPrintsTheFirstSceneOnceAndCreatesTheDataFolder) {
    EXPECT_EQ(run({"--frames", "10"}), 0) << err.str();
    // Ten frames show one scene, so there is one line: it reports a change of the running scene,
    // not each frame.
    EXPECT_EQ(count(out.str(), "frame "), 1u) << out.str();
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // test for a prefix.
    EXPECT_EQ(out.str().rfind("frame 1: scene ", 0), 0u) << out.str();
    EXPECT_EQ(engine::Director::getInstance()->getTotalFrames(), 10u);
    EXPECT_TRUE(fs::is_directory(tmp / "data/deeper"));
    EXPECT_EQ(engine::Clock::getMode(), engine::Clock::Mode::Stepped);
    auto* files = engine::FileUtils::getInstance();
    ASSERT_EQ(files->getSearchPaths().size(), 1u);
    // equivalent asks whether both paths lead to the same folder, so a trailing slash or another
    // spelling of the path makes no difference.
    EXPECT_TRUE(fs::equivalent(files->getSearchPaths()[0], tmp / "assets"));
    EXPECT_TRUE(fs::equivalent(files->getWritablePath(), tmp / "data/deeper"));
}

TEST_F(DesktopHost, SeedMakesTheSharedRandomEngineRepeat) {
    // No frame is played, so nothing may have drawn from the engine yet. The next value must be
    // the very first of a std::mt19937 with the same seed; a single earlier draw would shift the
    // sequence.
    ASSERT_EQ(run({"--frames", "0", "--seed", "12345"}), 0) << err.str();
    std::mt19937 expected(12345);
    EXPECT_EQ(engine::Random::next32(), expected());
}

TEST_F(DesktopHost, ScriptTouchesArriveInTheirFramesAndSceneChangesAreLogged) {
    std::vector<std::string> seen;
    host::setFirstSceneFactory([&] {
        auto* scene = engine::Scene::create();
        auto* layer = engine::Layer::create();
        scene->addChild(layer);
        auto* listener = engine::EventListenerTouchOneByOne::create();
        // This helper refers to the test's own list, which outlives the run. The handlers below
        // copy the helper itself, because the locals of this factory are gone by the time a touch
        // arrives.
        auto stamp = [&](const char* what, engine::Touch* t) {
            seen.push_back(std::to_string(engine::Director::getInstance()->getTotalFrames()) + " " + what + " " +
                           std::to_string(t->getId()) + " " + std::to_string(int(t->getLocation().x)) + "," +
                           std::to_string(int(t->getLocation().y)));
        };
        listener->onTouchBegan = [=](engine::Touch* t, engine::Event*) {
            stamp("down", t);
            return true;
        };
        listener->onTouchMoved = [=](engine::Touch* t, engine::Event*) { stamp("move", t); };
        listener->onTouchEnded = [=](engine::Touch* t, engine::Event*) {
            stamp("up", t);
            auto* next = engine::Scene::create();
            next->addChild(engine::Layer::create());
            engine::Director::getInstance()->replaceScene(next);
        };
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                                   layer);
        engine::Director::getInstance()->runWithScene(scene);
    });
    // Finger 3 goes down in frame 2, moves in 4 and lifts in 6, where the handler replaces the
    // scene. The touch for frame 40 lies beyond the eight frames played, so it is the one reported
    // as left over. That is only a warning: the exit code stays 0.
    std::string script = writeScript("# drag\n2 down 100 200 3\n4 move 110 230 3\n6 up 120 260 3\n40 down 0 0\n");
    EXPECT_EQ(run({"--frames", "8", "--script", script}), 0) << err.str();
    // Frames count from 1: the events of frame N are handled in the N-th mainLoop.
    EXPECT_EQ(seen, (std::vector<std::string>{"2 down 3 100,200", "4 move 3 110,230", "6 up 3 120,260"}));
    EXPECT_EQ(count(out.str(), "frame "), 2u) << out.str();
    EXPECT_EQ(out.str().rfind("frame 1: scene ", 0), 0u) << out.str();
    // The scene replaced by the touch handler becomes running later in the same frame.
    EXPECT_NE(out.str().find("\nframe 6: scene "), std::string::npos) << out.str();
    EXPECT_NE(err.str().find("1 touch events come after the last frame"), std::string::npos) << err.str();
}

TEST_F(DesktopHost, QuietDropsInformationalLogLines) {
    host::setFirstSceneFactory([] {
        auto* scene = engine::Scene::create();
        scene->addChild(engine::Layer::create());
        engine::Director::getInstance()->runWithScene(scene);
        engine::log("game", "hello");
        engine::logWarning("game", "careful");
    });
    EXPECT_EQ(run({"--frames", "1"}), 0);
    EXPECT_NE(out.str().find("game: hello\n"), std::string::npos) << out.str();
    EXPECT_NE(err.str().find("game: warning: careful\n"), std::string::npos) << err.str();
    EXPECT_EQ(run({"--frames", "1", "--quiet"}), 0);
    // The first run did print "hello", so this also relies on each run starting with empty
    // captured output. The line naming the scene and the warning must both survive --quiet.
    EXPECT_EQ(out.str().find("hello"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("frame 1: scene "), std::string::npos) << out.str();
    EXPECT_NE(err.str().find("careful"), std::string::npos) << err.str();
}

TEST_F(DesktopHost, ScreenshotIsWrittenAfterItsFrameOrTheRunSaysWhyNot) {
    const std::string shot = (tmp / "shots/two.png").string();
    // The folder is made beforehand, so a missing file later means that the picture was not
    // written and not that its folder was absent.
    fs::create_directories(tmp / "shots");
    int code = run({"--frames", "3", "--screenshot", "2:" + shot});
    EXPECT_EQ(engine::Director::getInstance()->getTotalFrames(), 3u) << "the run goes on either way";
    // Both outcomes are accepted, because the machine running the test may be unable to draw. The
    // exit code and the file must then agree: code 1 and no file, or code 0 and a picture that can
    // be decoded.
    if (err.str().find("running without drawing") != std::string::npos) {
        EXPECT_EQ(code, 1);
        EXPECT_NE(err.str().find("screenshot of frame 2 not written"), std::string::npos) << err.str();
        EXPECT_FALSE(fs::exists(shot));
    } else {
        EXPECT_EQ(code, 0) << err.str();
        std::ifstream file(shot, std::ios::binary);
        // The empty braces give a default iterator, which marks the end of the stream, so the
        // whole file is read.
        std::string bytes((std::istreambuf_iterator<char>(file)), {});
        engine::Image image;
        ASSERT_TRUE(image.initWithImageData(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()))
            << "a readable PNG";
        EXPECT_EQ(image.getWidth(), 640);
        EXPECT_EQ(image.getHeight(), 1136);
    }
    // A frame the run never reaches is no silent success.
    EXPECT_EQ(run({"--frames", "3", "--screenshot", "9:" + (tmp / "shots/nine.png").string()}), 1);
    EXPECT_NE(err.str().find("screenshot of frame 9 not written"), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("the run ended after frame 3"), std::string::npos) << err.str();
}

TEST_F(DesktopHost, HelpPrintsUsage) {
    EXPECT_EQ(run({"--help"}), 0);
    EXPECT_NE(out.str().find("--frames N"), std::string::npos);
}

TEST_F(DesktopHost, TheApplicationStartsInOrderAndPausesAndResumesBetweenFrames) {
    std::vector<std::string> calls;
    // Adds the director's frame count to a call's name, so the list compared at the end checks
    // when a call came as well as its order.
    auto at = [](const char* what) {
        return std::string(what) + " " + std::to_string(engine::Director::getInstance()->getTotalFrames());
    };
    host::HostApplication app;
    app.hostEntry = [&] { calls.push_back("entry"); };
    app.surfaceAttributes = [&] { calls.push_back("surface"); };
    app.launch = [&] {
        calls.push_back("launch");
        host::requestEnterForeground();  // already in the foreground: ignored
        // The delay below lasts two and a half frames of 1/60 s. The half keeps its end between
        // two frame boundaries, so a rounding error cannot move the signal into a neighbouring
        // frame.
        auto* scene = engine::Scene::create();
        auto* layer = engine::Layer::create();
        scene->addChild(layer);
        // In frame 3 the game is sent to the background by a signal.
        layer->runAction(engine::Sequence::create(engine::DelayTime::create(2.5f / 60.f),
                                                  engine::CallFunc::create([] { raise(SIGUSR1); })));
        engine::Director::getInstance()->runWithScene(scene);
        return true;
    };
    // Both requests are made from inside this handler, while the host is still busy with the
    // change to the background. The expected list has one background and one foreground call: the
    // repeated request adds nothing, and the return is not lost.
    app.enterBackground = [&] {
        calls.push_back(at("background"));
        engine::Director::getInstance()->stopAnimation();
        host::requestEnterBackground();  // again: ignored
        host::requestEnterForeground();  // the player comes straight back
    };
    app.enterForeground = [&] {
        calls.push_back(at("foreground"));
        engine::Director::getInstance()->startAnimation();
    };
    host::setHostApplication(app);
    EXPECT_EQ(run({"--frames", "8"}), 0) << err.str();
    // Frame 3 raised the signal; the pause came before the next frame, and
    // the resume one frame later (a stopped loop counts no frames).
    EXPECT_EQ(calls, (std::vector<std::string>{"entry", "surface", "launch", "background 3", "foreground 3"}));
    EXPECT_TRUE(engine::Director::getInstance()->isAnimating());
    EXPECT_NE(out.str().find("host: enter background"), std::string::npos) << out.str();
}

// Counts its destruction.
class Tracked : public engine::Ref {
public:
    // The counter is borrowed and must outlive the object, whose destruction can come well after
    // its last release.
    explicit Tracked(int* destroyed) : _destroyed(destroyed) {}
    ~Tracked() override { ++*_destroyed; }

private:
    int* _destroyed;
};

// A worker holding the last reference of an object until it is told to let
// go, which the layer does as it exits; the layer then waits for it.
class WorkerHolder {
public:
    // Takes over the caller's reference: nothing is retained here, and the release on the worker
    // gives up the one the object was created with.
    explicit WorkerHolder(engine::Ref* obj)
        : _worker([this, obj] {
              _letGo.get_future().wait();
              obj->release();
          }) {}
    // Destroying a std::thread that can still be joined ends the program, so a holder whose layer
    // never exited has to free its worker here.
    ~WorkerHolder() { letGo(); }
    // Acts only once. After the join the thread is no longer joinable, so a second call, such as
    // the destructor's after onExit, returns before set_value, which would throw on a promise
    // already fulfilled. When the first call returns, the worker's release is complete.
    void letGo() {
        if (!_worker.joinable()) return;
        _letGo.set_value();
        _worker.join();
    }

private:
    // Declared before the thread because members are built in this order: the worker waits on the
    // promise as soon as it starts and needs it ready.
    std::promise<void> _letGo;
    std::thread _worker;
};

class LettingGoLayer : public engine::Layer {
public:
    // The holder is borrowed and set before the layer can enter a scene, since onExit uses it
    // without a check for null.
    static LettingGoLayer* make(WorkerHolder* holder) {
        auto* layer = new LettingGoLayer();
        layer->_holder = holder;
        layer->init();
        layer->autorelease();
        return layer;
    }
    void onExit() override {
        // Blocks until the worker has released the object, so the last reference goes while the
        // scene is being taken down and only the destruction is still due.
        _holder->letGo();
        Layer::onExit();
    }

private:
    WorkerHolder* _holder = nullptr;
};

TEST_F(DesktopHost, AnObjectLastReleasedOnAWorkerAfterTheLastFrameIsDestroyedBeforeTheRunReturns) {
    struct Ending {
        const char* what;
        Args args;
        // Empty for the stepped case, which ends by its frame count. The other cases pass no
        // count, so the loop runs until this action raises the signal or ends the director.
        std::function<void()> inFrame3;
    };
    const Ending endings[] = {
        {"the last stepped frame", {"--frames", "4"}, nullptr},
        {"SIGTERM", {}, [] { raise(SIGTERM); }},
        {"SIGINT", {}, [] { raise(SIGINT); }},
        {"the director's end", {}, [] { engine::Director::getInstance()->end(); }},
    };
    for (const Ending& ending : endings) {
        SCOPED_TRACE(ending.what);
        // Declared ahead of the holder and so destroyed after it: an object released late can
        // still count itself here.
        int destroyed = 0;
        std::unique_ptr<WorkerHolder> holder;
        // The holder is filled inside the run but owned outside it, because the layer keeps a
        // plain pointer to it until the scene exits.
        host::setFirstSceneFactory([&] {
            holder = std::make_unique<WorkerHolder>(new Tracked(&destroyed));
            auto* scene = engine::Scene::create();
            auto* layer = LettingGoLayer::make(holder.get());
            scene->addChild(layer);
            if (ending.inFrame3)
                layer->runAction(engine::Sequence::create(engine::DelayTime::create(2.5f / 60.f),
                                                          engine::CallFunc::create(ending.inFrame3)));
            engine::Director::getInstance()->runWithScene(scene);
        });
        // Ending by a signal counts as an orderly end too: the run returns 0 and does not take the
        // process down.
        EXPECT_EQ(run(ending.args), 0) << err.str();
        EXPECT_EQ(destroyed, 1);
        EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), nullptr) << "the scene was taken off stage";
        // This comes after the checks on purpose. Had the layer never exited, the reset would
        // release the object only now, and an earlier reset could pass that off as the run's own
        // work.
        holder.reset();
        engine::DeferredDeleteQueue::drain();  // what a failed run left
    }
}

TEST_F(DesktopHost, WithoutAnApplicationPauseStopsTheFrameLoop) {
    host::setFirstSceneFactory([] {
        auto* scene = engine::Scene::create();
        scene->addChild(engine::Layer::create());
        engine::Director::getInstance()->runWithScene(scene);
        host::requestEnterBackground();
    });
    // The run still has to return with 0, although the loop is stopped early and a stopped loop
    // counts no more frames.
    EXPECT_EQ(run({"--frames", "3"}), 0) << err.str();
    EXPECT_FALSE(engine::Director::getInstance()->isAnimating());
}

// The game's own start, as scripts/run shows it: two runs on one data folder.
TEST_F(DesktopHost, TheRealStartAsksOnceThenWaitsOnLaterRuns) {
    const std::pair<const char*, int> images[] = {
        {"loading_privacy.png", 300}, {"loading_kuang.png", 38}, {"loading_gou.png", 30}, {"loading_start.png", 360}};
    for (const auto& image : images) {
        // Four bytes a pixel, all 255, give opaque white. The picture 300 pixels wide takes 300 *
        // 30 * 4 = 36000 bytes.
        std::vector<uint8_t> rgba(size_t(image.second) * 30 * 4, 255);
        ASSERT_TRUE(engine::Image::savePNG((tmp / "assets" / image.first).string(), rgba.data(), image.second, 30));
    }
    host::setHostApplication(desktopHostApplication());
    std::string script = writeScript("30 down 320 700\n32 up 320 700\n");

    ASSERT_EQ(run({"--frames", "90", "--script", script}), 0) << err.str();
    // Comparing the two positions makes this the first frame line of the output while allowing
    // other lines, such as log messages, before it.
    EXPECT_EQ(out.str().find("frame 1: scene HealthTipScene\n"), out.str().find("frame ")) << out.str();
    // At 60 frames a second the 0.5 s fade takes 30 frames, and 30 + 30 = 60. The count starts at
    // the press in frame 30, not at the release in 32.
    EXPECT_NE(out.str().find("frame 60: scene LoginScene\n"), std::string::npos) << "tap in 30, 0.5 s fade\n"
                                                                                  << out.str();
    // The answer has to be on disk in the data folder, because the next run uses the same folder.
    std::ifstream settings(tmp / "data/deeper/UserDefault.txt");
    std::string stored((std::istreambuf_iterator<char>(settings)), {});
    EXPECT_NE(stored.find("AllowPrivacyPolicy=true"), std::string::npos) << stored;

    // This run has no script, so no tap can move it on. The wait of 1.2 s is 72 frames and the
    // fade 30; counted from frame 1 that gives 1 + 72 + 30 = 103, within the 120 frames played.
    ASSERT_EQ(run({"--frames", "120"}), 0) << err.str();
    EXPECT_EQ(out.str().find("frame 1: scene HealthTipScene\n"), out.str().find("frame ")) << out.str();
    EXPECT_NE(out.str().find("frame 103: scene LoginScene\n"), std::string::npos) << "1.2 s, then 0.5 s\n"
                                                                                   << out.str();
}

}  // namespace
