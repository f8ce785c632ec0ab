// Page switching in stepped time: the first page at once, later ones 0.3 s
// after the request with the old page's exit first, requests overtaking a
// waiting switch, what stands still during a switch, factories that yield
// no page, the entry from the login scene and the hand-over to a battle.

#include <string>
#include <vector>

#include "engine/ActionInterval.h"
#include "engine/Animation.h"
#include "engine/AnimationCache.h"
#include "engine/AudioEngine.h"
#include "engine/Clock.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "menu/MenuMainPage.h"
#include "profile/UserInfo.h"
#include "support/MenuFixture.h"
#include "ui/ClickButton.h"
#include "ui/FloatView.h"
#include "ui/LoadingMask.h"

namespace menu_test {
namespace {

using Events = std::vector<std::string>;

// A request made while a page is shown runs that page's exit at once, locks the back button, stops
// the tick and raises the overlay; 18 frames later the old page is removed and the new one built.
// With an empty container the page is built within the call. The tests follow this path through
// the shared events list, where "in" and "out" entries appear in the order in which pages are
// built and left. The later tests cover the scene around it: entry, music, clean-up and the
// profile hooks.
class PageSwitch : public MenuFixture {
protected:
    // Whether the mascot is down (or on its way down) and silent.
    static bool mascotDown(const MenuScene* menu) {
        const float rest = engine::Director::getInstance()->getVisibleSize().height - 1192.f;
        // The running actions do not tell a rise from a descent, so a caller must let the rise
        // finish before it starts the switch.
        const bool sinking = menu->_petter->getNumberOfRunningActions() > 0;
        return !menu->_petter_label->isVisible() && (sinking || menu->_petter->getPositionY() == rest);
    }
};

TEST_F(PageSwitch, TheFirstPageIsBuiltAtOnceWithoutAnyExit) {
    MenuScene* menu = runMenu();
    menu->replacePage(pageFactory("A"));
    EXPECT_EQ(events, Events{"in A"});
    ASSERT_NE(menu->_current_page, nullptr);
    // Comparing the whole list shows that the container holds the current page and nothing else.
    EXPECT_EQ(menu->_page_container->getChildren(), std::vector<engine::Node*>{menu->_current_page});
    EXPECT_FALSE(menu->_back_button->isLocked());
    EXPECT_TRUE(ticking(menu));
    EXPECT_TRUE(logged("page menu_test::TestPage"));
}

TEST_F(PageSwitch, ALaterPageIsBuiltOnTheFrameAtWhichTheWaitIsOver) {
    MenuScene* menu = runMenu();
    menu->replacePage(pageFactory("A"));
    menu->showPetter("hello");
    // Twenty frames outlast the 12 of the rise, so the mascot is up and speaking when the switch
    // begins, and an action seen later is its way down.
    step(20);
    // Set by hand so that the check below can see the switch clear it.
    UserInfo::getInstance()->_time_check_pending = true;

    menu->replacePage(pageFactory("B"));
    EXPECT_EQ(events, (Events{"in A", "out A"}));
    // During the switch: back locked, no tick, no pending clock check,
    // overlay up, mascot going down.
    EXPECT_TRUE(menu->_back_button->isLocked());
    EXPECT_FALSE(ticking(menu));
    EXPECT_FALSE(UserInfo::getInstance()->_time_check_pending);
    EXPECT_TRUE(LoadingMask::getInstance()->isBlockingTouches());
    EXPECT_TRUE(mascotDown(menu));

    // 17 of the 18 frames: one short of the end of the wait.
    step(framesFor(0.3f) - 1);
    EXPECT_EQ(events, (Events{"in A", "out A"})) << "the old page still has its time";
    EXPECT_TRUE(menu->_back_button->isLocked());
    step(1);
    EXPECT_EQ(events, (Events{"in A", "out A", "in B"})) << "built on frame 18";
    EXPECT_EQ(menu->_page_container->getChildrenCount(), 1u);
    EXPECT_FALSE(menu->_back_button->isLocked());
    EXPECT_TRUE(ticking(menu));
    // The overlay goes on blocking touches for a while after the new page is built, so taps on the
    // page or the bars have to wait for this too.
    step(framesFor(0.2f) + 1);
    EXPECT_FALSE(LoadingMask::getInstance()->isBlockingTouches()) << "the overlay has cleared";
}

TEST_F(PageSwitch, ARequestDuringTheWaitOvertakesItAndRestartsTheWait) {
    MenuScene* menu = runMenu();
    menu->replacePage(pageFactory("A"));
    menu->replacePage(pageFactory("B"));
    step(framesFor(0.1f));
    menu->replacePage(pageFactory("C"));
    // A is still in the container while B waits, so the second request runs A's exit again. An
    // exit must therefore bear being called twice.
    EXPECT_EQ(events, (Events{"in A", "out A", "out A"}));
    // Six frames had passed before the second request. Without a restart the page would come on
    // frame 18 counted from the first request; with it, on frame 24. This stops at frame 23.
    step(framesFor(0.3f) - 1);
    EXPECT_EQ(events.size(), 3u) << "0.3 s after the second request, not the first";
    step(1);
    EXPECT_EQ(events, (Events{"in A", "out A", "out A", "in C"}));
    step(framesFor(0.5f));
    EXPECT_EQ(events.size(), 4u) << "the first target is never built";
}

TEST_F(PageSwitch, AFactoryWithoutAPageLeavesTheContainerEmptyAndBackLeadsHome) {
    // The first is a callable that returns null. The second holds no callable at all, and calling
    // an empty std::function throws, so it has to be handled before any call.
    const PageFactory kNoPage[] = {nullFactory(), PageFactory()};
    for (const PageFactory& factory : kNoPage) {
        SCOPED_TRACE(factory ? "a factory that yields null" : "an empty factory");
        events.clear();
        MenuScene* menu = runMenu();
        menu->replacePage(pageFactory("A"));
        // Set by hand, as if the option page had been asked for, to show that a switch without a
        // page clears it as well.
        menu->_option_page_open = true;
        menu->replacePage(factory);
        step(framesFor(0.3f));
        EXPECT_EQ(menu->_page_container->getChildrenCount(), 0u);
        EXPECT_EQ(menu->_current_page, nullptr);
        EXPECT_FALSE(menu->_option_page_open) << "no option page will leave to clear it";
        EXPECT_FALSE(menu->_back_button->isLocked());
        EXPECT_TRUE(ticking(menu));
        step(framesFor(0.2f) + 1);
        EXPECT_FALSE(LoadingMask::getInstance()->isBlockingTouches());

        // Back leads home.
        tapNode(menu->_back_button);
        // The factory stays in the field after its page is built, so it can still be compared with
        // MenuMainPage::create.
        auto* home = menu->_page_factory.target<MenuMainPage* (*)()>();
        ASSERT_NE(home, nullptr);
        EXPECT_EQ(*home, &MenuMainPage::create);

        // The container was empty: the home page came at once.
        EXPECT_NE(dynamic_cast<MenuMainPage*>(menu->_current_page), nullptr);
        EXPECT_FALSE(switching(menu));
        EXPECT_EQ(events, (Events{"in A", "out A"}));
    }
}

TEST_F(PageSwitch, FromTheLoginScenePageAndEntryComeBeforeTheSceneIsOnStage) {
    director()->runWithScene(engine::Scene::create());  // the login scene
    step(1);
    // The instance is available as soon as the scene is created. The scene goes on stage only in a
    // later step, so everything up to that step runs on a menu that is not running.
    engine::Scene* scene = MenuScene::createScene(true);
    director()->replaceScene(scene);
    MenuScene* menu = MenuScene::getInstance();
    ASSERT_NE(menu, nullptr);
    ASSERT_FALSE(menu->isRunning());
    // The page's entry: a slide that plays once the page is on stage.
    PageFactory sliding = [this]() -> MenuPage* {
        MenuPage* page = TestPage::create("A", &events, &pageTouches);
        // The action is given to a page that is off stage and must not advance there: x is still 0
        // below and reaches 100 only after the scene has entered.
        page->runAction(engine::MoveBy::create(0.5f, engine::Vec2(100.f, 0.f)));
        return page;
    };
    menu->replacePage(sliding);
    menu->popFirst();
    ASSERT_EQ(events, Events{"in A"}) << "built while the scene waits";
    auto* page = static_cast<TestPage*>(menu->_current_page);
    EXPECT_FALSE(page->wasRunningAtPageIn());
    EXPECT_EQ(page->getPositionX(), 0.f);

    // The slide's own 0.5 s, plus two frames for the scene to take the stage.
    step(framesFor(0.5f) + 2);
    EXPECT_TRUE(page->isRunning());
    EXPECT_FLOAT_EQ(page->getPositionX(), 100.f) << "the entry played once the scene entered";
}

TEST_F(PageSwitch, TheLoginSplashIsGoneAfterSixTenthsOfASecondAndNoMusicStarts) {
    MenuScene* menu = runMenu(true);
    // The splash is searched for anew on each call, by its z-order of 20. A pointer kept from the
    // first search would outlive the node once it is removed.
    auto splash = [menu]() -> engine::Node* {
        for (engine::Node* child : menu->getChildren())
            if (child->getLocalZOrder() == 20) return child;
        return nullptr;
    };
    ASSERT_NE(splash(), nullptr);
    // The splash lasts 36 frames. After 34 it is still there and scaled above 1.5; the next two
    // remove it.
    step(framesFor(0.6f) - 2);
    EXPECT_NE(splash(), nullptr);
    EXPECT_GT(splash()->getScale(), 1.5f);
    step(2);
    EXPECT_EQ(splash(), nullptr);
    // Due workers run before the record is read, so music started by a worker would be in it.
    engine::Clock::runDueWorkers();
    for (const engine::AudioCall& call : engine::AudioEngine::getInstance()->getRecord())
        EXPECT_NE(call.call, "playBackgroundMusic") << call.arguments;
}

TEST_F(PageSwitch, FromABattleTheHomeMusicLoops) {
    runMenu(false);
    engine::Clock::runDueWorkers();
    // The whole list is compared, so a second start of the music would fail as surely as none.
    std::vector<std::string> music;
    for (const engine::AudioCall& call : engine::AudioEngine::getInstance()->getRecord())
        if (call.call == "playBackgroundMusic") music.push_back(call.arguments);
    EXPECT_EQ(music, std::vector<std::string>{"ost/bgm/bgm_home.m4a loop=1"});
}

TEST_F(PageSwitch, TheHandOverToABattleEndsTheHostAndEmptiesEveryCache) {
    MenuScene* menu = runMenu();
    menu->replacePage(pageFactory("A"));
    menu->replacePage(pageFactory("B"));  // still waiting when the battle comes
    // The reference keeps the counter alive after the menu drops its children, so its text can
    // still be read at the end.
    engine::RefPtr<FloatView> gold(menu->_gold_view);
    // Puts an entry in the cache, so that a size of 0 later proves it was emptied.
    engine::AnimationCache::getInstance()->addAnimation(engine::Animation::create(), "walk");

    menu->clearAllRes();
    EXPECT_EQ(menu->getChildrenCount(), 0u);
    EXPECT_EQ(MenuScene::getInstance(), menu) << "the layer stays the instance until it leaves";
    EXPECT_EQ(engine::SpriteFrameCache::getInstance()->getSpriteFrameCount(), 0u);
    EXPECT_EQ(engine::TextureCache::getInstance()->getTextureCount(), 0u);
    EXPECT_EQ(engine::AnimationCache::getInstance()->size(), 0u);
    EXPECT_FALSE(ticking(menu));

    // Every operation leaves the removed nodes alone.
    UserInfo::getInstance()->useGold(-5);
    menu->setGold(1);
    menu->setDiamond(1);
    menu->setAction(1);
    menu->replacePage(pageFactory("C"));
    menu->backToMainPage();
    menu->toOptionPage();
    menu->onMailButton();
    menu->popAddGold();
    menu->popAddAction();
    menu->popAddDiamond();
    menu->popFirst();
    menu->resetBackCall();
    menu->resetBackCallToMail();
    menu->checkMailButton();
    menu->showPetter("hi");
    menu->hidePetter();
    menu->runTip();
    // Well past the 0.3 s wait, so B or C would have been built by now if either request were
    // still alive.
    step(framesFor(1.5f));
    EXPECT_EQ(gold->getString(), "5000") << "the counters heard nothing more";
    EXPECT_EQ(events, (Events{"in A", "out A"})) << "the waiting switch never ended";

    director()->replaceScene(engine::Scene::create());
    step(2);
    EXPECT_EQ(MenuScene::getInstance(), nullptr);
}

TEST_F(PageSwitch, LeavingTheStagePutsTheHooksAtRest) {
    MenuScene* menu = runMenu();
    engine::RefPtr<FloatView> gold(menu->_gold_view);
    // Spending -100 raises the gold from 5000 to 5100. The same call after the menu has left would
    // make it 5200 if the hook still led to the counter.
    UserInfo::getInstance()->useGold(-100);
    EXPECT_EQ(gold->getString(), "5100") << "changes reach the counter while the menu runs";

    director()->replaceScene(engine::Scene::create());
    step(2);
    EXPECT_EQ(MenuScene::getInstance(), nullptr);
    UserInfo::getInstance()->useGold(-100);
    EXPECT_EQ(gold->getString(), "5100");
}

}  // namespace
}  // namespace menu_test

