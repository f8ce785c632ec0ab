/*
 * Turns a texture rectangle into one coloured quad for the renderer. The factories resolve a file
 * or frame name through the installed hook, allocate without throwing and pass the init result to
 * finishCreate. A frame is unpacked into texture, offset, rectangle and content size, and makeQuad
 * reads only those values, so a sprite draws the same with or without a frame object. The cached
 * _frame is dropped as soon as the texture or rectangle stops matching it, and getSpriteFrame
 * builds a new one on demand.
 */
#include "engine/Sprite.h"

#include <utility>

#include "engine/GLProgramState.h"
#include "engine/Log.h"

namespace engine {
namespace {

const char* const kTag = "sprite";

// A function-local static is built on first use, so a hook can be installed even while other
// static objects are still being initialised.
Sprite::TextureLoader& textureLoader() {
    static Sprite::TextureLoader loader;
    return loader;
}

Sprite::FrameLookup& frameLookup() {
    static Sprite::FrameLookup lookup;
    return lookup;
}

// Reads through the pointer, so callers check for null first.
Rect wholeTexture(const Texture2D* texture) {
    return Rect(Vec2::ZERO, texture->getContentSize());
}

}  // namespace

void Sprite::setTextureLoader(TextureLoader loader) { textureLoader() = std::move(loader); }
void Sprite::setFrameLookup(FrameLookup lookup) { frameLookup() = std::move(lookup); }
const Sprite::TextureLoader& Sprite::getTextureLoader() { return textureLoader(); }
const Sprite::FrameLookup& Sprite::getFrameLookup() { return frameLookup(); }

Texture2D* Sprite::loadTexture(const std::string& file) {
    if (!textureLoader()) {
        logError(kTag, "no texture loader installed; cannot load \"" + file + "\"");
        return nullptr;
    }
    Texture2D* texture = textureLoader()(file);
    if (!texture) logError(kTag, "cannot load texture \"" + file + "\"");
    return texture;
}

SpriteFrame* Sprite::findFrame(const std::string& name) {
    if (!frameLookup()) {
        logError(kTag, "no sprite-frame lookup installed; cannot find \"" + name + "\"");
        return nullptr;
    }
    SpriteFrame* frame = frameLookup()(name);
    if (!frame) logError(kTag, "no sprite frame \"" + name + "\"");
    return frame;
}

// --- factories -----------------------------------------------------------------

Sprite* Sprite::create() {
    auto* sprite = new (std::nothrow) Sprite;
    // The && keeps init from running on a null pointer when the allocation failed; finishCreate
    // then receives null and false.
    return finishCreate(sprite, sprite && sprite->init());
}

Sprite* Sprite::create(const std::string& file) {
    Texture2D* texture = loadTexture(file);
    return texture ? createWithTexture(texture) : nullptr;
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    if (!texture) {
        logError(kTag, "createWithTexture: the texture is null");
        return nullptr;
    }
    return createWithTexture(texture, wholeTexture(texture));
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    if (!texture) {
        logError(kTag, "createWithTexture: the texture is null");
        return nullptr;
    }
    auto* sprite = new (std::nothrow) Sprite;
    return finishCreate(sprite, sprite && sprite->initWithTexture(texture, rect, rotated));
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        logError(kTag, "createWithSpriteFrame: the frame is null");
        return nullptr;
    }
    auto* sprite = new (std::nothrow) Sprite;
    return finishCreate(sprite, sprite && sprite->initWithSpriteFrame(frame));
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    SpriteFrame* frame = findFrame(name);
    return frame ? createWithSpriteFrame(frame) : nullptr;
}

bool Sprite::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    return true;
}

// The init... functions call Sprite::init, not the virtual init, so a
// subclass whose own init() calls them does not recurse.
bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    if (!Sprite::init()) return false;
    setTexture(texture);
    // An untrimmed rectangle: the content size equals the rectangle's size, so with the offset
    // still at zero it fills the node exactly.
    setTextureRect(rect, rotated, rect.size);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!Sprite::init()) return false;
    setSpriteFrame(frame);
    return _frame.get() == frame;
}

