// Start-up and pause/resume: what launch sets, in which order, and what the
// host's background and foreground calls do.

#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "app/AppDelegate.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/GLView.h"
#include "engine/Image.h"
#include "engine/Scene.h"
#include "engine/Texture2D.h"
#include "engine/UserDefault.h"
#include "profile/UserInfo.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Gives each test its own asset and data folders and a new delegate, and sets the process-wide
// settings to known values. Tests call launch themselves, so they can prepare files, a view or a
// hook first.
class Launch : public holdline_test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Made without a title file in it, so a test that skips writeTitle runs with the text
        // missing but its folder present.
        fs::create_directories(tmp / "assets/TEXTID");
        engine::FileUtils::getInstance()->setSearchPaths({(tmp / "assets").string()});
        ASSERT_TRUE(engine::FileUtils::getInstance()->setWritablePath((tmp / "data").string()));
        engine::UserDefault::destroyInstance();
        engine::AudioEngine::getInstance()->reset();
        // Not the values launch sets, so each test sees launch set them.
        engine::Image::setPVRImagesHavePremultipliedAlpha(false);
        engine::Texture2D::setDefaultAlphaPixelFormat(engine::PixelFormat::RGBA8888);
        director()->setAnimationInterval(0.5);
        UserInfo::clearGameResumeCallBack();
        // Makes the delegate that app() returns.
        holdlineHostEntry(nullptr);
    }
    // The settings below are static and outlive the fixture, so they are put back for whatever
    // test runs next in this process.
    void TearDown() override {
        EngineFixture::TearDown();
        UserInfo::clearGameResumeCallBack();
        engine::Image::setPVRImagesHavePremultipliedAlpha(false);
        engine::Texture2D::setDefaultAlphaPixelFormat(engine::PixelFormat::RGBA8888);
        engine::UserDefault::destroyInstance();
        engine::FileUtils::getInstance()->setSearchPaths({});
    }
    // The assertion returns from this helper only; the test is marked failed but its body goes on.
    void writeTitle(const std::string& text) { ASSERT_TRUE(tmp.write("assets/TEXTID/Game_Title", text)); }
    static AppDelegate* app() { return AppDelegate::current(); }

    holdline_test::TempDir tmp{"app-delegate"};
    holdline_test::LogCapture quiet;  // the fixture has no art: keep the warnings out of the output
};

// Counts the files opened in one folder while it lives.
class FolderOpens {
public:
    explicit FolderOpens(const fs::path& folder) {
        // Non-blocking, so that the read in count returns -1 once no events are waiting instead of
        // hanging the test.
        _fd = inotify_init1(IN_NONBLOCK);
        // The watch covers files directly in the folder, and opening the folder itself also raises
        // an event; files in subfolders are not seen.
        if (_fd >= 0) _watch = inotify_add_watch(_fd, folder.c_str(), IN_OPEN);
    }
    ~FolderOpens() {
        if (_fd >= 0) close(_fd);
    }
    bool watching() const { return _fd >= 0 && _watch >= 0; }
    // Drains the waiting events and adds them to a running total, so a second call returns the
    // earlier opens plus the new ones.
    int count() {
        // Aligned because the bytes are read in place as inotify_event records.
        alignas(inotify_event) char buffer[4096];
        // Records vary in length: a 16-byte header, then len bytes of padded name. With len 16 the
        // next record starts 32 bytes on.
        for (ssize_t n; (n = read(_fd, buffer, sizeof buffer)) > 0;)
            for (char* p = buffer; p < buffer + n; p += sizeof(inotify_event) + reinterpret_cast<inotify_event*>(p)->len)
                ++_opens;
        return _opens;
    }

private:
    int _fd = -1, _watch = -1;
    int _opens = 0;
};

