/*
 * Builds scenes and plays the change from one to another through a transition, which is itself the
 * running scene and keeps both others retained. initWithDuration takes the leaving scene from the
 * director, so a transition must be made while that scene is still running. onEnter starts the
 * arriving scene and the per-frame update, update turns elapsed time into progress for onProgress,
 * and finish hands the arriving scene to the director. onExit and cleanup read _finished to tell a
 * completed transition from an interrupted one.
 */
#include "engine/Scene.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <typeinfo>

#include "engine/Director.h"
#include "engine/Layer.h"
#include "engine/Log.h"

namespace engine {
namespace {

const char* const kTag = "scene";

// "engine::LayerColor" -> "LayerColor"; the raw name if demangling fails.
std::string plainClassName(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    // The demangled buffer comes from malloc, so its text is copied before the free below; freeing
    // null after a failure is harmless.
    std::string name = (status == 0 && demangled) ? demangled : type.name();
    std::free(demangled);
    size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

}  // namespace

Scene* Scene::create() {
    auto* scene = new (std::nothrow) Scene;
    return finishCreate(scene, scene && scene->init());
}

bool Scene::init() { return initCoveringVisibleArea(); }

std::string Scene::getSceneName() const {
    if (typeid(*this) != typeid(Scene)) return plainClassName(typeid(*this));
    if (_children.empty()) return "Scene";
    // Searches for the earliest arrival, so the answer does not depend on the order in which
    // _children is kept.
    const Node* first = *std::min_element(_children.begin(), _children.end(), [](const Node* a, const Node* b) {
        return a->getOrderOfArrival() < b->getOrderOfArrival();
    });
    return plainClassName(typeid(*first));
}

// --- TransitionScene -----------------------------------------------------------

TransitionScene* TransitionScene::create(float duration, Scene* scene) {
    auto* t = new (std::nothrow) TransitionScene;
    return finishCreate(t, t && t->initWithDuration(duration, scene));
}

// Every refusal comes before anything is retained, so a refused transition takes no hold on either
// scene.
bool TransitionScene::initWithDuration(float duration, Scene* scene) {
    if (!scene) {
        logError(kTag, "transition: the new scene is null");
        return false;
    }
    if (dynamic_cast<TransitionScene*>(scene)) {
        logError(kTag, "transition: the new scene is itself a transition");
        return false;
    }
    Scene* running = Director::getInstance()->getRunningScene();
    if (scene == running) {
        logError(kTag, "transition: the new scene is already the running scene");
        return false;
    }
    if (!Scene::init()) return false;
    _duration = std::max(0.f, duration);
    _inScene = scene;
    _inScene->retain();
    // The scene on stage when the transition is made is the one it leaves.
    // A transition still playing is ended outright by the director instead.
    if (dynamic_cast<TransitionScene*>(running)) running = nullptr;
    _outScene = running;
    if (_outScene) _outScene->retain();
    return true;
}

TransitionScene::~TransitionScene() {
    if (_inScene) _inScene->release();
    if (_outScene) _outScene->release();
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    // Kept from the moment of entry, because cleanup runs later, when the director's flag may have
    // changed.
    _cleanupOutScene = Director::getInstance()->isSendCleanupToScene();
    if (_outScene && _outScene->isRunning()) _outScene->onExitTransitionDidStart();
    if (!_inScene->isRunning()) _inScene->onEnter();
    _elapsed = 0.f;
    // Puts subclasses in their starting state before the first update; a fade hides the arriving
    // scene here.
    onProgress(0.f);
    scheduleUpdate();
}

void TransitionScene::update(float dt) {
    if (_finished) return;
    _elapsed += dt;
    // A little slack so that N frames of 1/N s make a whole second.
    bool done = _elapsed + 1e-5f >= _duration;
    // With a duration of 2 and 0.5 elapsed, progress is 0.25. A zero duration gives 1 at the first
    // update and never reaches the division.
    onProgress(done || _duration <= 0.f ? 1.f : _elapsed / _duration);
    if (done) finish();
}

void TransitionScene::onProgress(float) {}

void TransitionScene::finish() {
    // Must be set before replaceScene, since onExit and cleanup test it to leave the arriving
    // scene running.
    _finished = true;
    unscheduleUpdate();
    _inScene->setVisible(true);
    if (_outScene) _outScene->setVisible(false);
    Director::getInstance()->replaceScene(_inScene);
}

void TransitionScene::onExit() {
    Scene::onExit();
    if (_outScene && _outScene->isRunning()) _outScene->onExit();
    // onProgress may have hidden either scene, so both are made visible again for later use.
    if (_outScene) _outScene->setVisible(true);
    _inScene->setVisible(true);
    if (_finished) {
        _inScene->onEnterTransitionDidFinish();
    } else if (_inScene->isRunning()) {
        // Interrupted: the arriving scene never arrives.
        _inScene->onExitTransitionDidStart();
        _inScene->onExit();
    }
}

void TransitionScene::cleanup() {
    Scene::cleanup();
    if (_outScene && _cleanupOutScene) _outScene->cleanup();
    // Once handed over, the arriving scene is still in use, so only an interruption cleans it up.
    if (!_finished) _inScene->cleanup();
}

void TransitionScene::visit(Renderer* renderer, const Mat4& parentTransform) {
    if (!_visible) return;
    if (_outScene) _outScene->visit(renderer, parentTransform);
    _inScene->visit(renderer, parentTransform);
    // The transition's own children are drawn last, over both scenes, which the fade's curtain
    // relies on.
    Scene::visit(renderer, parentTransform);
}

// --- TransitionFade ------------------------------------------------------------

TransitionFade* TransitionFade::create(float duration, Scene* scene) {
    return create(duration, scene, Color3B::BLACK);
}

TransitionFade* TransitionFade::create(float duration, Scene* scene, const Color3B& color) {
    auto* t = new (std::nothrow) TransitionFade;
    return finishCreate(t, t && t->initWithDuration(duration, scene, color));
}

bool TransitionFade::initWithDuration(float duration, Scene* scene, const Color3B& color) {
    if (!TransitionScene::initWithDuration(duration, scene)) return false;
    _color = color;
    _curtain = LayerColor::create(Color4B(color, 0));
    if (!_curtain) return false;
    addChild(_curtain);
    return true;
}

void TransitionFade::onProgress(float t) {
    bool firstHalf = t < 0.5f;
    // Cover climbs to 1 at t = 0.5 and falls again: t = 0.25 and t = 0.75 both give 0.5, stored as
    // opacity 128 after rounding. The scenes swap at the midpoint, where the curtain hides the
    // cut.
    float cover = firstHalf ? t * 2.f : (1.f - t) * 2.f;
    _curtain->setOpacity(uint8_t(std::clamp(cover, 0.f, 1.f) * 255.f + 0.5f));
    if (_outScene) _outScene->setVisible(firstHalf);
    _inScene->setVisible(!firstHalf);
}

}  // namespace engine
