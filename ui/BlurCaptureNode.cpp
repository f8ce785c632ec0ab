/*
 * Replaces a live node on screen with a blurred still picture of it. captureNode renders the node
 * and shrinks the result, then three scheduled steps render the picture with blur direction (1,
 * 0), then the one with (0, 1), and finally fade in the plain result. _current is the picture the
 * next step needs and _previous the one it was made from, dropped a step later. The live node is
 * hidden after the fade, and clearCapture brings it back.
 */
#include "ui/BlurCaptureNode.h"

#include <algorithm>
#include <cmath>

#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/RenderTexture.h"
#include "engine/TextureCache.h"
#include "ui/SpriteBlur.h"

using namespace engine;

namespace {
const char* const kTag = "ui";
constexpr float kFadeSeconds = 0.2f;
}  // namespace

BlurCaptureNode* BlurCaptureNode::create() {
    auto* node = new (std::nothrow) BlurCaptureNode;
    return engine::finishCreate(node, node && node->init());
}

void BlurCaptureNode::captureNode(Node* node) {
    if (!node) {
        logError(kTag, "blur capture: no node to capture");
        return;
    }
    RefPtr<Node> keep(node);  // it may be the node a finished capture holds
    // Ends an earlier capture and shows the node it had hidden, so that capturing the same node
    // again finds it visible.
    dropCapture(true);
    _captured = node;

    Size visible = Director::getInstance()->getVisibleSize();
    _width = int(std::lround(visible.width));
    _height = int(std::lround(visible.height));
    // Divides rounding up, so a partial block at the edge still gets a pixel: with a reduction of
    // 4, a width of 1334 gives 334. The max keeps a zero size from giving an empty picture.
    _smallWidth = std::max(1, (_width + kReduction - 1) / kReduction);
    _smallHeight = std::max(1, (_height + kReduction - 1) / kReduction);
    // Halved twice, so that bilinear sampling averages every pixel of the
    // screen into the small picture.
    Texture2D* texture = renderPass(node, _width, _height, PixelFormat::RGBA4444);
    if (texture) texture = shrink(texture, (_width + 1) / 2, (_height + 1) / 2);
    if (texture) texture = shrink(texture, _smallWidth, _smallHeight);
    Sprite* picture = texture ? blurredPicture(texture, Vec2(1.f, 0.f)) : nullptr;
    if (!picture) return fail("the first picture");
    _current = picture;
    addPicture(picture);
    scheduleOnce(schedule_selector(BlurCaptureNode::captureStep_1), 0.f);
    // Hides the unfinished pictures, which are children of this node; captureStep_3 shows it
    // again.
    setVisible(false);
}

// Rendering the first picture applies its blur, and the result goes into a second picture that
// blurs along the other axis.
void BlurCaptureNode::captureStep_1(float) {
    if (!_current) return;
    Texture2D* texture = renderPass(_current.get(), _smallWidth, _smallHeight, PixelFormat::RGBA4444);
    Sprite* picture = texture ? blurredPicture(texture, Vec2(0.f, 1.f)) : nullptr;
    if (!picture) return fail("the second picture");
    _previous = _current;
    _current = picture;
    addPicture(picture);
    scheduleOnce(schedule_selector(BlurCaptureNode::captureStep_2), 0.f);
}

void BlurCaptureNode::captureStep_2(float) {
    if (!_current) return;
    // The first picture has been rendered into the second by now. The second is kept in turn until
    // captureStep_3.
    dropPicture(_previous);
    // RGB888 has no alpha, so the final picture is opaque and its fade depends on the sprite's
    // opacity alone.
    Texture2D* texture = renderPass(_current.get(), _smallWidth, _smallHeight, PixelFormat::RGB888);
    Sprite* picture = texture ? Sprite::createWithTexture(
                                    texture, Rect(0.f, 0.f, float(_smallWidth), float(_smallHeight)), false)
                              : nullptr;
    if (!picture) return fail("the last picture");
    _previous = _current;
    _current = picture;
    addChild(picture);
    picture->setFlippedY(true);
    // Stretches the small picture back to the full visible size, centred on it.
    picture->setScale(float(_width) / float(_smallWidth), float(_height) / float(_smallHeight));
    picture->setPosition(float(_width) / 2.f, float(_height) / 2.f);
    scheduleOnce(schedule_selector(BlurCaptureNode::captureStep_3), 0.f);
}

