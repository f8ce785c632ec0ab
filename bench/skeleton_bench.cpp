// One frame of 30 skeleton nodes: each advanced by the shared step and
// drawn, first to a renderer that only takes the quads (the runtime's own
// cost), then by the headless OpenGL ES renderer (finished by the
// rasteriser). Each skeleton has 12 bones in a chain and 10 slots on one
// page; every node loops a 1 s animation keying all bones with bezier
// curves, a third of them blend into a second one, and a third play a
// track-1 animation over it.

#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <unistd.h>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/HeadlessScreen.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/GLRenderer.h"
#include "engine/GLView.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/SkeletonNode.h"
#include "engine/SkeletonStateData.h"
#include "engine/SkeletonTimeStep.h"
#include "engine/TextureCache.h"

namespace {

using namespace engine;

// Slot i hangs on bone i + 1, so kSlots must stay below kBones: the ten slots use b1 to b10. The
// "wave" animation names b11 literally and needs at least 12 bones.
constexpr int kNodes = 30, kBones = 12, kSlots = 10;

// Builds the skeleton as five JSON fragments that the return statement closes and joins. The bones
// fragment already holds the root b0, so its loop starts at 1 and always writes a comma; the
// others start empty and skip the first one.
std::string skeletonJson() {
    std::string bones = "[{\"name\":\"b0\"}", slots = "[", skin = "{", walk = "{", turn = "{";
    for (int i = 1; i < kBones; ++i)
        bones += ",{\"name\":\"b" + std::to_string(i) + "\",\"parent\":\"b" + std::to_string(i - 1) +
                 "\",\"x\":12,\"rotation\":4}";
    for (int i = 0; i < kSlots; ++i) {
        const std::string s = "s" + std::to_string(i);
        // Only s5 is additive, so the blend mode changes twice within a skeleton: s0 to s4 normal,
        // s5 additive, s6 to s9 normal.
        slots += std::string(i ? "," : "") + "{\"name\":\"" + s + "\",\"bone\":\"b" + std::to_string(i + 1) +
                 "\",\"attachment\":\"p\"" + (i == 5 ? ",\"blend\":\"additive\"" : "") + "}";
        // The paths cycle through part0, part1 and part2, which must match the region names of the
        // atlas text in Stage::build(). The inner key "p" must match the attachment named by the
        // slot.
        skin += std::string(i ? "," : "") + "\"" + s + "\":{\"p\":{\"path\":\"part" + std::to_string(i % 3) +
                "\",\"width\":24,\"height\":16,\"rotation\":10}}";
    }
    for (int i = 0; i < kBones; ++i) {
        const std::string b = "\"b" + std::to_string(i) + "\":";
        // The first and last keys hold the same pose, so the loop closes without a jump.
        walk += std::string(i ? "," : "") + b +
                "{\"rotate\":[{\"time\":0,\"angle\":0,\"curve\":[0.25,0,0.75,1]},{\"time\":0.5,\"angle\":15},"
                "{\"time\":1,\"angle\":0}],\"translate\":[{\"time\":0},{\"time\":0.5,\"x\":3,\"y\":2},{\"time\":1}]}";
        turn += std::string(i ? "," : "") + b + "{\"rotate\":[{\"time\":0,\"angle\":-10},{\"time\":1,\"angle\":10}]}";
    }
    return "{\"bones\":" + bones + "],\"slots\":" + slots + "],\"skins\":{\"default\":" + skin +
           "}},\"animations\":{\"walk\":{\"bones\":" + walk + "}},\"turn\":{\"bones\":" + turn +
           "}},\"wave\":{\"bones\":{\"b11\":{\"scale\":[{\"time\":0},{\"time\":0.5,\"x\":1.5,\"y\":1.5}]}}}}}";
}

// Quads taken and counted, nothing drawn.
class QuadSink : public Renderer {
public:
    // Running totals over all frames; the benchmark divides them by its iterations.
    size_t quads = 0, calls = 0;
    void drawQuads(Texture2D*, const Quad*, size_t count, const BlendFunc&, GLProgramState*) override {
        quads += count;
        ++calls;
    }
    void drawTriangles(Texture2D*, const Vertex*, size_t, const BlendFunc&, GLProgramState*) override {}
    void drawLines(const Vertex*, size_t, float) override {}
    void pushScissor(const Rect&) override {}
    void popScissor() override {}
};

// Owns all that one run needs. build() can stop halfway and return false, so the destructor has to
// cope with members that are still null.
struct Stage {
    std::filesystem::path folder;
    RefPtr<SkeletonData> data;
    RefPtr<SkeletonStateData> mixes;
    RefPtr<Node> root;
    // Plain pointers to children of root, which keeps them alive; they must not be used once root
    // is released.
    std::vector<SkeletonNode*> nodes;

