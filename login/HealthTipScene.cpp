/*
 * Asks for the privacy consent, or waits briefly if it was given before, and then hands over to
 * the login scene. init builds the same nodes in both cases and lets the stored setting decide
 * whether they show and a touch listener is added, or stay hidden while a timed action runs. Both
 * ways end in delayLoginStep, which empties the layer before it has LoginScene change the scene.
 * The visibility of the tick sprite is itself the state of the choice: toggleConsentTick flips it
 * and onConsentTouch reads it.
 */
#include "login/HealthTipScene.h"

#include <new>

#include "app/SdkCenter.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/UserDefault.h"
#include "login/LoginScene.h"
#include "ui/TouchListener.h"

namespace {

const char* const kTag = "login";
constexpr float kWaitWithConsent = 1.2f;

// The image as a sprite, or an empty sprite (and a warning) without it.
engine::Sprite* imageSprite(const std::string& file) {
    // The fallback lets init place and attach a part in the same way whether or not its image was
    // found.
    if (engine::Sprite* sprite = engine::Sprite::create(file)) return sprite;
    engine::logWarning(kTag, "health tip image missing: " + file);
    return engine::Sprite::create();
}

}  // namespace

const char* const HealthTipScene::kConsentKey = "AllowPrivacyPolicy";

engine::Scene* HealthTipScene::createScene() {
    engine::Scene* scene = engine::Scene::create();
    if (!scene) return nullptr;
    if (HealthTipScene* layer = create()) scene->addChild(layer);
    return scene;
}

HealthTipScene* HealthTipScene::create() {
    auto* layer = new (std::nothrow) HealthTipScene;
    // The && keeps init from being called when the allocation failed; finishCreate gets false in
    // that case.
    return engine::finishCreate(layer, layer && layer->init());
}

bool HealthTipScene::init() {
    if (!engine::Layer::init()) return false;
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const float w = visible.width, h = visible.height;

    // All visible parts hang under this one node, so a single setVisible call shows or hides the
    // whole screen.
    engine::Node* consentGroup = engine::Node::create();
    addChild(consentGroup);

    engine::ui::Button* privacy = createScaleButton("loading_privacy.png", [this] { openPrivacyPage(); });
    privacy->setPosition(engine::Vec2(w / 2 + 25, h / 2 - 300));
    consentGroup->addChild(privacy);

    // A key that was never stored reads as false, so a first start asks for the consent.
    const bool consented = engine::UserDefault::getInstance()->getBoolForKey(kConsentKey, false);

    engine::Node* tickBox = engine::Node::create();
    tickBox->setPosition(engine::Vec2(w / 2 - 175, h / 2 - 300));
    consentGroup->addChild(tickBox);
    engine::ui::Button* box = createScaleButton("loading_kuang.png", [this] { toggleConsentTick(); });
    box->setPosition(engine::Vec2(0, 0));
    tickBox->addChild(box);
    _consent_tick = imageSprite("loading_gou.png");
    _consent_tick->setPosition(engine::Vec2(19, 17));
    // As a child of the box the tick shrinks with it while pressed, and its position counts from
    // the box rather than from the screen.
    box->addChild(_consent_tick);

    _start_tip = imageSprite("loading_start.png");
    _start_tip->setPosition(engine::Vec2(w / 2, h / 2 - 400));
    consentGroup->addChild(_start_tip);
    // One pulse takes 2 s: one second up to 1.05 and one back to 1.0.
    _start_tip->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::ScaleTo::create(1.0f, 1.05f), engine::ScaleTo::create(1.0f, 1.0f))));

    if (!consented) {
        _consent_pending = true;
        consentGroup->setVisible(true);
        listenTouches(this, true, [this](engine::Touch*, engine::Event*) { return onConsentTouch(); });
    } else {
        consentGroup->setVisible(false);
        // No touch listener is added on this path and _consent_pending stays false, so the timed
        // action alone leads on to the login scene.
        runAction(engine::Sequence::create(engine::DelayTime::create(kWaitWithConsent),
                                           engine::CallFunc::create([this] { delayLoginStep(0.f); })));
    }
    return true;
}

engine::ui::Button* HealthTipScene::createScaleButton(const std::string& image, std::function<void()> callback) {
    engine::ui::Button* button = engine::ui::Button::create(image);
    if (!button) {  // only when memory runs out: an empty button keeps the layout
        engine::logError(kTag, "health tip button not made: " + image);
        button = engine::ui::Button::create();
    }
    // The listener holds its own copy of callback but a bare pointer to this layer, so the button
    // must not outlive the layer. init meets this by placing its buttons below the layer.
    button->addTouchEventListener([this, callback](engine::Ref* sender, engine::ui::Button::TouchEventType type) {
        onScaleButtonTouch(sender, type, callback);
    });
    return button;
}

void HealthTipScene::onScaleButtonTouch(engine::Ref* sender, engine::ui::Button::TouchEventType type,
                                        const std::function<void()>& callback) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (!button) return;
    switch (type) {
        case engine::ui::Button::TouchEventType::BEGAN:
            button->setScale(0.95f);
            break;
        case engine::ui::Button::TouchEventType::ENDED:
            // The scale is restored before the callback runs, so the button is back at full size
            // whatever the callback does.
            button->setScale(1.0f);
            if (callback) callback();
            break;
        case engine::ui::Button::TouchEventType::CANCELED:
            button->setScale(1.0f);
            break;
        case engine::ui::Button::TouchEventType::MOVED:
            break;
    }
}

void HealthTipScene::toggleConsentTick() {
    // delayLoginStep sets both pointers to null when the children go, and a press after that must
    // do nothing.
    if (!_consent_tick || !_start_tip) return;
    _consent_tick->setVisible(!_consent_tick->isVisible());
    // This reads the tick's new state, so prompt and tick appear and vanish together.
    _start_tip->setVisible(_consent_tick->isVisible());
}

void HealthTipScene::openPrivacyPage() { SdkCenter::getInstance()->jumpToPrivacy(); }

bool HealthTipScene::onConsentTouch() {
    if (_consent_pending && _consent_tick && _consent_tick->isVisible()) {
        // Cleared before leaving, so a second touch cannot store the consent and start the scene
        // change again.
        _consent_pending = false;
        // A failed store is only logged; the player goes on to the login scene all the same.
        if (!engine::UserDefault::getInstance()->setBoolForKey(kConsentKey, true))
            engine::logWarning(kTag, "the privacy consent could not be stored; it holds for this run only");
        delayLoginStep(0.f);
    }
    return false;
}

void HealthTipScene::delayLoginStep(float) {
    // The children go first so that their textures can count as unused when enterWithFreshCaches
    // empties the caches. The two sprite pointers own nothing and would dangle, hence the nulls.
    removeAllChildrenWithCleanup(true);
    _start_tip = nullptr;
    _consent_tick = nullptr;
    LoginScene::enterWithFreshCaches(true);
}
