#pragma once
// A running scene for widget tests, frames of chosen sizes registered by
// name, touches in stepped time, a floor that counts the touches reaching
// it, and what went to the audio engine and the host's toast.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/FileUtils.h"
#include "engine/Scene.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"
#include "host/Bridge.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace holdline_test {

class ToolkitFixture : public EngineFixture {
protected:
    using Phase = engine::Director::TouchPhase;

    void SetUp() override {
        EngineFixture::SetUp();
        engine::SpriteFrameCache::destroyInstance();
        engine::TextureCache::destroyInstance();
        engine::AudioEngine::getInstance()->reset();
        std::filesystem::create_directories(assets);
        engine::FileUtils::getInstance()->setSearchPaths({assets.string()});
        engine::FileUtils::getInstance()->setWritablePath((data / "").string());
        host::Bridge::unregisterAll();
        host::Bridge::registerMethod("org.hostapp.cpp/AppActivity", "popTextTip", "(Ljava/lang/String;)V",
                                     [this](const host::BridgeArgs& args) {
                                         toasts.push_back(std::get<std::string>(args.at(0)));
                                         return host::BridgeValue{};
                                     });
        scene = engine::Scene::create();
        director()->runWithScene(scene);
        step(1);
    }
    void TearDown() override {
        engine::SpriteFrameCache::getInstance()->setStrict(false);
        EngineFixture::TearDown();
        host::Bridge::unregisterAll();
        engine::SpriteFrameCache::destroyInstance();
        engine::TextureCache::destroyInstance();
    }

    // A frame of that size on a texture of its own, in the cache under `name`.
    static engine::SpriteFrame* frame(const std::string& name, float width = 100.f, float height = 50.f) {
        engine::Texture2D* texture =
            engine::Texture2D::createEmpty(int(width), int(height), engine::PixelFormat::RGBA8888, name);
        engine::SpriteFrame* f = engine::SpriteFrame::create(texture, engine::Rect(0.f, 0.f, width, height));
        f->setName(name);
        engine::SpriteFrameCache::getInstance()->addSpriteFrame(f, name);
        return f;
    }

    static void touch(Phase phase, float x, float y, int finger = 0) {
        director()->queueDesignTouch(phase, finger, engine::Vec2(x, y));
    }
    // One touch event, then one frame.
    static void down(float x, float y, int finger = 0) {
        touch(Phase::Began, x, y, finger);
        step(1);
    }
    static void move(float x, float y, int finger = 0) {
        touch(Phase::Moved, x, y, finger);
        step(1);
    }
    static void up(float x, float y, int finger = 0) {
        touch(Phase::Ended, x, y, finger);
        step(1);
    }
    static void tap(float x, float y, int finger = 0) {
        down(x, y, finger);
        up(x, y, finger);
    }
    // A layer behind everything that claims the touches reaching it and
    // counts them in floorTouches.
    void addFloor() {
        engine::Node* floor = engine::Node::create();
        scene->addChild(floor, -1);
        auto* listener = engine::EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this](engine::Touch*, engine::Event*) {
            ++floorTouches;
            return true;
        };
        director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, floor);
    }

    static int framesFor(float seconds) { return int(seconds * 60.f + 0.5f); }

    // The files the audio engine was asked to play as effects, in order.
    static std::vector<std::string> effectsPlayed() {
        std::vector<std::string> files;
        for (const engine::AudioCall& call : engine::AudioEngine::getInstance()->getRecord())
            if (call.call == "playEffect") files.push_back(call.arguments.substr(0, call.arguments.find(' ')));
        return files;
    }

    LogCapture quiet;  // the missing-atlas lines of widgets built on test frames
    TempDir tmp{"ui"};
    std::filesystem::path assets = tmp / "assets";
    std::filesystem::path data = tmp / "data";
    engine::Scene* scene = nullptr;
    std::vector<std::string> toasts;
    int floorTouches = 0;
};

}  // namespace holdline_test
