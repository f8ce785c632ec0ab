#pragma once
// A texture nodes are drawn into. A pass:
//   rt->begin();  rt->visit(node);  rt->end();     (or beginWithClear)
// visit(node) draws the node as if its parent stood at the world origin;
// world point (0, 0) lands on the texture's bottom-left pixel, one world
// unit per pixel. Called outside begin/end it opens and closes a pass
// itself.
//
// Formats: RGBA8888, RGBA4444, RGB888 and RGB565. getSprite() shows the
// texture the right way up (its texture holds the rows bottom-up, so the
// sprite is flipped vertically), centred on the render texture's position
// when the render texture itself is drawn.
//
// Without a renderer the texture stays blank (right size and format),
// passes draw nothing and readback gives zeros.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/Texture2D.h"

namespace engine {

class GLRenderer;
class Image;
class Sprite;

class RenderTexture : public Node {
public:
    // Null (with a log line) for an empty size or a format nothing can draw into.
    static RenderTexture* create(int width, int height, PixelFormat format = PixelFormat::RGBA8888);

    void begin();
    void beginWithClear(float r, float g, float b, float a);
    void end();
    using Node::visit;
    void visit(Node* node);

    Sprite* getSprite() const { return _sprite.get(); }
    Texture2D* getTexture() const { return _texture.get(); }
    int getPixelsWide() const { return _width; }
    int getPixelsHigh() const { return _height; }
    PixelFormat getPixelFormat() const { return _format; }

    // The pixels as RGBA8888, top row first (the picture as it looked).
    std::vector<uint8_t> readPixels();
    // The same as an image (RGBA8888).
    std::unique_ptr<Image> newImage();
    // Writes the picture as a PNG file; the reason goes to *error on failure.
    bool saveToFile(const std::string& pngPath, std::string* error = nullptr);

    // Drawn as a node: shows its sprite.
    void visit(Renderer* renderer, const Mat4& parentTransform) override;

protected:
    RenderTexture() = default;
    ~RenderTexture() override;
    bool initWithSize(int width, int height, PixelFormat format);

private:
    // The framebuffer for the live GL context; false when there is none.
    bool ensureFramebuffer(GLRenderer* renderer);

    int _width = 0, _height = 0;
    PixelFormat _format = PixelFormat::RGBA8888;
    RefPtr<Texture2D> _texture;
    RefPtr<Sprite> _sprite;
    unsigned _framebuffer = 0;
    unsigned _generation = 0;  // the GL context the framebuffer belongs to
    bool _begun = false;
    bool _pushed = false;  // the renderer draws into us
};

}  // namespace engine