Sprite::~Sprite() {
    // The program state is a raw pointer retained by setGLProgramState, so it needs a release by
    // hand; the RefPtr members let go of theirs themselves.
    if (_programState) _programState->release();
}

// --- frame and texture -----------------------------------------------------------

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        logError(kTag, "setSpriteFrame: the frame is null");
        return;
    }
    // setTexture is virtual and can drop _frame, while the lines after it still read the frame;
    // this reference keeps it alive until the end.
    RefPtr<SpriteFrame> keep(frame);
    // Stored before the calls below, because they drop a _frame that disagrees with their
    // arguments. The new frame agrees with both, so it stays.
    _frame = frame;
    setTexture(frame->getTexture());
    // The three-argument setTextureRect leaves the offset alone, so it has to be set here.
    _unflippedOffset = frame->getOffset();
    setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
}

void Sprite::setSpriteFrame(const std::string& name) {
    if (SpriteFrame* frame = findFrame(name)) setSpriteFrame(frame);
}

SpriteFrame* Sprite::getSpriteFrame() const {
    // Built once and kept in the mutable member until the texture or rectangle changes. Without a
    // texture there is nothing to describe and the result is null.
    if (!_frame && _texture)
        _frame = SpriteFrame::create(_texture.get(), _rect, _rectRotated, _unflippedOffset, _contentSize);
    return _frame.get();
}

// Compares texture and rectangle, not object identity, so a clone of the shown frame also counts
// as displayed. Rotation and offset take no part.
bool Sprite::isFrameDisplayed(SpriteFrame* frame) const {
    return frame && frame->getTexture() == _texture.get() && frame->getRect() == _rect;
}

void Sprite::setTexture(Texture2D* texture) {
    if (_texture.get() == texture) return;  // keeps a blend set by hand across frames of one atlas
    _texture = texture;
    if (_frame && _frame->getTexture() != texture) _frame.reset();
    // A change of texture replaces any blend function set earlier, so a custom one must be set
    // after the texture. A null texture gets the non-premultiplied blend.
    _blend = (texture && texture->hasPremultipliedAlpha()) ? BlendFunc::ALPHA_PREMULTIPLIED
                                                           : BlendFunc::ALPHA_NON_PREMULTIPLIED;
}

void Sprite::setTexture(const std::string& file) {
    if (Texture2D* texture = loadTexture(file)) setTexture(texture);
}

void Sprite::setTextureRect(const Rect& rect) {
    // A bare rectangle has no trimmed border, so an offset left from an earlier frame would shift
    // it.
    _unflippedOffset = Vec2::ZERO;
    setTextureRect(rect, false, rect.size);
}

void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    if (_frame && !(_frame->getRect() == rect && _frame->isRotated() == rotated)) _frame.reset();
    _rect = rect;
    _rectRotated = rotated;
    setContentSize(untrimmedSize);
}

// The offset is measured between centres; adding half the size difference turns it into a
// bottom-left corner. With content 100x80, rectangle 60x40 and offset (5, -3) the result is (5 +
// 20, -3 + 20) = (25, 17); flipped in x it is (-5 + 20, 17) = (15, 17).
Vec2 Sprite::getOffsetPosition() const {
    Vec2 offset = _unflippedOffset;
    if (_flippedX) offset.x = -offset.x;
    if (_flippedY) offset.y = -offset.y;
    return Vec2(offset.x + (_contentSize.width - _rect.size.width) * 0.5f,
                offset.y + (_contentSize.height - _rect.size.height) * 0.5f);
}

void Sprite::setGLProgramState(GLProgramState* state) {
    if (state == _programState) return;
    // Retains the new state before releasing the old one, so an object reachable only through the
    // old state survives the switch.
    if (state) state->retain();
    if (_programState) _programState->release();
    _programState = state;
}

