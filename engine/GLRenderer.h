#pragma once
// The OpenGL ES 2 renderer, headless on an EGL context (engine/GLContext.h).
//
// A frame: beginFrame() binds the frame's framebuffer (the GLView's frame
// size), sets the viewport the resolution policy gives and an orthographic
// projection of the design space, and clears; nodes then hand over their
// commands; endFrame() draws what is still batched. Consecutive commands
// with the same texture, program state, blend and primitive go out as one
// draw call. Textures are uploaded in their own pixel format on first use
// and freed when the Texture2D goes.
//
// Only one GLRenderer lives at a time; it belongs to the main thread. When
// no context can be made, create() logs once that drawing is off and
// yields null; the engine then runs without a renderer.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Ref.h"
#include "engine/Renderer.h"

namespace engine {

class GLContext;
class GLProgram;
class Node;

class GLRenderer : public Renderer {
public:
    static constexpr const char* EVENT_RENDERER_RECREATED = "event_renderer_recreated";

    // frameSize is used while the director has no GLView.
    static std::unique_ptr<GLRenderer> create(const Size& frameSize = Size(640.f, 1136.f));
    // The living renderer, or null.
    static GLRenderer* current();
    ~GLRenderer() override;
    GLRenderer(const GLRenderer&) = delete;
    GLRenderer& operator=(const GLRenderer&) = delete;

    // --- Renderer ------------------------------------------------------
    void drawQuads(Texture2D* texture, const Quad* quads, size_t count, const BlendFunc& blend,
                   GLProgramState* program) override;
    void drawTriangles(Texture2D* texture, const Vertex* vertices, size_t count, const BlendFunc& blend,
                       GLProgramState* program) override;
    void drawLines(const Vertex* vertices, size_t count, float width) override;
    void pushScissor(const Rect& worldRect) override;
    void popScissor() override;
    void beginFrame() override;
    void endFrame() override;

    // beginFrame, the scene's visit and endFrame.
    void renderScene(Node* scene);
    // Sends what is batched to GL now.
    void flush();
    void setClearColor(const Color4F& color) { _clearColor = color; }

    // Counts of the frame since the last beginFrame (render passes included).
    unsigned getDrawCalls() const { return _drawCalls; }
    unsigned getQuadCount() const { return _quads; }

    // The frame's pixels as RGBA8888, top row first.
    bool readScreen(std::vector<uint8_t>* rgba, int* width, int* height);
    int getFrameWidth() const;
    int getFrameHeight() const;

    // Drops the GL context and makes a new one (as after a lost context):
    // textures are uploaded again, programs rebuilt, then the custom event
    // EVENT_RENDERER_RECREATED is dispatched. False (drawing off) when no
    // new context can be made.
    bool recreateContext();

    // --- for render targets and programs -------------------------------
    // The GL name of the texture, uploading it first when needed; 0 when
    // there is no context.
    unsigned textureName(Texture2D* texture);
    // Draws into another framebuffer until popTarget(): world point (0, 0)
    // lands on its bottom-left pixel, one world unit per pixel.
    void pushTarget(unsigned framebuffer, int width, int height);
    void popTarget();
    // width x height RGBA8888 pixels of a framebuffer, top row first.
    bool readFramebuffer(unsigned framebuffer, int width, int height, std::vector<uint8_t>* rgba);
    // Clears the current target.
    void clearTarget(const Color4F& color);
    bool hasContext() const { return _context != nullptr; }

private:
    GLRenderer() = default;
    bool setUpContext(int width, int height);
    void releaseGLObjects();
    static void onTextureReleased(unsigned glName);

    enum class Primitive { Triangles, Lines };
    struct Batch {
        Primitive primitive = Primitive::Triangles;
        RefPtr<Texture2D> texture;
        RefPtr<GLProgramState> state;
        BlendFunc blend;
        float lineWidth = 1.f;
    };
    void append(Primitive primitive, Texture2D* texture, GLProgramState* state, const BlendFunc& blend,
                float lineWidth);
    GLProgram* programFor(GLProgramState* state);
    void applyUniforms(GLProgram* program, GLProgramState* state);
    void applyTarget();

    // A place drawing goes to: framebuffer, viewport (GL pixels, origin
    // bottom left), the world rectangle it shows, and its clip stack.
    struct Target {
        unsigned framebuffer = 0;
        int width = 0, height = 0;
        int vx = 0, vy = 0, vw = 0, vh = 0;
        float left = 0.f, bottom = 0.f, right = 1.f, top = 1.f;
        std::vector<Rect> scissors;  // world rectangles, already intersected
    };
    void configureScreen();
    void applyScissor(const Target& target);

    std::unique_ptr<GLContext> _context;
    Size _fallbackFrameSize;
    std::vector<Target> _targets;  // [0] is the screen
    Color4F _clearColor{0.f, 0.f, 0.f, 1.f};

    Batch _batch;
    std::vector<Vertex> _vertices;
    unsigned _vertexBuffer = 0;
    unsigned _whiteTexture = 0;
    float _lineWidthMax = 1.f;
    std::unordered_map<unsigned, Texture2D*> _textures;  // uploaded, by GL name

    unsigned _drawCalls = 0;
    unsigned _quads = 0;
};

}  // namespace engine
