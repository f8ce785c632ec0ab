// The desktop host's window (holdline --window), run headless on SDL's
// offscreen video driver: its size, the mouse and touch fingers as
// touches, resizing, the frame it shows, closing, and pause and resume.

#include <cstdlib>
#include <gtest/gtest.h>

#include <SDL.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/DrawNode.h"
#include "engine/EventDispatcher.h"
#include "engine/GLRenderer.h"
#include "engine/GLView.h"
#include "engine/Image.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/Touch.h"
#include "engine/UserDefault.h"
#include "HostFixture.h"
#include "host/DesktopHost.h"
#include "menu/ChapterPageHolder.h"
#include "menu/ChapterSlot.h"
#include "menu/MenuChapterPage.h"
#include "menu/MenuScene.h"
#include "support/StageRoot.h"
#include "ui/ClickButton.h"

namespace {

namespace fs = std::filesystem;
using host_test::Args;
using Phase = engine::Director::TouchPhase;
using engine::ResolutionPolicy;

// Sets an environment variable for the life of the object.
class ScopedEnv {
public:
    // A null value removes the variable for the object's life instead of setting it.
    ScopedEnv(const char* name, const char* value) : _name(name) {
        // The old value is copied into a string first, because setenv and unsetenv may invalidate
        // the pointer getenv gave. _had tells a variable that was set but empty from one that was
        // not set at all.
        if (const char* old = std::getenv(name)) _old = old, _had = true;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    // Nested objects for the same variable unwind in reverse order, so one made inside a test puts
    // back the value the fixture's own member had set.
    ~ScopedEnv() {
        if (_had)
            setenv(_name.c_str(), _old.c_str(), 1);
        else
            unsetenv(_name.c_str());
    }

private:
    std::string _name, _old;
    bool _had = false;
};

// One touch as the scene's listener got it, with the position in design coordinates (origin at the
// bottom left), not window pixels.
struct Seen {
    Phase phase;
    int id;
    engine::Vec2 at;
};

// Finds the window through the GL context that is current on this thread. It therefore has an
// answer only while a windowed run is going on, which is why the push helpers below are called
// from inside frames and application callbacks.
SDL_Window* theWindow() { return SDL_GL_GetCurrentWindow(); }

// Positions are window coordinates with y counted from the top. SDL_Event is a union, so only the
// member that belongs to the type is filled: motion for a move, button for a press or release.
void pushMouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.windowID = SDL_GetWindowID(theWindow());
        e.motion.which = which;
        e.motion.x = x;
        e.motion.y = y;
        // Every move claims the left button is held, even one pushed before any press. A move that
        // must come to nothing is thus told apart by the missing press, not by this mask.
        e.motion.state = SDL_BUTTON_LMASK;
    } else {
        e.button.windowID = SDL_GetWindowID(theWindow());
        e.button.which = which;
        e.button.button = button;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = x;
        e.button.y = y;
    }
    // SDL copies the event into its queue, so the local may go out of scope. Nothing is handled
    // here: the host meets the event when it next reads the queue, after the current callback has
    // returned.
    SDL_PushEvent(&e);
}

// Finger positions are fractions of the window with y from the top. In a 320 by 568 window (0.25,
// 0.75) is the point 80, 426, which at scale 0.5 is the design point 160, 284.
void pushFinger(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 5;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    e.tfinger.windowID = SDL_GetWindowID(theWindow());
    SDL_PushEvent(&e);
}

void pushWindowEvent(Uint8 what) {
    SDL_Event e{};
    // SDL has one event type for everything that happens to a window; the code in window.event
    // says which it was.
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    e.window.windowID = SDL_GetWindowID(theWindow());
    SDL_PushEvent(&e);
}

// Where a design point shows in the window, from the view's own picture.
SDL_Point windowPointOf(const engine::Vec2& design) {
    // The viewport counts y from the bottom and SDL from the top, hence the flip against the frame
    // height. In a 320 by 568 window at scale 0.5 the design point 320, 700 lies 350 above the
    // bottom, so it gives 160, 218. The frame is measured in drawable pixels, so the result is a
    // window position where the drawable and the window have the same size.
    engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    const engine::Rect viewport = view->getViewportRect();
    const float x = viewport.origin.x + design.x * view->getScaleX();
    const float fromBottom = viewport.origin.y + design.y * view->getScaleY();
    return {int(std::lround(x)), int(std::lround(view->getFrameSize().height - fromBottom))};
}

// Pixels as three bytes each, row after row without padding, top row first. A picture that could
// not be read stays 0 by 0, and two such pictures compare equal, so a test must assert a width
// before it trusts a comparison.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    // The caller keeps x and y inside the picture; there is no check. In a 320 wide picture the
    // pixel 2, 400 starts at byte (400 * 320 + 2) * 3 = 384006.
    const uint8_t* at(int x, int y) const { return rgb.data() + (size_t(y) * size_t(width) + size_t(x)) * 3; }
    bool operator==(const Picture& o) const { return width == o.width && height == o.height && rgb == o.rgb; }
    // Equal but for blend rounding: two GL contexts may round a partly
    // covered pixel (the placeholder art's antialiased names) one level
    // apart; a wrong scale, offset or band moves far more than that.
    bool closeTo(const Picture& o) const {
        // Equal sizes are settled first, so the loop may index both vectors with one counter.
        // After that each channel is judged on its own: 200 against 201 passes, 200 against 202
        // fails the whole picture.
        if (width != o.width || height != o.height || rgb.size() != o.rgb.size()) return false;
        for (size_t i = 0; i < rgb.size(); ++i)
            if (std::abs(int(rgb[i]) - int(o.rgb[i])) > 1) return false;
        return true;
    }
};

