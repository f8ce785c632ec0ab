/*
 * Builds on the profile fixture a stage where requests to the server can be played through without
 * a network. A replaced transport notes each request and answers it at once from a queue the test
 * fills, while bridge handlers collect toasts and analytics calls. A running scene with a message
 * box and a loading overlay lets tests read and press what the rules show. The director, the
 * clock, the bridge and the transport are shared by the process, so set-up puts them in a known
 * state and teardown lets go of the handlers that hold this fixture.
 */
#include "RequestFixture.h"

#include <filesystem>
#include <memory>
#include <utility>

#include "app/MessageSender.h"
#include "engine/AudioEngine.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/SpriteFrameCache.h"
#include "host/Bridge.h"
#include "login/ReLoginScene.h"
#include "ui/ClickButton.h"
#include "ui/GuideUI.h"

namespace profile_test {

namespace {

const char* const kAnalytics = "sdk.linker.analytics/SdkAnalytics";

// The re-login layer of a scene, if it holds one.
bool holdsReLogin(engine::Scene* scene) {
    if (!scene) return false;
    for (engine::Node* child : scene->getChildren())
        if (dynamic_cast<ReLoginScene*>(child)) return true;
    return false;
}

}  // namespace

void RequestFixture::SetUp() {
    ProfileFixture::SetUp();
    sent.clear();
    answers.clear();
    toasts.clear();
    analytics.clear();
    callbackRuns = 0;
    sentWhenCallbackRan = 0;
    boxUpWhenCallbackRan = false;
    engine::Director::getInstance()->reset();
    engine::Clock::setMode(engine::Clock::Mode::Stepped);
    engine::AudioEngine::getInstance()->reset();
    engine::SpriteFrameCache::getInstance()->setStrict(false);
    GuideUI::_guide_is_running = false;
    useTexts({{"10000", "Attention"},
              {"10003", "Confirm"},
              {"10127", "Login needed"},
              {"10136", "Connection lost"}});

    // Comes before the analytics handlers, because catchToasts clears the bridge and would take
    // them out.
    catchToasts(toasts);
    host::Bridge::registerMethod(kAnalytics, "logEvent", "(Ljava/lang/String;)V",
                                 [this](const host::BridgeArgs& args) {
                                     analytics.push_back("event " + std::get<std::string>(args.at(0)));
                                     return host::BridgeValue{};
                                 });
    host::Bridge::registerMethod(kAnalytics, "logSignIn", "(Ljava/lang/String;)V",
                                 [this](const host::BridgeArgs& args) {
                                     analytics.push_back("signIn " + std::get<std::string>(args.at(0)));
                                     return host::BridgeValue{};
                                 });
    host::Bridge::registerMethod(kAnalytics, "logSignOff", "()V", [this](const host::BridgeArgs&) {
        analytics.push_back("signOff");
        return host::BridgeValue{};
    });

    MessageSender::setTransportForTests([this](const std::string& path, const std::string& body,
                                               const MessageCallback& failure, const MessageCallback& success) {
        // The fixture's scene may have gone (a re-login bounce whose login
        // scene asks for the server): then no overlay of its own was up.
        const LoadingMask* overlay = maskHandle.get();
        // The overlay's state is noted before a callback runs, since the callback may take the
        // overlay down.
        sent.push_back({path, body, overlay && overlay->isBlockingTouches()});
        // No answer left means a failed request: with one answer queued the first request succeeds
        // and the second fails with NONE.
        if (answers.empty()) {
            failure("NONE");
            return;
        }
        // The answer leaves the queue before success runs. The callback may send the next request
        // from inside, and that one must find the next answer in front.
        const std::string reply = std::move(answers.front());
        answers.pop_front();
        success(reply.c_str());
    });

    scene = engine::Scene::create();
    box = TheMessageBox::create();
    mask = LoadingMask::create();
    ASSERT_TRUE(box && mask);
    scene->addChild(box, 10);
    scene->addChild(mask, 11);
    engine::Director::getInstance()->runWithScene(scene);
    step(1);
    maskHandle = engine::NodeHandle<LoadingMask>(mask);
}

void RequestFixture::TearDown() {
    MessageSender::setTransportForTests(nullptr);
    // Sounds still waiting for their worker's turn play now, not in the
    // next test.
    engine::Clock::runDueWorkers();
    engine::Director::getInstance()->reset();
    host::Bridge::unregisterAll();
    GuideUI::_guide_is_running = false;
    ProfileFixture::TearDown();
}

void RequestFixture::restart() {
    TearDown();
    // Saved files would carry over to the next run within a test, so the directory is emptied and
    // the profile replaced before SetUp loads the tables anew. The field now keeps the value the
    // test gave it.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) std::filesystem::remove_all(entry);
    profile = std::make_unique<UserInfo>();
    SetUp();
}

void RequestFixture::addText(const char* id, const std::string& text) const {
    EXPECT_TRUE(dir.write(std::string("assets/TEXTID/") + id, text));
}

void RequestFixture::logInAsServerUser() const {
    profile->_login_type = 1;
    profile->_user_id = "1001";
    profile->_token = "tok";
}

MenuScene* RequestFixture::enterMenu() {
    MenuScene* menu = createMenu();
    EXPECT_NE(menu, nullptr);
    if (!menu) return nullptr;
    // The menu brings its own message box and loading overlay, the newest
    // in the scene: from now on they are the ones the rules use and the
    // tests press and read. The fixture's own stay where they are.
    box = TheMessageBox::getInstance();
    mask = LoadingMask::getInstance();
    maskHandle = engine::NodeHandle<LoadingMask>(mask);
    EXPECT_TRUE(box && mask);
    scene->addChild(menu);
    return menu;
}

void RequestFixture::step(int frames) {
    // Frames have a fixed length of 1/60 s, so step(60) is one second of scene time whatever the
    // machine's speed.
    for (int i = 0; i < frames; ++i) engine::Director::getInstance()->mainLoop(1.f / 60.f);
}

std::vector<std::string> RequestFixture::effects() {
    // Effects may still wait for their worker, so the workers run first or the record would miss
    // them. A call keeps its first argument alone: the arguments "a.mp3 false" give "playEffect
    // a.mp3", and a text without a space stays whole.
    engine::Clock::runDueWorkers();
    std::vector<std::string> out;
    for (const engine::AudioCall& c : engine::AudioEngine::getInstance()->getRecord())
        if (c.call == "playEffect") out.push_back("playEffect " + c.arguments.substr(0, c.arguments.find(' ')));
    return out;
}

bool RequestFixture::boxShown() const { return box->isVisible() && box->isListening(); }
std::string RequestFixture::boxTitle() const { return box->getTitleLabel()->getString(); }
std::string RequestFixture::boxText() const { return box->getMessageLabel()->getString(); }
void RequestFixture::pressOk() const { box->onOk(); }
void RequestFixture::pressConfirm() const { box->onConfirm(); }
void RequestFixture::pressCancel() const { box->onCancle(); }
bool RequestFixture::overlayBlocking() const { return mask->isBlockingTouches(); }

void RequestFixture::expectReconnectShown() const {
    EXPECT_TRUE(boxShown());
    EXPECT_EQ(boxText(), "Connection lost");
    EXPECT_EQ(boxTitle(), "Attention");
    EXPECT_EQ(profile->_login_type, -1);
    ASSERT_FALSE(analytics.empty());
    EXPECT_EQ(analytics.back(), "event try_reconnect");
}

void RequestFixture::expectFailedBehindTheOverlay() const {
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(sent[0].overlayUp);
    step(20);
    EXPECT_FALSE(overlayBlocking());
    expectReconnectShown();
}

std::function<void()> RequestFixture::countingCallback() {
    // The number of requests and the box's state are noted at the moment of the run, so a test can
    // tell whether the callback came before or after a request or the message.
    return [this] {
        ++callbackRuns;
        sentWhenCallbackRan = sent.size();
        boxUpWhenCallbackRan = boxShown();
    };
}

bool RequestFixture::inReLoginScene() {
    engine::Director* director = engine::Director::getInstance();
    // A change of scene may still be pending or already made, so both scenes are asked. During a
    // fade the scene found is the transition, which holds the new one as its in-scene.
    for (engine::Scene* scene : {director->getNextScene(), director->getRunningScene()}) {
        if (holdsReLogin(scene)) return true;
        if (auto* fade = dynamic_cast<engine::TransitionScene*>(scene))
            if (holdsReLogin(fade->getInScene())) return true;
    }
    return false;
}

}  // namespace profile_test