TEST_F(Launch, SetsTheViewTextureDefaultsAndFrameRateAndQueuesTheHealthTip) {
    writeTitle("Hold the Line");
    ASSERT_NE(app(), nullptr);
    EXPECT_TRUE(app()->launch());

    engine::GLView* view = director()->getOpenGLView();
    ASSERT_NE(view, nullptr) << "launch makes the window when the host made none";
    EXPECT_EQ(view->getTitle(), "Hold the Line");
    EXPECT_EQ(view->getDesignResolutionSize().width, 640.f);
    EXPECT_EQ(view->getDesignResolutionSize().height, 1136.f);
    EXPECT_TRUE(engine::Image::getPVRImagesHavePremultipliedAlpha());
    EXPECT_EQ(engine::Texture2D::getDefaultAlphaPixelFormat(), engine::PixelFormat::RGBA4444);
    // Widened to double, the single-precision value is about 0.0166666675 and differs from 1.0 /
    // 60, so this exact comparison tells the two apart.
    EXPECT_EQ(director()->getAnimationInterval(), double(1.0f / 60.0f)) << "the single-precision 1/60";
    ASSERT_NE(director()->getNextScene(), nullptr);
    EXPECT_EQ(director()->getNextScene()->getSceneName(), "HealthTipScene");
    // One frame turns the queued scene into the running one. A transition would be the running
    // scene itself at this point and the name would not match.
    step(1);
    EXPECT_EQ(director()->getRunningScene()->getSceneName(), "HealthTipScene") << "run without a transition";
}

TEST_F(Launch, PolicyFollowsTheFrameRatioInSinglePrecision) {
    struct Case {
        float width, height;
        engine::ResolutionPolicy policy;
    };
    using P = engine::ResolutionPolicy;
    // The ratio is height over width. 800 by 1280 gives 1.6, inside the band of about 1.499 to
    // 1.775 that takes FixedWidth; 1536 by 2048 gives 1.33 and 1080 by 1920 gives 1.78, one below
    // and one above it, and both take ShowAll. The 1000-wide frames probe the two edges.
    const Case cases[] = {
        {640, 1136, P::FixedWidth},  // 1.7749999 is not above 1.775
        {1080, 1920, P::ShowAll},   {720, 1280, P::ShowAll},     {1080, 2340, P::ShowAll},
        {1080, 2160, P::ShowAll},   {1080, 2400, P::ShowAll},    {800, 1280, P::FixedWidth},
        {640, 960, P::FixedWidth},  {1536, 2048, P::ShowAll},
        {1000, 1499, P::ShowAll},     // 1.499f widened is below 1.499
        {1000, 1500, P::FixedWidth},  {1000, 1775, P::FixedWidth}, {1000, 1776, P::ShowAll},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.width)) + " x " + std::to_string(int(c.height)));
        // Drops the view of the case before, so each launch meets only the view made for its own
        // frame size.
        director()->reset();
        engine::GLView* view = engine::GLView::createWithFrameSize("host view", engine::Size(c.width, c.height));
        director()->setOpenGLView(view);
        EXPECT_TRUE(app()->launch());
        EXPECT_EQ(director()->getOpenGLView(), view) << "the host's view is kept";
        EXPECT_EQ(view->getTitle(), "host view");
        EXPECT_EQ(view->getResolutionPolicy(), c.policy);
        EXPECT_EQ(view->getDesignResolutionSize().width, 640.f);
        // Under ShowAll the whole design height stays visible. Under FixedWidth the height depends
        // on the frame, so it is not checked.
        if (c.policy == P::ShowAll) {
            EXPECT_EQ(view->getVisibleSize().height, 1136.f);
        }
    }
}

TEST_F(Launch, ReadsTheTitleTextOnlyWhenItMakesTheView) {
    writeTitle("Hold the Line");
    // Starts after writeTitle, so the test's own opening of the file is not counted.
    FolderOpens opens(tmp / "assets/TEXTID");
    if (!opens.watching()) GTEST_SKIP() << "no inotify here";
    director()->setOpenGLView(engine::GLView::create("made by the host"));
    app()->launch();
    EXPECT_EQ(opens.count(), 0);
    // Without the host's view the next launch has to make one and needs the title.
    director()->reset();
    app()->launch();
    // Any number above zero will do, as finding and reading one text may open it more than once.
    EXPECT_GT(opens.count(), 0);
    EXPECT_EQ(director()->getOpenGLView()->getTitle(), "Hold the Line");
}