// Gives an empty Picture when the file is missing, empty or cannot be decoded, leaving the failure
// to the caller's check of the size.
Picture readPicture(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    engine::Image image;
    Picture picture;
    if (bytes.empty() || !image.initWithImageData(bytes.data(), bytes.size(), file.string())) return picture;
    picture.width = image.getWidth();
    picture.height = image.getHeight();
    // The channel count is worked out from the data: 727040 bytes for 320 by 568 pixels make 4.
    // The loop steps by that count but copies three bytes, which drops an alpha channel, so the
    // image needs at least three channels.
    const size_t channels = image.getData().size() / (size_t(picture.width) * size_t(picture.height));
    for (size_t i = 0; i < image.getData().size(); i += channels)
        picture.rgb.insert(picture.rgb.end(), image.getData().begin() + i, image.getData().begin() + i + 3);
    return picture;
}

class Window : public host_test::HostFixture {
protected:
    Window() : HostFixture("window") {}
    // The data folder lies under tmp and stays from one run to the next within a test. A test that
    // needs a second run to begin like the first removes it in between.
    int run(const Args& args, const fs::path& assets = {}) { return runHost(args, assets, "data"); }

    // The first scene: the design area in one colour with a marker in its
    // top right corner, a listener that keeps every touch, and each(frame)
    // called in every frame from frame 1. frameSize (headless runs) makes
    // the view at that size; without it the view takes the window's.
    void useScene(ResolutionPolicy policy, std::function<void(unsigned)> each,
                  engine::Size frameSize = engine::Size()) {
        // The factory is called later, during run(), so it holds its own copies of the policy, the
        // callback and the size. What the callback itself captures by reference must still be
        // alive then, which is why the tests call run() in the same scope.
        host::setFirstSceneFactory([this, policy, each, frameSize] {
            engine::Director* director = engine::Director::getInstance();
            engine::GLView* view = frameSize.width > 0.f ? engine::GLView::createWithFrameSize("scene", frameSize)
                                                         : engine::GLView::create("scene");
            view->setDesignResolutionSize(640.f, 1136.f, policy);
            director->setOpenGLView(view);
            auto* scene = engine::Scene::create();
            auto* paint = engine::DrawNode::create();
            // Past the design's top too: a fixed-width design grows there.
            paint->drawSolidRect(engine::Vec2(0.f, 0.f), engine::Vec2(640.f, 2000.f),
                                 engine::Color4F(0.2f, 0.4f, 0.8f, 1.f));
            // The marker makes the plain field lopsided, so a frame shown mirrored or upside down
            // cannot match the headless one.
            paint->drawSolidRect(engine::Vec2(540.f, 1036.f), engine::Vec2(640.f, 1136.f),
                                 engine::Color4F(1.f, 0.9f, 0.1f, 1.f));
            scene->addChild(paint);
            auto* listener = engine::EventListenerTouchOneByOne::create();
            // Builds one handler for each of the three later phases, as they differ only in the
            // phase they record.
            auto keep = [this](Phase phase) {
                return [this, phase](engine::Touch* t, engine::Event*) {
                    seen.push_back({phase, t->getId(), t->getLocation()});
                };
            };
            // Began has a handler of its own because it must return a value: true claims the
            // touch, so that its moves and its end are recorded too.
            listener->onTouchBegan = [this](engine::Touch* t, engine::Event*) {
                seen.push_back({Phase::Began, t->getId(), t->getLocation()});
                return true;
            };
            listener->onTouchMoved = keep(Phase::Moved);
            listener->onTouchEnded = keep(Phase::Ended);
            listener->onTouchCancelled = keep(Phase::Cancelled);
            director->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
            // The count lives in the fixture and not in the callback, so a test can still read
            // after the run how many frames ran. It is set back to zero here for each run, and
            // raised before the call, so the callback sees 1 in its first frame.
            unsigned* frame = &frames;
            *frame = 0;
            director->getScheduler()->scheduleUpdate([each, frame](float) { each(++*frame); }, this, 0, false);
            director->runWithScene(scene);
        });
    }

    // Unlike frames, this is not reset by useScene; a test that runs more than once clears it
    // itself.
    std::vector<Seen> seen;
    unsigned frames = 0;
    // Being a member, this is set before the test body starts and put back when the fixture goes,
    // so every run in a test sees it unless the test sets its own value on top.
    ScopedEnv driver{"SDL_VIDEODRIVER", "offscreen"};
};

