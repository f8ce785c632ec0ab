#pragma once
// Pictures of bosses for a person to look at: a boss field (Field, a
// fixture with a static preloadArt that loads its bosses' art again) drawn
// by a headless renderer over a plain ground, with the class art loaded
// anew for the renderer's textures. Skipped where there is no OpenGL ES
// context. The pictures go to the build's artefacts folder.

#include <memory>
#include <string>

#include "bosses/NpcBoss1.h"
#include "engine/GLRenderer.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "support/Screen.h"

namespace boss_test {

template <class Field>
class BossPictures : public Field {
protected:
    void SetUp() override {
        Field::SetUp();
        if (this->IsSkipped() || this->HasFatalFailure()) return;
        renderer = holdline_test::openScreen("bosses");
        if (!renderer) GTEST_SKIP() << "no OpenGL ES context here";
        // The art again, now with a renderer for its textures.
        NpcBoss1::removeStyles();
        engine::SpriteFrameCache::destroyInstance();
        engine::TextureCache::destroyInstance();
        engine::SpriteFrameCache::getInstance()->setStrict(true);
        NPC::preloadTextures();
        Field::preloadArt();
        for (const std::string& line : this->log.lines) ADD_FAILURE() << line;
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(engine::LayerColor::create(engine::Color4B(70, 74, 66, 255)), -10);
        field = engine::Node::create();
        scene->addChild(field);
        this->director()->runWithScene(scene);
        this->frame();
    }
    void TearDown() override {
        Field::TearDown();  // the class art lets its textures go while their renderer lives
        renderer.reset();
    }
    template <class T>
    T* show(T* npc, float x, float y) {
        npc->setPosition(x, y);
        field->addChild(npc, NPC::depthOrder(y));
        return npc;
    }
    bool background(int x, int y) {
        holdline_test::Screen screen;
        EXPECT_TRUE(holdline_test::readScreen(*renderer, &screen));
        const uint8_t* p = screen.pixel(x, y);
        return p[0] == 70 && p[1] == 74 && p[2] == 66;
    }
    void save(const std::string& file) { holdline_test::savePicture(this->buildDir / "artefacts", file); }

    std::unique_ptr<engine::GLRenderer> renderer;
    engine::Node* field = nullptr;
};

}  // namespace boss_test