namespace menu_test {
namespace {

// These tests cover menus whose life does not follow the usual order: one that never goes on
// stage, and one created while its predecessor is still there.
class MenuLifetime : public MenuFixture {};

TEST_F(MenuLifetime, AMenuDroppedWithoutRunningLeavesTheHooksAtRest) {
    {
        // The menu is in no scene, so the end of the block lets it go without it ever leaving a
        // stage. Resetting the instance and the hooks therefore cannot depend on the stage exit
        // alone.
        engine::RefPtr<MenuScene> menu(MenuScene::create());
        step(1);
    }
    EXPECT_EQ(MenuScene::getInstance(), nullptr);
    // No expectation follows these calls: the test passes if they return without touching the
    // destroyed layer.
    UserInfo::getInstance()->useGold(-1);  // must not reach the layer that went
    UserInfo::getInstance()->useAction(0);
    UserInfo::getInstance()->viewDiamond();
}

TEST_F(MenuLifetime, AMenuMadeBeforeTheOldOneLeftKeepsItsHooks) {
    runMenu();
    // The new menu takes over instance and hooks while the old one is still on stage. The old one
    // leaves during the steps below, and must clear them only if they are still its own.
    engine::Scene* next = MenuScene::createScene(false);
    MenuScene* newer = MenuScene::getInstance();
    director()->replaceScene(next);
    step(2);
    ASSERT_EQ(MenuScene::getInstance(), newer);
    UserInfo::getInstance()->useGold(-100);
    // 5100 on the newer counter shows that the hooks lead to the new menu after the old one has
    // gone.
    EXPECT_EQ(newer->_gold_view->getString(), "5100");
}

}  // namespace
}  // namespace menu_test