void BlurCaptureNode::captureStep_3(float) {
    if (!_current) return;
    dropPicture(_previous);
    setVisible(true);
    // Starts invisible over the still visible live node, which is hidden once full opacity is
    // reached, so no frame lacks both.
    _current->setOpacity(0);
    // The picture's action finds its capture node through its parent, so a
    // capture node that is gone is never called.
    _current->runAction(Sequence::create(FadeTo::create(kFadeSeconds, 255), CallFuncN::create([](Node* picture) {
                                             if (auto* owner = dynamic_cast<BlurCaptureNode*>(picture->getParent()))
                                                 owner->hideLiveNode();
                                         }),
                                         nullptr));
}

// _liveHidden records that this class did the hiding, so dropCapture shows the node again only in
// that case.
void BlurCaptureNode::hideLiveNode() {
    if (!_captured) return;
    _captured->setVisible(false);
    _liveHidden = true;
}

// Shows the node whoever hid it, and lets go of it last, as dropCapture leaves _captured set.
void BlurCaptureNode::clearCapture() {
    if (_captured) _captured->setVisible(true);
    dropCapture(false);
    _captured.reset();
}

void BlurCaptureNode::dropCapture(bool showLive) {
    // The steps are cancelled first so that none runs on a dropped capture. The pictures are
    // released before the cache is purged, since a texture still held by one would not count as
    // unused.
    unschedule(schedule_selector(BlurCaptureNode::captureStep_1));
    unschedule(schedule_selector(BlurCaptureNode::captureStep_2));
    unschedule(schedule_selector(BlurCaptureNode::captureStep_3));
    if (showLive && _liveHidden && _captured) _captured->setVisible(true);
    _liveHidden = false;
    removeAllChildrenWithCleanup(true);
    _current.reset();
    _previous.reset();
    TextureCache::getInstance()->removeUnusedTextures();
}

// Passing false is enough: a capture fails before its fade, so the live node has not been hidden
// by it.
void BlurCaptureNode::fail(const char* step) {
    logError(kTag, std::string("blur capture: cannot make ") + step + "; the capture stops");
    dropCapture(false);
}

Texture2D* BlurCaptureNode::renderPass(Node* source, int width, int height, PixelFormat format) {
    RenderTexture* target = RenderTexture::create(width, height, format);
    if (!target) return nullptr;
    target->beginWithClear(0.f, 0.f, 0.f, 0.f);  // a new texture's pixels are undefined
    target->visit(source);
    target->end();
    return target->getSprite()->getTexture();
}

Texture2D* BlurCaptureNode::shrink(Texture2D* source, int width, int height) {
    const float w = float(source->getPixelsWide()), h = float(source->getPixelsHigh());
    Sprite* picture = Sprite::createWithTexture(source, Rect(0.f, 0.f, w, h), false);
    if (!picture) return nullptr;
    picture->setFlippedY(true);  // a render texture holds its rows bottom-up
    picture->setScale(float(width) / w, float(height) / h);
    picture->setPosition(float(width) / 2.f, float(height) / 2.f);
    return renderPass(picture, width, height, PixelFormat::RGBA4444);
}

Sprite* BlurCaptureNode::blurredPicture(Texture2D* texture, const Vec2& direction) {
    SpriteBlur* picture = SpriteBlur::create(texture, Rect(0.f, 0.f, float(_smallWidth), float(_smallHeight)));
    if (!picture) return nullptr;
    picture->setFlippedY(true);
    picture->setBlurDirection(direction);
    return picture;
}

// Centres the picture on the small size, so that the next renderPass, with a target of that size,
// is filled exactly.
void BlurCaptureNode::addPicture(Sprite* picture) {
    picture->setPosition(float(_smallWidth) / 2.f, float(_smallHeight) / 2.f);
    addChild(picture);
}

void BlurCaptureNode::dropPicture(RefPtr<Sprite>& picture) {
    if (!picture) return;
    // Holds the texture past the picture's release, so the pointer given to the cache is still
    // valid. The caller's member is reset through the reference.
    RefPtr<Texture2D> texture(picture->getTexture());
    picture->removeFromParentAndCleanup(true);
    picture.reset();
    TextureCache::getInstance()->removeTexture(texture.get());
}
