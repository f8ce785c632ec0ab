// Custom events by name.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Node.h"

namespace {

using engine::EventCustom;
using engine::EventListenerCustom;

// Sends custom events by name through the director's dispatcher and checks who hears them. Each
// test starts from a reset director; its listeners append a line to the shared vector, and the
// closing comparison of the whole vector checks order, content and silence together. The tests
// register first, dispatch next and compare last. They cover payloads, stopped, disabled and
// removed listeners, removal from inside a callback, and a listener tied to a node.
class CustomEvents : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director::getInstance()->reset();
        // Fetched after the reset, so the pointer is not one taken from an earlier state of the
        // director.
        dispatcher = engine::Director::getInstance()->getEventDispatcher();
    }
    void TearDown() override { engine::Director::getInstance()->reset(); }

    EventListenerCustom* listen(const std::string& name, const std::string& who) {
        // The name is captured by value because the listener outlives this call.
        return dispatcher->addCustomEventListener(name, [this, who](EventCustom* e) {
            heard.push_back(who + ":" + e->getEventName());
        });
    }

    engine::EventDispatcher* dispatcher = nullptr;
    std::vector<std::string> heard;
};

TEST_F(CustomEvents, ReachListenersOfThatNameInOrderWithTheirData) {
    listen("event_renderer_recreated", "first");
    listen("other", "other");
    int payload = 7;
    dispatcher->addCustomEventListener("event_renderer_recreated", [&](EventCustom* e) {
        heard.push_back("second:" + std::to_string(*static_cast<int*>(e->getUserData())));
    });
    engine::PoolManager::getInstance()->drain();  // the dispatcher keeps them alive
    // The pointer travels untyped, so the second listener must cast it back to the int it came
    // from.
    dispatcher->dispatchCustomEvent("event_renderer_recreated", &payload);
    dispatcher->dispatchCustomEvent("nobody listens");
    EXPECT_EQ(heard, (std::vector<std::string>{"first:event_renderer_recreated", "second:7"}));
}

TEST_F(CustomEvents, StopPropagationDisabledAndRemovedListeners) {
    auto* stopper = dispatcher->addCustomEventListener("e", [&](EventCustom* e) {
        heard.push_back("stopper");
        e->stopPropagation();
    });
    listen("e", "after");
    dispatcher->dispatchCustomEvent("e");
    stopper->setEnabled(false);
    dispatcher->dispatchCustomEvent("e");
    dispatcher->removeCustomEventListeners("e");
    dispatcher->dispatchCustomEvent("e");
    // The first dispatch gives only "stopper", the second only "after:e", and the third nothing.
    EXPECT_EQ(heard, (std::vector<std::string>{"stopper", "after:e"}));
    EXPECT_EQ(dispatcher->getListenerCount(), 0u);
}

TEST_F(CustomEvents, ListenerMayRemoveItselfAndOthersDuringDispatch) {
    EventListenerCustom* second = nullptr;
    // Both pointers are captured by reference: they get their values after the lambda is made and
    // are read only once an event arrives.
    EventListenerCustom* first = dispatcher->addCustomEventListener("e", [&](EventCustom*) {
        heard.push_back("first");
        dispatcher->removeEventListener(first);
        dispatcher->removeEventListener(second);
    });
    second = listen("e", "second");
    listen("e", "third");
    engine::PoolManager::getInstance()->drain();
    dispatcher->dispatchCustomEvent("e");
    dispatcher->dispatchCustomEvent("e");
    // The first dispatch skips the second listener, removed before its turn, yet still reaches the
    // third. The second dispatch finds the third alone.
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "third:e", "third:e"}));
}

TEST_F(CustomEvents, NodeListenerHearsOnlyWhileItsNodeIsRunning) {
    engine::Node* node = engine::Node::create();
    auto* l = EventListenerCustom::create("e", [&](EventCustom* e) {
        heard.push_back(e->getCurrentTarget() == node ? "node" : "wrong target");
    });
    dispatcher->addEventListenerWithSceneGraphPriority(l, node);
    dispatcher->dispatchCustomEvent("e");
    node->onEnter();
    dispatcher->dispatchCustomEvent("e");
    node->onExit();
    node->cleanup();  // removes the node's listeners
    EXPECT_FALSE(l->isRegistered());
    // The dispatch before onEnter adds nothing; the one after it adds the single entry.
    EXPECT_EQ(heard, (std::vector<std::string>{"node"}));
}

}  // namespace
