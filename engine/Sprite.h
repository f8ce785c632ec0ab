#pragma once
// A textured rectangle: a sprite frame (or a texture and a rectangle of
// it), flips, blend function and an optional shader state.
//
// The content size is the frame's original (untrimmed) size; the trimmed
// rectangle is placed inside it by the frame's offset. Drawing emits one
// quad in world coordinates whose colour is the displayed colour with the
// displayed opacity (premultiplied when the texture is). A sprite with an
// empty rectangle draws nothing.
//
// Files and frame names are looked up through two hooks the resource
// caches install; without them those factories log and return null.

#include <functional>
#include <string>

#include "engine/Node.h"
#include "engine/Renderer.h"
#include "engine/SpriteFrame.h"
#include "engine/Texture2D.h"

namespace engine {

class GLProgramState;

class Sprite : public Node {
public:
    using TextureLoader = std::function<Texture2D*(const std::string&)>;
    using FrameLookup = std::function<SpriteFrame*(const std::string&)>;
    static void setTextureLoader(TextureLoader loader);
    static void setFrameLookup(FrameLookup lookup);
    static const TextureLoader& getTextureLoader();
    static const FrameLookup& getFrameLookup();
    // Through the hooks; null (with a log line) when they are not set or
    // find nothing.
    static Texture2D* loadTexture(const std::string& file);
    static SpriteFrame* findFrame(const std::string& name);

    static Sprite* create();
    static Sprite* create(const std::string& file);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithSpriteFrameName(const std::string& name);

    bool init() override;
    bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated);
    bool initWithSpriteFrame(SpriteFrame* frame);

    // --- frame and texture ----------------------------------------------
    void setSpriteFrame(SpriteFrame* frame);
    void setSpriteFrame(const std::string& name);
    // The frame shown; for a sprite made from a texture and a rectangle, a
    // frame describing them.
    SpriteFrame* getSpriteFrame() const;
    bool isFrameDisplayed(SpriteFrame* frame) const;
    virtual void setTexture(Texture2D* texture);
    void setTexture(const std::string& file);
    Texture2D* getTexture() const { return _texture.get(); }
    // The untrimmed size is the new content size.
    void setTextureRect(const Rect& rect);
    void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    const Rect& getTextureRect() const { return _rect; }
    bool isTextureRectRotated() const { return _rectRotated; }
    // Where the rectangle's bottom left sits in the node (flips included).
    Vec2 getOffsetPosition() const;

    void setFlippedX(bool flipped) { _flippedX = flipped; }
    void setFlippedY(bool flipped) { _flippedY = flipped; }
    bool isFlippedX() const { return _flippedX; }
    bool isFlippedY() const { return _flippedY; }

    void setBlendFunc(const BlendFunc& blend) { _blend = blend; }
    const BlendFunc& getBlendFunc() const { return _blend; }
    void setGLProgramState(GLProgramState* state);
    GLProgramState* getGLProgramState() const { return _programState; }

    // The quad draw() would emit under `transform`.
    Quad makeQuad(const Mat4& transform) const;
    void draw(Renderer* renderer, const Mat4& transform) override;

protected:
    Sprite() = default;
    ~Sprite() override;

    RefPtr<Texture2D> _texture;
    mutable RefPtr<SpriteFrame> _frame;
    Rect _rect;
    bool _rectRotated = false;
    Vec2 _unflippedOffset;  // of the rectangle's centre from the content's centre
    bool _flippedX = false, _flippedY = false;
    BlendFunc _blend = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    GLProgramState* _programState = nullptr;  // retained
};

}  // namespace engine