TEST_F(Launch, RemovesTheTemporariesAKilledWriteLeft) {
    // The two names that must go end in six letters or digits after ".tmp-"; "notours" has seven
    // characters, which is what keeps that file.
    ASSERT_TRUE(tmp.write("data/.userdata_gold.tmp-Q1w2E3", "half a save"));
    ASSERT_TRUE(tmp.write("data/.static_table_enemy.csv.tmp-zz9900", "half a table"));
    ASSERT_TRUE(tmp.write("data/userdata_gold", "kept"));
    ASSERT_TRUE(tmp.write("data/.userdata_gold.tmp-notours", "kept: not a name of ours"));
    EXPECT_TRUE(app()->launch());
    EXPECT_FALSE(fs::exists(tmp / "data/.userdata_gold.tmp-Q1w2E3"));
    EXPECT_FALSE(fs::exists(tmp / "data/.static_table_enemy.csv.tmp-zz9900"));
    EXPECT_EQ(tmp.read("data/userdata_gold"), "kept");
    EXPECT_TRUE(fs::exists(tmp / "data/.userdata_gold.tmp-notours"));
}

TEST_F(Launch, MissingTitleTextGivesAnUntitledWindowAndLaunchGoesOn) {
    EXPECT_TRUE(app()->launch());
    ASSERT_NE(director()->getOpenGLView(), nullptr);
    EXPECT_EQ(director()->getOpenGLView()->getTitle(), "");
    ASSERT_NE(director()->getNextScene(), nullptr);
}

TEST_F(Launch, SurfaceAttributesAskForEightBitColourDepth24Stencil8) {
    engine::GLView::ContextAttributes other;
    // Every field starts at 1, a value not expected in any of them, so a field that
    // setSurfaceAttributes left alone would show up.
    other.red = other.green = other.blue = other.alpha = other.depth = other.stencil = 1;
    engine::GLView::setContextAttributes(other);
    app()->setSurfaceAttributes();
    const engine::GLView::ContextAttributes got = engine::GLView::getContextAttributes();
    EXPECT_EQ(std::vector<int>({got.red, got.green, got.blue, got.alpha, got.depth, got.stencil}),
              std::vector<int>({8, 8, 8, 8, 24, 8}));
}

TEST_F(Launch, BackgroundStopsTheLoopAndForegroundRestartsItThenRunsTheResumeHook) {
    int runs = 0;
    // Set before launch, so that the zero below proves launch dropped it; the background and
    // foreground calls alone would have run it once.
    UserInfo::setGameResumeCallBack([&] { ++runs; });
    app()->launch();
    app()->enterBackground();
    app()->enterForeground();
    EXPECT_EQ(runs, 0) << "launch clears the hook";

    std::vector<bool> animatingWhenRun;
    // Stores the loop's state at the moment the hook runs, which checks the order of restart and
    // hook as well as the number of runs.
    UserInfo::setGameResumeCallBack([&] { animatingWhenRun.push_back(director()->isAnimating()); });
    for (int round = 0; round < 2; ++round) {
        app()->enterBackground();
        EXPECT_FALSE(director()->isAnimating());
        // At this point the hook has run once per finished round: 0 times in round 0, once in
        // round 1.
        EXPECT_TRUE(animatingWhenRun.size() == size_t(round)) << "background does not run the hook";
        app()->enterForeground();
        EXPECT_TRUE(director()->isAnimating());
    }
    EXPECT_EQ(animatingWhenRun, std::vector<bool>({true, true})) << "once per return, after the loop restarts";
    EXPECT_TRUE(engine::AudioEngine::getInstance()->getRecord().empty()) << "sound is left alone";

    // With the hook cleared, a third return must add nothing to the two entries.
    UserInfo::clearGameResumeCallBack();
    app()->enterBackground();
    app()->enterForeground();
    EXPECT_EQ(animatingWhenRun.size(), 2u);
}

TEST_F(Launch, SecondHostEntryReplacesTheDelegate) {
    AppDelegate* first = app();
    ASSERT_NE(first, nullptr);
    holdlineHostEntry(nullptr);
    AppDelegate* second = app();
    ASSERT_NE(second, nullptr);
    // The first pointer is compared by address only and not used after the second entry.
    EXPECT_NE(second, first);
    EXPECT_TRUE(second->launch());
}

}  // namespace