TEST_F(Window, WindowOptionsAreReadAndBadOnesRefused) {
    // The value is joined with an equals sign here, while the refused cases below mostly give it
    // as the next argument; both forms have to work.
    const char* argv[] = {"holdline", "--window", "--scale=1.5"};
    host::HostOptions o;
    std::string error;
    ASSERT_TRUE(host::parseHostOptions(3, argv, &o, &error)) << error;
    EXPECT_TRUE(o.window);
    EXPECT_FLOAT_EQ(o.scale, 1.5f);

    // The scales sit around the limits of 0.1 and 8. In 1x a number is followed by something else,
    // and nan compares false with both limits, so a plain test for too small or too large would
    // let it through.
    const std::pair<Args, const char*> bad[] = {
        {{"--scale", "1"}, "--scale needs --window"},
        {{"--window", "--scale", "0"}, "--scale needs a number from 0.1 to 8, not '0'"},
        {{"--window", "--scale", "8.5"}, "--scale needs a number from 0.1 to 8"},
        {{"--window", "--scale", "1x"}, "--scale needs a number from 0.1 to 8"},
        {{"--window", "--scale", "nan"}, "--scale needs a number from 0.1 to 8"},
        {{"--window", "--scale"}, "--scale needs a value"},
        {{"--window=yes"}, "--window takes no value"},
    };
    for (const auto& c : bad) {
        SCOPED_TRACE(c.second);
        // A refused option ends the run with code 2. The message is searched for anywhere in the
        // error text, so an expected string may be just the first part of the line.
        EXPECT_EQ(run(c.first), 2);
        EXPECT_NE(err.str().find(c.second), std::string::npos) << err.str();
    }
}

