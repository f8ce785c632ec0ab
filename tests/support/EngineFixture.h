#pragma once
// Base fixture for tests that use the scene graph, the scheduler, actions
// or touches: every test starts and ends with a fresh engine, the clock in
// stepped mode. step() runs frames of the main loop.
//
// RecordingRenderer keeps what nodes hand to a renderer, so tests can read
// what would have been drawn. LogCapture (support/LogCapture.h) collects
// what is logged.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "support/LogCapture.h"

namespace holdline_test {

class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director::getInstance()->reset();
        engine::Clock::setMode(engine::Clock::Mode::Stepped);
    }
    void TearDown() override { engine::Director::getInstance()->reset(); }

    static engine::Director* director() { return engine::Director::getInstance(); }

    static void step(int frames, float dt = 1.f / 60.f) {
        for (int i = 0; i < frames; ++i) engine::Director::getInstance()->mainLoop(dt);
    }
};

class RecordingRenderer : public engine::Renderer {
public:
    struct QuadCall {
        engine::Texture2D* texture;
        engine::Quad quad;
        engine::BlendFunc blend;
        engine::GLProgramState* program;
    };
    std::vector<QuadCall> quads;
    std::vector<engine::Vertex> triangles;
    std::vector<engine::Vertex> lines;
    std::vector<engine::Rect> scissors;  // every push, in order
    int scissorDepth = 0;
    int frames = 0;

    void drawQuads(engine::Texture2D* texture, const engine::Quad* q, size_t count, const engine::BlendFunc& blend,
                   engine::GLProgramState* program) override {
        for (size_t i = 0; i < count; ++i) quads.push_back({texture, q[i], blend, program});
    }
    void drawTriangles(engine::Texture2D*, const engine::Vertex* v, size_t count, const engine::BlendFunc&,
                       engine::GLProgramState*) override {
        triangles.insert(triangles.end(), v, v + count);
    }
    void drawLines(const engine::Vertex* v, size_t count, float) override { lines.insert(lines.end(), v, v + count); }
    void pushScissor(const engine::Rect& r) override {
        scissors.push_back(r);
        ++scissorDepth;
    }
    void popScissor() override { --scissorDepth; }
    void beginFrame() override { ++frames; }
};

}  // namespace holdline_test
