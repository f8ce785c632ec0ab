/*
 * Puts the menu on a stage the test controls: SetUp opens the package and overwrites the
 * process-wide profile, runMenu starts the scene, tap drives it frame by frame, and TearDown takes
 * the hooks and caches away again. Pages from pageFactory write straight into the fixture's
 * `events` and `pageTouches`, so they must not be used after it is gone.
 */
#include "support/MenuFixture.h"

#include <new>

#include "data/DataController.h"
#include "engine/Clock.h"
#include "engine/EventDispatcher.h"
#include "engine/FileUtils.h"
#include "host/Bridge.h"
#include "profile/UserInfo.h"
#include "support/SamplePackage.h"
#include "ui/TheMessageBox.h"

namespace menu_test {

TestPage* TestPage::create(const std::string& name, std::vector<std::string>* events, int* touches) {
    auto* page = new (std::nothrow) TestPage;
    if (!page || !page->init()) return engine::finishCreate(page, false);
    page->_name = name;
    page->_events = events;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [touches](engine::Touch*, engine::Event*) {
        ++*touches;
        return true;
    };
    page->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, page);
    return engine::finishCreate(page, true);
}

void TestPage::PageIn() {
    _running_at_in = isRunning();
    _events->push_back("in " + _name);
}

void TestPage::PageOut() { _events->push_back("out " + _name); }

using holdline_test::clearCaches;

void MenuFixture::SetUp() {
    EngineFixture::SetUp();
    // The clock reads `now` at each call, so advance() takes effect without installing it again.
    holdline_test::openSamplePackage("UI/Main_Common_UI.plist", tmp / "data", [this] { return now; }, &package);
    // A skip or a failed assertion inside the helper returns only from the helper, so SetUp has to
    // stop here itself.
    if (IsSkipped() || HasFatalFailure()) return;

    UserInfo* profile = UserInfo::getInstance();
    profile->_login_type = 1;
    profile->_gold = 5000;
    profile->_diamond = -1;
    profile->_action = 60;
    profile->_action_max = 120;
    profile->_action_check_time = kNow;
    profile->_tip_data.clear();
    profile->_mails.clear();
    profile->_tips.clear();
    profile->_time_check_pending = false;
}

void MenuFixture::TearDown() {
    // Comes first, while the engine and the test's clock are still in place.
    engine::Clock::runDueWorkers();
    EngineFixture::TearDown();
    // The installed clock holds a pointer to this fixture, so it has to go before the fixture
    // does.
    DataController::setTimeSourceForTests(nullptr);
    host::Bridge::unregisterAll();
    clearCaches();
    engine::FileUtils::getInstance()->setSearchPaths({});
}

MenuScene* MenuFixture::runMenu(bool fromLogin) {
    engine::Scene* scene = MenuScene::createScene(fromLogin);
    EXPECT_NE(scene, nullptr);
    director()->runWithScene(scene);
    step(1);
    MenuScene* menu = MenuScene::getInstance();
    EXPECT_NE(menu, nullptr);
    return menu;
}

PageFactory MenuFixture::pageFactory(const std::string& name) {
    // The name is copied because the factory is called after this function has returned.
    return [this, name]() -> MenuPage* { return TestPage::create(name, &events, &pageTouches); };
}

PageFactory MenuFixture::nullFactory() {
    return []() -> MenuPage* { return nullptr; };
}

void MenuFixture::tap(const engine::Vec2& at) {
    engine::Director* d = engine::Director::getInstance();
    // Press and release are queued in separate frames, so one tap moves stepped time on by two
    // frames.
    d->queueDesignTouch(Phase::Began, 0, at);
    step(1);
    d->queueDesignTouch(Phase::Ended, 0, at);
    step(1);
}

bool MenuFixture::promptShows(const std::string& text) {
    TheMessageBox* box = TheMessageBox::getInstance();
    return box && box->isVisible() && box->isListening() && box->getMessageLabel()->getString() == text;
}

bool MenuFixture::logged(const std::string& part) const {
    // Goes through all() and not said(), so info lines count too, while other tags do not.
    for (const auto& line : logs.all())
        if (line.tag == "menu" && line.message.find(part) != std::string::npos) return true;
    return false;
}

}  // namespace menu_test