TEST_F(Window, OpensAtTheScaleAskedOrFitsTheScreen) {
    struct Case {
        Args args;
        int width, height;  // 0: fitted
    };
    // Sizes are the design's 640 by 1136 times the scale, rounded to whole pixels: at 0.3 the
    // width is 192 and the height 340.8, so 341.
    const Case cases[] = {
        {{"--scale", "1"}, 640, 1136},
        {{"--scale", "0.5"}, 320, 568},
        {{"--scale", "0.3"}, 192, 341},
        {{}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        int w = 0, h = 0, dw = 0, dh = 0;
        engine::Size frame;
        std::string title;
        useScene(ResolutionPolicy::FixedWidth, [&](unsigned) {
            title = SDL_GetWindowTitle(theWindow());
            SDL_GetWindowSize(theWindow(), &w, &h);
            // On a high density display the drawable has more pixels than the window has units, so
            // the two sizes are kept apart and the view is held to the drawable's.
            SDL_GL_GetDrawableSize(theWindow(), &dw, &dh);
            frame = engine::Director::getInstance()->getOpenGLView()->getFrameSize();
        });
        Args args{"--window", "--frames", "1"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        ASSERT_EQ(run(args), 0) << err.str();
        if (c.width) {
            EXPECT_EQ(w, c.width);
            EXPECT_EQ(h, c.height);
        } else {
            SDL_Rect usable{0, 0, 0, 0};
            // The run is over, so the test starts the video subsystem itself to ask for the usable
            // area. SDL counts these calls, and the quit below balances this one. The same driver
            // variable is still set, so it is the same kind of display.
            ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0);
            SDL_GetDisplayUsableBounds(0, &usable);
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            EXPECT_LE(h, usable.h);
            EXPECT_GT(h, usable.h * 3 / 4) << "as large as fits";
            EXPECT_NEAR(double(h) / w, 1136.0 / 640.0, 0.01);
            // The design's shape is exactly 1.775, so rounding may make the window a little too
            // wide but not too tall. A width of 360 allows a height of 639 (1.775) and not 640
            // (about 1.778).
            EXPECT_LE(double(h) / w, 1.775) << "never taller than the design's shape";
        }
        EXPECT_EQ(title, "scene") << "the title the view was made with";
        EXPECT_EQ(frame.width, float(dw)) << "the view's frame is the drawable";
        EXPECT_EQ(frame.height, float(dh));
    }
}

// The game's own start: the launch titles the window, takes the policy of
// its shape, and the health tip's consent tap made with the mouse at a
// window position leaves for the login scene.
TEST_F(Window, TheConsentTapWithTheMouseLeadsToTheLoginScene) {
    const std::pair<const char*, int> images[] = {
        {"loading_privacy.png", 300}, {"loading_kuang.png", 38}, {"loading_gou.png", 30}, {"loading_start.png", 360}};
    for (const auto& image : images) {
        // Four bytes of 255 a pixel make an opaque white picture; the one 300 wide takes 300 * 30
        // * 4 = 36000 bytes.
        std::vector<uint8_t> rgba(size_t(image.second) * 30 * 4, 255);
        ASSERT_TRUE(engine::Image::savePNG((tmp / "assets" / image.first).string(), rgba.data(), image.second, 30));
    }
    std::string title;
    // Starts as a policy other than the expected one, so the check below passes only if the launch
    // really chose FixedWidth.
    ResolutionPolicy policy = ResolutionPolicy::ShowAll;
    host::HostApplication app = desktopHostApplication();
    // The original launch is copied before app.launch is replaced, and captured by value. Calling
    // app.launch from inside the replacement would call itself without end.
    auto launch = app.launch;
    app.launch = [&, launch] {
        const bool ok = launch();
        policy = engine::Director::getInstance()->getOpenGLView()->getResolutionPolicy();
        engine::Director::getInstance()->getScheduler()->scheduleUpdate(
            [&title](float) {
                const unsigned frame = engine::Director::getInstance()->getTotalFrames();
                if (frame == 1) title = SDL_GetWindowTitle(theWindow());
                const SDL_Point p = windowPointOf(engine::Vec2(320.f, 700.f));
                // An event pushed in one frame is read before the next, so the press counts in
                // frame 30 and the release in frame 32.
                if (frame == 29) pushMouse(SDL_MOUSEBUTTONDOWN, p.x, p.y);
                if (frame == 31) pushMouse(SDL_MOUSEBUTTONUP, p.x, p.y);
            },
            this, 0, false);
        return ok;
    };
    host::setHostApplication(app);
    ASSERT_EQ(run({"--window", "--scale", "0.5", "--frames", "70"}), 0) << err.str();
    EXPECT_EQ(policy, ResolutionPolicy::FixedWidth) << "the design's own shape";
    EXPECT_EQ(title, "holdline") << "the sample texts have no title, so the host's name stands in";
    EXPECT_NE(out.str().find("frame 1: scene HealthTipScene\n"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("frame 60: scene LoginScene\n"), std::string::npos) << "tap in 30, 0.5 s fade\n"
                                                                                  << out.str();
    // Read from the file after the run, which shows that the consent was written to disk and not
    // just held in memory.
    std::ifstream settings(tmp / "data/UserDefault.txt");
    std::string stored((std::istreambuf_iterator<char>(settings)), {});
    EXPECT_NE(stored.find("AllowPrivacyPolicy=true"), std::string::npos) << stored;
}

// Window positions reach the scene where a phone's touch would: through
// the view's policy, letterbox bands included.
TEST_F(Window, ClicksLandAtTheDesignPositionsOfThePolicy) {
    struct Case {
        const char* name;
        ResolutionPolicy policy;
        int width, height;  // the window after a resize
        SDL_Point click;
        engine::Vec2 expected;
    };
    // Every case has a scale of 0.5. In the square window show all draws a picture 320 wide,
    // leaving bands of (568 - 320) / 2 = 124 at each side. A click at x 50 gives (50 - 124) / 0.5
    // = -148, and one at 560, 100 gives 872 and (568 - 100) / 0.5 = 936. Clicks in a band are thus
    // passed on, with positions outside the design's 0 to 640.
    const Case cases[] = {
        {"fixed width, design shape", ResolutionPolicy::FixedWidth, 320, 568, {160, 218}, {320.f, 700.f}},
        {"fixed width, bottom left", ResolutionPolicy::FixedWidth, 320, 568, {0, 567}, {0.f, 2.f}},
        {"show all, square: design centre", ResolutionPolicy::ShowAll, 568, 568, {284, 284}, {320.f, 568.f}},
        {"show all, square: left band", ResolutionPolicy::ShowAll, 568, 568, {50, 284}, {-148.f, 568.f}},
        {"show all, square: right band", ResolutionPolicy::ShowAll, 568, 568, {560, 100}, {872.f, 936.f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        seen.clear();
        useScene(c.policy, [&](unsigned frame) {
            // The resize comes two frames before the press, so that the view has taken the new
            // size by the time the click is turned into a design position.
            if (frame == 1) SDL_SetWindowSize(theWindow(), c.width, c.height);
            if (frame == 3) pushMouse(SDL_MOUSEBUTTONDOWN, c.click.x, c.click.y);
            if (frame == 4) pushMouse(SDL_MOUSEBUTTONUP, c.click.x, c.click.y);
        });
        ASSERT_EQ(run({"--window", "--scale", "0.5", "--frames", "6"}), 0) << err.str();
        ASSERT_EQ(seen.size(), 2u);
        EXPECT_EQ(seen[0].phase, Phase::Began);
        EXPECT_EQ(seen[0].id, 0) << "the mouse is finger 0";
        EXPECT_NEAR(seen[0].at.x, c.expected.x, 0.01f);
        EXPECT_NEAR(seen[0].at.y, c.expected.y, 0.01f);
        EXPECT_EQ(seen[1].phase, Phase::Ended);
    }
}

// What each pointer event becomes: only the left button held makes moves,
// leaving the window cancels, fingers take ids by their SDL ids, and the
// mouse events SDL makes up from touches are not counted twice.
TEST_F(Window, PointerEventsBecomeTouchesAsAFingerWould) {
    useScene(ResolutionPolicy::FixedWidth, [&](unsigned frame) {
        switch (frame) {
            case 1:
                pushMouse(SDL_MOUSEMOTION, 10, 10);  // no button held: nothing
                // Neither this press nor the next may begin a touch: the first is the wrong
                // button, and the second carries the id SDL gives to mouse events it makes from
                // touches.
                pushMouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_RIGHT);
                pushMouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID);
                break;
            case 2:
                // The window is 320 by 568 at scale 0.5, so 100, 468 is the design point 200, (568
                // - 468) * 2 = 200.
                pushMouse(SDL_MOUSEBUTTONDOWN, 100, 468);
                pushMouse(SDL_MOUSEMOTION, 110, 458);
                break;
            case 3:
                // The window is 320 wide, so 330 lies outside. The touch is cancelled at its last
                // place inside, design 220, 220, and the two events after it find no touch to move
                // or end.
                pushMouse(SDL_MOUSEMOTION, 330, 458);  // dragged past the right edge
                pushMouse(SDL_MOUSEMOTION, 120, 458);  // back in, still held: not the same touch
                pushMouse(SDL_MOUSEBUTTONUP, 120, 458);
                break;
            case 4:
                pushMouse(SDL_MOUSEBUTTONDOWN, 40, 68);
                // No button comes up here, so without the cancel the touch from the line above
                // would stay down.
                pushWindowEvent(SDL_WINDOWEVENT_LEAVE);
                break;
            case 5:
                // The mouse keeps id 0 for itself, so the first finger gets 1 and the second 2, in
                // the order they come down and whatever their SDL ids are.
                pushFinger(SDL_FINGERDOWN, 901, 0.5f, 0.5f);
                pushFinger(SDL_FINGERDOWN, 77, 0.25f, 0.75f);
                pushFinger(SDL_FINGERMOTION, 901, 0.5f, 0.25f);
                // Lifting this finger frees id 1 while the other still holds 2, so the finger of
                // the next frame gets 1 and not 3.
                pushFinger(SDL_FINGERUP, 901, 0.5f, 0.25f);
                pushFinger(SDL_FINGERMOTION, 5, 0.5f, 0.25f);  // never touched down
                break;
            case 6:
                pushFinger(SDL_FINGERDOWN, 333, 0.75f, 0.75f);  // takes the free id 1
                break;
        }
    });
    ASSERT_EQ(run({"--window", "--scale", "0.5", "--frames", "8"}), 0) << err.str();
    // Ten touches out of sixteen pushed events; frame 1 leaves no trace. Finger heights are
    // flipped like the mouse's: 0.25 from the top of 568 is 426 from the bottom, which is 852 in
    // the design.
    const std::vector<Seen> expected = {
        {Phase::Began, 0, {200.f, 200.f}},   {Phase::Moved, 0, {220.f, 220.f}},
        {Phase::Cancelled, 0, {220.f, 220.f}}, {Phase::Began, 0, {80.f, 1000.f}},
        {Phase::Cancelled, 0, {80.f, 1000.f}}, {Phase::Began, 1, {320.f, 568.f}},
        {Phase::Began, 2, {160.f, 284.f}},   {Phase::Moved, 1, {320.f, 852.f}},
        {Phase::Ended, 1, {320.f, 852.f}},   {Phase::Began, 1, {480.f, 284.f}},
    };
    ASSERT_EQ(seen.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(seen[i].phase, expected[i].phase);
        EXPECT_EQ(seen[i].id, expected[i].id);
        EXPECT_NEAR(seen[i].at.x, expected[i].at.x, 0.01f);
        EXPECT_NEAR(seen[i].at.y, expected[i].at.y, 0.01f);
    }
}

// A resized window shows what a phone of the new shape shows under the
// launch's policy: the same pixels as a headless frame of that size.
TEST_F(Window, AResizedWindowKeepsThePolicysPicture) {
    struct Case {
        const char* name;
        ResolutionPolicy policy;
        int width, height;
        bool bandAtTheLeft;  // the left edge's middle is letterbox
        bool bandAtTheTop;
    };
    // Show all takes the smaller scale: 568 by 320 gives 320 / 1136, a picture about 180 wide with
    // bands at the sides, and 320 by 800 gives 0.5, a picture 568 high with 116 black above and
    // below. Fixed width always fills the width. Its tall case shows 800 / 0.5 = 1600 design units
    // of height, still within the 2000 that useScene paints, so no black appears at the top.
    const Case cases[] = {
        {"show all, wide", ResolutionPolicy::ShowAll, 568, 320, true, false},
        {"show all, tall", ResolutionPolicy::ShowAll, 320, 800, false, true},
        {"fixed width, wide", ResolutionPolicy::FixedWidth, 568, 320, false, false},
        {"fixed width, tall", ResolutionPolicy::FixedWidth, 320, 800, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path shown = tmp / "window.png", headless = tmp / "headless.png";
        useScene(c.policy, [&](unsigned frame) {
            if (frame == 1) SDL_SetWindowSize(theWindow(), c.width, c.height);
        });
        ASSERT_EQ(run({"--window", "--scale", "0.5", "--frames", "3", "--screenshot", "3:" + shown.string()}), 0)
            << err.str();
        // The same scene without the window: the view is made at the resized size from the start,
        // and nothing is done in its frames.
        useScene(c.policy, [](unsigned) {}, engine::Size(float(c.width), float(c.height)));
        ASSERT_EQ(run({"--frames", "3", "--screenshot", "3:" + headless.string()}), 0) << err.str();

        const Picture window = readPicture(shown), phone = readPicture(headless);
        ASSERT_EQ(window.width, c.width);
        ASSERT_EQ(window.height, c.height);
        EXPECT_TRUE(window == phone) << "the window's frame differs from the headless one";
        // Both samples lie two pixels inside an edge, at its middle. Neither colour the scene
        // paints is black, so three zeros mean a band.
        const uint8_t* left = window.at(2, c.height / 2);
        const uint8_t* top = window.at(c.width / 2, 2);
        EXPECT_EQ(left[0] == 0 && left[1] == 0 && left[2] == 0, c.bandAtTheLeft);
        EXPECT_EQ(top[0] == 0 && top[1] == 0 && top[2] == 0, c.bandAtTheTop);
    }
}

// A lost context is made again through the window, which goes on drawing.
TEST_F(Window, ALostContextIsMadeAgainInTheWindow) {
    const fs::path shown = tmp / "window.png", headless = tmp / "headless.png";
    bool remade = false;
    useScene(ResolutionPolicy::ShowAll, [&](unsigned frame) {
        // The context goes in frame 2 and the screenshot is of frame 3, so the whole picture is
        // drawn with the new one.
        if (frame == 2) remade = engine::GLRenderer::current()->recreateContext();
    });
    ASSERT_EQ(run({"--window", "--scale", "0.5", "--frames", "3", "--screenshot", "3:" + shown.string()}), 0)
        << err.str();
    EXPECT_TRUE(remade);
    useScene(ResolutionPolicy::ShowAll, [](unsigned) {}, engine::Size(320.f, 568.f));
    ASSERT_EQ(run({"--frames", "3", "--screenshot", "3:" + headless.string()}), 0) << err.str();
    const Picture window = readPicture(shown), phone = readPicture(headless);
    // Rules out an unread picture, as two empty ones would also compare equal.
    ASSERT_EQ(window.width, 320);
    EXPECT_TRUE(window == phone);
}

// The frame read from the window is the frame the headless renderer draws.
TEST_F(Window, TheWindowsFrameIsTheHeadlessFramePixelForPixel) {
    const char* build = std::getenv("HOLDLINE_BUILD_DIR");
    if (!build) GTEST_SKIP() << "run through ctest to use the built package";
    const fs::path package = fs::path(build) / "assets";
    ASSERT_TRUE(fs::exists(package)) << "build the assets target";
    const fs::path shown = tmp / "window.png", headless = tmp / "headless.png";
    host::setHostApplication(desktopHostApplication());
    ASSERT_EQ(run({"--window", "--scale", "1", "--frames", "20", "--seed", "3", "--screenshot", "20:" + shown.string()},
                  package),
              0)
        << err.str();
    // The second run must start from the same state as the first, so whatever that one stored is
    // removed. The seed is the same in both for the same reason.
    fs::remove_all(tmp / "data");
    ASSERT_EQ(run({"--frames", "20", "--seed", "3", "--screenshot", "20:" + headless.string()}, package), 0)
        << err.str();
    const Picture window = readPicture(shown), phone = readPicture(headless);
    ASSERT_EQ(window.width, 640);
    ASSERT_EQ(window.height, 1136);
    EXPECT_TRUE(window.closeTo(phone));
    size_t lit = 0;
    // Counts channel bytes, not pixels. The frame has 640 * 1136 * 3 = 2181120 of them, so more
    // than 43622 must be above zero. Two black frames would pass the comparison above.
    for (uint8_t v : window.rgb) lit += v != 0;
    EXPECT_GT(lit, window.rgb.size() / 50) << "the health tip is drawn, not a black frame";
}

// Closing the window ends the run as SIGINT does, stepped or in real time.
TEST_F(Window, ClosingTheWindowEndsTheRun) {
    struct Case {
        const char* name;
        Args args;
        Uint32 type;
    };
    // Without --frames the run has no last frame of its own, so in the first two cases it is the
    // close that ends it. The third would otherwise go on to frame 100.
    const Case cases[] = {
        {"real time, close button", {}, SDL_WINDOWEVENT},
        {"real time, quit", {}, SDL_QUIT},
        {"stepped, close button", {"--frames", "100"}, SDL_WINDOWEVENT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        useScene(ResolutionPolicy::FixedWidth, [&](unsigned frame) {
            if (frame != 3) return;
            if (c.type == SDL_QUIT) {
                SDL_Event e{};
                e.type = SDL_QUIT;
                SDL_PushEvent(&e);
            } else {
                pushWindowEvent(SDL_WINDOWEVENT_CLOSE);
            }
        });
        // Frame 50 lies far beyond the close in frame 3, so this picture cannot be taken. That is
        // what makes the run return 1 and name the frame it ended after.
        Args args{"--window", "--scale", "0.25", "--screenshot", "50:" + (tmp / "late.png").string()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        EXPECT_EQ(run(args), 1) << "the screenshot after the close is reported";
        EXPECT_EQ(frames, 3u) << "the frame after the close does not run";
        EXPECT_NE(err.str().find("the run ended after frame 3"), std::string::npos) << err.str();
    }
}

TEST_F(Window, MinimiseAndRestoreSendTheGameToTheBackgroundAndBack) {
    std::vector<std::string> calls;
    // Notes each call together with the director's frame count, so the final comparison checks the
    // order, the number of calls and the moment of each at once.
    auto at = [](const char* what) {
        return std::string(what) + " " + std::to_string(engine::Director::getInstance()->getTotalFrames());
    };
    host::HostApplication app;
    app.launch = [&] {
        auto* scene = engine::Scene::create();
        scene->addChild(engine::Layer::create());
        engine::Director::getInstance()->getScheduler()->scheduleUpdate(
            [](float) {
                if (engine::Director::getInstance()->getTotalFrames() != 2) return;
                pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
                pushWindowEvent(SDL_WINDOWEVENT_HIDDEN);  // the same pause
            },
            this, 0, false);
        engine::Director::getInstance()->runWithScene(scene);
        return true;
    };
    app.enterBackground = [&] {
        calls.push_back(at("background"));
        engine::Director::getInstance()->stopAnimation();
        // The restore is queued from here because a stopped loop runs no updates, so the scheduled
        // callback above could not push it.
        pushWindowEvent(SDL_WINDOWEVENT_RESTORED);
        pushWindowEvent(SDL_WINDOWEVENT_SHOWN);  // the same resume
    };
    app.enterForeground = [&] {
        calls.push_back(at("foreground"));
        engine::Director::getInstance()->startAnimation();
    };
    host::setHostApplication(app);
    ASSERT_EQ(run({"--window", "--scale", "0.25", "--frames", "8"}), 0) << err.str();
    // Minimised in frame 2, paused before frame 3, back one loop later (a
    // stopped loop counts no frames).
    EXPECT_EQ(calls, (std::vector<std::string>{"background 2", "foreground 2"}));
    EXPECT_TRUE(engine::Director::getInstance()->isAnimating());
}

// Minimised in the middle of a drag over the chapter page, by the mouse or
// by a finger on a touch screen: the touch ends as cancelled before the
// game goes to the background, so after the restore the page has settled
// back on its chapter and the level slot under the finger is not pressed
// (long before the button's own cancel after a second's hold).
TEST_F(Window, MinimisingMidDragEndsTheTouchBeforeTheGameStops) {
    const char* build = std::getenv("HOLDLINE_BUILD_DIR");
    if (!build) GTEST_SKIP() << "run through ctest to use the built package";
    const fs::path package = fs::path(build) / "assets";
    ASSERT_TRUE(fs::exists(package)) << "build the assets target";
    // The campaign walk's way in: the consent, the offline button, the
    // home page's campaign cell; the chapter page listens from frame 240.
    const fs::path script = tmp / "to_chapters.touch";
    // The stream is a temporary, so the file is written out and closed at the end of this
    // statement, before the run reads it. Each line is a frame, an action and a design point.
    std::ofstream(script) << "30 down 320 700\n32 up 320 700\n150 down 438 344\n152 up 438 344\n"
                             "200 down 320 715\n202 up 320 715\n";
    // The press comes 30 frames after the page starts to listen, the two moves follow in the next
    // frames, and the result is looked at 20 frames after the minimise.
    constexpr unsigned kDown = 270, kMinimise = 273, kLook = kMinimise + 20;

    for (const bool finger : {false, true}) {
        SCOPED_TRACE(finger ? "a finger" : "the mouse");
        // The values that must end false start true and the one that must end true starts false,
        // so a run that never gets as far as reading them fails.
        struct Seen {
            bool pressedBefore = false, pressedAfter = true, anyPressedAfter = true, dragHeldAfter = true;
            float holderBefore = 0.f, holderAfter = 0.f, rest = 0.f;
            int backgrounds = 0;
        } seen;
        // Null until the menu exists and while another page is showing; the update below skips
        // such frames.
        auto page = [] {
            MenuScene* menu = MenuScene::getInstance();
            return menu ? dynamic_cast<MenuChapterPage*>(menu->_current_page) : nullptr;
        };
        // The pointer at a design point, a finger's in 0..1 of the window.
        auto point = [finger](Uint32 mouseType, Uint32 fingerType, const engine::Vec2& design) {
            const SDL_Point p = windowPointOf(design);
            if (!finger) return pushMouse(mouseType, p.x, p.y);
            int w = 0, h = 0;
            SDL_GetWindowSize(theWindow(), &w, &h);
            // A finger needs fractions, so the window point is divided by the window's size: 160
            // of 320 becomes 0.5. The mouse and the finger thus aim at the same spot.
            pushFinger(fingerType, 41, float(p.x) / float(w), float(p.y) / float(h));
        };
        // Kept outside the update because each move continues from the position of the frame
        // before.
        engine::Vec2 at;
        host::HostApplication app = desktopHostApplication();
        auto launch = app.launch;
        auto background = app.enterBackground;
        app.launch = [&, launch] {
            const bool ok = launch();
            engine::Director::getInstance()->getScheduler()->scheduleUpdate(
                [&](float) {
                    const unsigned frame = engine::Director::getInstance()->getTotalFrames();
                    MenuChapterPage* chapters = page();
                    if (frame < kDown || !chapters || !chapters->_current_holder) return;
                    ChapterSlot* slot = chapters->_current_holder->_slots[0];
                    if (frame == kDown) {
                        // The resting position is taken before the press reaches the page, so it
                        // is what both later positions are measured against.
                        seen.rest = chapters->_current_holder->getPositionX();
                        at = holdline_test::onScreen(slot);
                        point(SDL_MOUSEBUTTONDOWN, SDL_FINGERDOWN, at);
                    } else if (frame == kDown + 1 || frame == kDown + 2) {
                        // Ten design units are 5 whole window pixels at scale 0.5, so rounding to
                        // pixels shifts every point alike and the steps stay exact.
                        at.x -= 10.f;  // 20 px in all: under the slot's drag limit
                        point(SDL_MOUSEMOTION, SDL_FINGERMOTION, at);
                    } else if (frame == kMinimise) {
                        // Read before the minimise is pushed, when both moves have arrived: this
                        // shows that there was a press and a drag to cancel.
                        seen.pressedBefore = slot->isPressed();
                        seen.holderBefore = chapters->_current_holder->getPositionX();
                        pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
                    } else if (frame == kLook) {
                        seen.pressedAfter = slot->isPressed();
                        seen.anyPressedAfter = ClickButton::getLastPressed() != nullptr;
                        seen.dragHeldAfter = chapters->_drag_touch != nullptr;
                        seen.holderAfter = chapters->_current_holder->getPositionX();
                    }
                },
                this, 0, false);
            return ok;
        };
        // Wraps the game's own handler, which runs in full before the restore is queued.
        app.enterBackground = [&, background] {
            ++seen.backgrounds;
            background();
            pushWindowEvent(SDL_WINDOWEVENT_RESTORED);
        };
        host::setHostApplication(app);
        ASSERT_EQ(run({"--window", "--scale", "0.5", "--frames", std::to_string(kLook + 2), "--seed", "1", "--script",
                       script.string()},
                      package),
                  0)
            << err.str();
        // Without this, a walk that went astray would show up only as puzzling values, since the
        // update does nothing until the chapter page is there.
        ASSERT_NE(out.str().find("menu: page MenuChapterPage"), std::string::npos) << out.str();
        EXPECT_EQ(seen.backgrounds, 1);
        EXPECT_TRUE(seen.pressedBefore) << "the slot was pressed when the window went";
        EXPECT_FLOAT_EQ(seen.holderBefore, seen.rest - 20.f) << "and the page dragged";
        EXPECT_FALSE(seen.pressedAfter);
        EXPECT_FALSE(seen.anyPressedAfter);
        EXPECT_FALSE(seen.dragHeldAfter);
        EXPECT_FLOAT_EQ(seen.holderAfter, seen.rest) << "the page settled back on its chapter";
        // The script begins with the consent tap, so the second pass has to find no stored
        // settings, just as the first did.
        fs::remove_all(tmp / "data");
    }
}

// Without a video driver that gives an OpenGL ES window the run stops
// before the game starts, with one line naming SDL's reason.
TEST_F(Window, WithoutADisplayTheRunExitsTwoWithOneLine) {
    struct Case {
        const char* driver;
        const char* message;
    };
    // The three ways to fail: a driver that starts but gives no OpenGL ES window, a name SDL does
    // not know, and no name at all, where SDL tries the drivers it has.
    const Case cases[] = {
        {"dummy", "holdline: --window: cannot open an OpenGL ES 2 window: "},
        {"no-such-driver", "holdline: --window: SDL video driver 'no-such-driver' cannot start"},
        {nullptr, "holdline: --window needs a display, and no SDL video driver could open one (x11 not available"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.driver ? c.driver : "none named");
        ScopedEnv asked("SDL_VIDEODRIVER", c.driver);
        // Takes away what the X11 and Wayland drivers use to find a display, so the case without a
        // named driver fails on a desktop machine too.
        ScopedEnv x11("DISPLAY", nullptr), wayland("WAYLAND_DISPLAY", nullptr), runtime("XDG_RUNTIME_DIR", nullptr);
        bool started = false;
        useScene(ResolutionPolicy::FixedWidth, [&](unsigned) { started = true; });
        EXPECT_EQ(run({"--window", "--frames", "2"}), 2);
        const std::string said = err.str();
        // Searching backwards from position 0 can match only at the very start, so the line must
        // begin with the message; the reason that follows it is left open.
        EXPECT_EQ(said.rfind(c.message, 0), 0u) << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_EQ(out.str(), "");
        EXPECT_FALSE(started);
    }
    // The headless run needs no display.
    ScopedEnv x11("DISPLAY", nullptr);
    // The loop's variables are restored by now, so the driver is the fixture's offscreen one again
    // and only DISPLAY is missing.
    useScene(ResolutionPolicy::FixedWidth, [](unsigned) {});
    EXPECT_EQ(run({"--frames", "2"}), 0) << err.str();
}

}  // namespace
