#pragma once
// Replaces a live node (the battle world behind a pause or result panel)
// with a blurred still picture of itself, spread over four frames. The blur
// works on a picture a quarter of the screen's width and height (a software
// renderer blurs a full screen for seconds), across and then down, and the
// last picture is drawn scaled up to the screen:
//   frame 0 (captureNode): the node is drawn into a screen-sized RGBA4444
//           texture, which is halved twice (each pixel the mean of a 4 x 4
//           block) into a small picture, shown by a blurred sprite; the
//           capture node hides;
//   frame 1: that picture is drawn, blurred across, into a new small
//           RGBA4444 texture, shown by a sprite that blurs down;
//   frame 2: the first picture goes; the second is drawn, blurred down,
//           into a small RGB888 texture, shown by a plain sprite scaled up
//           to the screen;
//   frame 3: the second picture goes; the capture node shows and the last
//           picture fades in over 0.2 s, after which the live node hides.
// clearCapture shows the live node again, cancels the pending steps and
// drops the pictures. A new capture first cancels a capture still going
// on in the same way (the live node is shown again only if a finished
// capture had hidden it, so that it is drawn into the new picture).
//
// Pictures are placed by the visible size, so the capture node must stand
// at the scene's origin. Every picture's texture is let go as soon as it
// is dropped. Main thread only.

#include "engine/Node.h"
#include "engine/Ref.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"

class BlurCaptureNode : public engine::Node {
public:
    static BlurCaptureNode* create();

    // Logs and does nothing for a null node.
    void captureNode(engine::Node* node);
    void clearCapture();

    void captureStep_1(float dt);
    void captureStep_2(float dt);
    void captureStep_3(float dt);

    engine::Node* getCapturedNode() const { return _captured.get(); }
    engine::Sprite* getCurrentPicture() const { return _current.get(); }
    engine::Sprite* getPreviousPicture() const { return _previous.get(); }

    // How many times smaller (across and down) the blurred pictures are
    // than the screen.
    static constexpr int kReduction = 4;

protected:
    BlurCaptureNode() = default;

    // Unschedules the steps, shows the live node when our capture hid it
    // and `showLive` is set, drops every picture and the unused textures.
    void dropCapture(bool showLive);
    // Draws `source` into a new texture of that size; null (with a log
    // line) when none can be made.
    engine::Texture2D* renderPass(engine::Node* source, int width, int height, engine::PixelFormat format);
    // The texture drawn, scaled to that size, into a new RGBA4444 one.
    engine::Texture2D* shrink(engine::Texture2D* source, int width, int height);
    // A sprite that blurs the small picture along that axis, or null.
    engine::Sprite* blurredPicture(engine::Texture2D* texture, const engine::Vec2& direction);
    // Removes a picture with clean-up and lets its texture go.
    void dropPicture(engine::RefPtr<engine::Sprite>& picture);
    // Adds a picture of the small size, standing where a pass into a small
    // texture draws it whole.
    void addPicture(engine::Sprite* picture);
    // The end of the fade.
    void hideLiveNode();
    void fail(const char* step);

    engine::RefPtr<engine::Node> _captured;
    engine::RefPtr<engine::Sprite> _current;
    engine::RefPtr<engine::Sprite> _previous;
    bool _liveHidden = false;  // our finished capture hid the live node
    int _width = 0, _height = 0;            // the screen's, in pixels
    int _smallWidth = 0, _smallHeight = 0;  // the blurred pictures'

};