    bool build() {
        setLogSink([](LogLevel, const std::string&, const std::string&) {});
        // The process id keeps two runs at the same time from sharing, and deleting, one folder.
        folder = std::filesystem::temp_directory_path() / ("skeleton_bench_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        std::vector<uint8_t> pixels(64 * 64 * 4, 200);
        if (!Image::savePNG((folder / "page.png").string(), pixels.data(), 64, 64, nullptr)) return false;
        FileUtils::getInstance()->setSearchPaths({folder.string()});
        std::string atlasText = "page.png\nsize: 64,64\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n";
        // The regions start at x = 0, 20 and 40 and are 16 wide, so the last ends at 56 on the
        // 64-pixel page. part1 is stored rotated, which brings that case into the measurement.
        for (int i = 0; i < 3; ++i)
            atlasText += "part" + std::to_string(i) + "\n  rotate: " + (i == 1 ? "true" : "false") + "\n  xy: " +
                         std::to_string(i * 20) + ", 0\n  size: 16, 16\n  orig: 16, 16\n  offset: 0, 0\n  index: -1\n";
        SkeletonAtlas* atlas = SkeletonAtlas::createWithText(atlasText, "", "bench.atlas");
        SkeletonAttachmentLoader* loader = SkeletonAttachmentLoader::create(atlas);
        data = SkeletonData::createWithJson(skeletonJson(), loader, 1.f, "bench");
        // The RefPtr holds a reference of its own, so the one that came with creation is given up
        // here; mixes is handled alike.
        data->release();
        // Loader and atlas serve only to build the data, so they are disposed of once it exists.
        loader->dispose();
        atlas->dispose();
        // A failed load shows as a placeholder object, so a null check would not notice it.
        if (data->isPlaceholder()) return false;
        mixes = SkeletonStateData::create(data.get());
        mixes->release();
        mixes->setMix("walk", "turn", 0.2f);
        mixes->setMix("turn", "walk", 0.2f);
        root = Node::create();
        // No scene runs this root, so it is entered by hand; the destructor makes the matching
        // onExit() and cleanup() calls.
        root->onEnter();
        for (int i = 0; i < kNodes; ++i) {
            SkeletonNode* node = SkeletonNode::create(data.get(), mixes.get());
            // Six columns, five rows: node 7 stands at (140, 300) and node 29 at (540, 900).
            node->setPosition(float(40 + (i % 6) * 100), float(100 + (i / 6) * 200));
            node->setAnimation(0, "walk", true);
            // Ten nodes fall to each remainder: 0 only walks, 1 goes on to "turn" through the 0.2
            // s mix, 2 adds "wave" on track 1.
            if (i % 3 == 1) node->queueAnimation(0, "turn", true);
            if (i % 3 == 2) node->setAnimation(1, "wave", true);
            root->addChild(node);
            nodes.push_back(node);
        }
        // The same step that update() is given in each frame.
        setSkeletonTimeStep(1.f / 60.f);
        return true;
    }
    void frame(Renderer* renderer) {
        for (SkeletonNode* node : nodes) node->update(1.f / 60.f);
        root->visit(renderer, Mat4::IDENTITY);
    }
    ~Stage() {
        // Root is null if build() failed early. The order matters: nodes leave the stage and drop
        // their references, the pool drains what is still waiting for release, and only then does
        // the texture cache go.
        if (root) {
            root->onExit();
            root->cleanup();
        }
        nodes.clear();
        root.reset();
        mixes.reset();
        data.reset();
        PoolManager::getInstance()->drain();
        TextureCache::destroyInstance();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
        setLogSink(nullptr);
    }
};

void BM_ThirtySkeletonsAdvanceAndTakeQuads(benchmark::State& state) {
    Director::getInstance()->reset();
    Stage stage;
    if (!stage.build()) {
        state.SkipWithError("the bench skeleton did not load");
        return;
    }
    QuadSink sink;
    for (auto _ : state) {
        stage.frame(&sink);
        benchmark::ClobberMemory();
    }
    // An average per frame. One quad for each slot would make 30 * 10 = 300.
    state.counters["quads_per_frame"] = double(sink.quads) / double(state.iterations());
    state.counters["calls_per_frame"] = double(sink.calls) / double(state.iterations());
}
BENCHMARK(BM_ThirtySkeletonsAdvanceAndTakeQuads)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_ThirtySkeletonsAdvanceAndDrawHeadless(benchmark::State& state) {
    std::unique_ptr<GLRenderer> renderer = openHeadlessScreen();
    if (!renderer) {
        state.SkipWithError("no OpenGL ES context");
        return;
    }
    {
        // The inner scope ends the stage, and with it the textures, while the renderer and its
        // context still exist.
        Stage stage;
        if (!stage.build()) {
            state.SkipWithError("the bench skeleton did not load");
            return;
        }
        for (auto _ : state) {
            // Updates the nodes directly instead of calling frame(), because renderScene() takes
            // the root and does the drawing pass itself.
            for (SkeletonNode* node : stage.nodes) node->update(1.f / 60.f);
            renderer->renderScene(stage.root.get());
            glFinish();
        }
        state.counters["draw_calls"] = renderer->getDrawCalls();
        state.counters["quads"] = renderer->getQuadCount();
    }
    Director::getInstance()->reset();
    renderer.reset();
}
BENCHMARK(BM_ThirtySkeletonsAdvanceAndDrawHeadless)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