// --- drawing ---------------------------------------------------------------------

Quad Sprite::makeQuad(const Mat4& transform) const {
    Quad quad;
    Vec2 lo = getOffsetPosition();
    Vec2 hi = lo + Vec2(_rect.size.width, _rect.size.height);
    auto place = [&](Vertex& v, float x, float y) {
        Vec3 p = transform.transformPoint(Vec3(x, y, 0.f));
        v.x = p.x;
        v.y = p.y;
        v.z = p.z;
    };
    place(quad.bl, lo.x, lo.y);
    place(quad.br, hi.x, lo.y);
    place(quad.tl, lo.x, hi.y);
    place(quad.tr, hi.x, hi.y);

    // Texture coordinates are pixels divided by the texture's pixel size, so a missing or
    // zero-sized texture skips this block and leaves them as Quad sets them up.
    if (_texture && _texture->getPixelsWide() > 0 && _texture->getPixelsHigh() > 0) {
        float w = float(_texture->getPixelsWide()), h = float(_texture->getPixelsHigh());
        if (_rectRotated) {
            // Stored turned 90 degrees clockwise: the shown width runs down
            // the atlas, the shown height across it.
            float left = _rect.origin.x / w, right = (_rect.origin.x + _rect.size.height) / w;
            // For a rectangle at (10, 20) of upright size 30x50 in a 100x100 texture, u runs from
            // 0.10 to 0.60 and v from 0.20 to 0.50: width and height trade axes.
            float top = _rect.origin.y / h, bottom = (_rect.origin.y + _rect.size.width) / h;
            // The shown x axis runs along v here, so a horizontal flip swaps top and bottom, the
            // reverse of the upright case.
            if (_flippedX) std::swap(top, bottom);
            if (_flippedY) std::swap(left, right);
            // The shown bottom edge is the atlas's left column, read from top to bottom.
            quad.bl.u = left;  quad.bl.v = top;
            quad.br.u = left;  quad.br.v = bottom;
            quad.tl.u = right; quad.tl.v = top;
            quad.tr.u = right; quad.tr.v = bottom;
        } else {
            float left = _rect.origin.x / w, right = (_rect.origin.x + _rect.size.width) / w;
            float top = _rect.origin.y / h, bottom = (_rect.origin.y + _rect.size.height) / h;
            if (_flippedX) std::swap(left, right);
            if (_flippedY) std::swap(top, bottom);
            // v grows downwards in the atlas while y grows upwards in the node, so the lower
            // vertices take the larger v.
            quad.bl.u = left;  quad.bl.v = bottom;
            quad.br.u = right; quad.br.v = bottom;
            quad.tl.u = left;  quad.tl.v = top;
            quad.tr.u = right; quad.tr.v = top;
        }
    }

    uint8_t a = _displayedOpacity;
    Color3B c = _displayedColor;
    if (_texture && _texture->hasPremultipliedAlpha()) {
        // Scales the colour by opacity and rounds down: 200 at opacity 128 gives 25600 / 255 =
        // 100.
        c.r = uint8_t(unsigned(c.r) * a / 255u);
        c.g = uint8_t(unsigned(c.g) * a / 255u);
        c.b = uint8_t(unsigned(c.b) * a / 255u);
    }
    for (Vertex* v : {&quad.bl, &quad.br, &quad.tl, &quad.tr}) {
        v->r = c.r;
        v->g = c.g;
        v->b = c.b;
        v->a = a;
    }
    return quad;
}

void Sprite::draw(Renderer* renderer, const Mat4& transform) {
    // Only the renderer and the rectangle are checked; a sprite with a rectangle but no texture
    // still submits its quad, with a null texture.
    if (!renderer || _rect.size.width <= 0.f || _rect.size.height <= 0.f) return;
    Quad quad = makeQuad(transform);
    renderer->drawQuads(_texture.get(), &quad, 1, _blend, _programState);
}

}  // namespace engine
