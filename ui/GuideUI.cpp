/*
 * Builds a transparent full-screen layer with its pieces placed off screen, and keeps class-wide
 * tables from keys to buttons and sprites. init publishes the layer as the current one; onExit and
 * the destructor withdraw it only if it still is, so an older overlay that leaves cannot unseat a
 * newer one. Pieces may be missing, so the code that moves them tests each pointer first. The
 * tables hold bare pointers, which are compared here but not followed.
 */
#include "ui/GuideUI.h"

#include <new>
#include <vector>

#include "data/GuideInfo.h"
#include "engine/ActionInterval.h"
#include "engine/Animate.h"
#include "engine/Animation.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "ui/ClickButton.h"
#include "ui/NumberedFrames.h"
#include "ui/UiAtlas.h"
#include "ui/TouchListener.h"

using namespace engine;

namespace {

const char* const kTag = "ui";

// A piece made from a frame name, added to `parent`; null (logged) when the
// frame cannot be had, and the overlay goes on without it.
Sprite* addPiece(Node* parent, const char* frameName, const Vec2& position, int z = 0) {
    Sprite* sprite = Sprite::createWithSpriteFrameName(frameName);
    if (!sprite) {
        logError(kTag, std::string("guide overlay: no frame '") + frameName + "'; built without it");
        return nullptr;
    }
    sprite->setPosition(position);
    parent->addChild(sprite, z);
    return sprite;
}

}  // namespace

GuideUI* GuideUI::_last_guide = nullptr;
bool GuideUI::_guide_is_running = false;
std::map<std::string, ClickButton*> GuideUI::_button_map;
std::map<std::string, Sprite*> GuideUI::_Sprite_map;

GuideUI* GuideUI::create() {
    auto* guide = new (std::nothrow) GuideUI;
    // The && keeps init from being called on a null pointer when the nothrow allocation fails.
    return engine::finishCreate(guide, guide && guide->init());
}

// The flag is class-wide, so constructing an overlay clears it for everyone.
GuideUI::GuideUI() { _guide_is_running = false; }

// Covers an overlay that was initialised but destroyed without onExit having run.
GuideUI::~GuideUI() {
    if (_last_guide == this) _last_guide = nullptr;
}

// A second push under the same key replaces the first, after which the earlier button no longer
// counts as registered.
void GuideUI::pushButtonByKey(const std::string& key, ClickButton* button) { _button_map[key] = button; }
void GuideUI::pushSpriteByKey(const std::string& key, Sprite* sprite) { _Sprite_map[key] = sprite; }

// Uses find rather than [], so asking about an unknown key does not add an entry to the table.
bool GuideUI::isButtonRegistered(const std::string& key, const ClickButton* button) {
    auto it = _button_map.find(key);
    return it != _button_map.end() && it->second == button;
}

bool GuideUI::isSpriteRegistered(const std::string& key, const Sprite* sprite) {
    auto it = _Sprite_map.find(key);
    return it != _Sprite_map.end() && it->second == sprite;
}

bool GuideUI::init() {
    if (!initWithColor(Color4B(0, 0, 0, 0))) return false;
    // The atlas has to be loaded before the pieces below, which are looked up by frame name.
    loadUiAtlas(kAtlas, kAtlasTexture);
    _last_guide = this;

    // Returning true claims the touch, so the listener is switched off at once; left on, it would
    // take touches meant for the scene beneath.
    _listener = listenTouches(this, true, [](Touch*, Event*) { return true; });
    _listener->setEnabled(false);

    const float centreX = Director::getInstance()->getVisibleSize().width / 2.f;

    _weapon1 = addPiece(this, "bazooka_show.png", Vec2(320.f, -580.f));
    if ((_copySprite = Sprite::create())) {
        _copySprite->setVisible(false);
        addChild(_copySprite);
    }
    // Order 99 keeps this mark above the other pieces, which are added at the default order.
    _noControlMark = addPiece(this, "Guide_no_control.png", Vec2(600.f, -145.f), 99);
    if ((_copyButton = ClickButton::create("Guide_bg.png", "Guide_bg.png", "Guide_bg.png"))) {
        // The tutorial steps would bind the copy's callbacks; none runs.
        _copyButton->setPosition(Vec2::ZERO);
        addChild(_copyButton);
        _copyButton->setVisible(false);
        _copyButton->lockButton();
    }
    if ((_arrow = addPiece(this, "Guide_jiantou.png", Vec2(0.f, kParkedY)))) {
        _arrow->setAnchorPoint(Vec2(0.5f, 1.f));
        // The two moves cancel out, so each one-second cycle ends at the height where it began and
        // the arrow does not drift.
        _arrow->runAction(RepeatForever::create(Sequence::create(MoveBy::create(0.5f, Vec2(0.f, 10.f)),
                                                                 MoveBy::create(0.5f, Vec2(0.f, -10.f)), nullptr)));
    }
    if (!(_panel = Sprite::createWithSpriteFrameName("Guide_bg.png"))) {
        logError(kTag, "guide overlay: no frame 'Guide_bg.png'; using an empty panel");
        _panel = Sprite::create();
    }
    if (_panel) {
        _panel->setAnchorPoint(Vec2(0.5f, 0.f));
        _panel->setPosition(centreX, kParkedY);
        addChild(_panel);

        // Positions from here to the hand are in the panel's own coordinates, so these pieces
        // travel with the panel when it moves.
        _portrait = addPiece(_panel, "Guide_npc.png", Vec2(130.f, 201.f));
        if ((_text = Label::createWithTTF("...", "fonts/text.ttf", 25.f))) {
            // With the top left corner as anchor, the text starts at (250, 200) and grows
            // downwards; the 365 line width keeps it between x 250 and 615.
            _text->setAnchorPoint(Vec2(0.f, 1.f));
            _text->setMaxLineWidth(365.f);
            _text->setPosition(250.f, 200.f);
            _panel->addChild(_text);
        }
        if ((_pointer = addPiece(_panel, "Guide_jt_1.png", Vec2(600.f, 45.f)))) {
            // Eight frames of 0.05 s make a 0.4 s cycle. If one of them is missing the animation
            // is null, and the pointer keeps its first picture as a still.
            if (Animation* animation = numberedAnimation("Guide_jt_", 1, 8, 0.05f, MissingFrame::kRefuse))
                _pointer->runAction(RepeatForever::create(Animate::create(animation)));
            _pointer->setVisible(false);
        }
        // This y is relative to the panel: with the panel at -1000 the hand sits near -2000, and
        // it would stay off screen even if the panel were raised to 0.
        if ((_hand = addPiece(_panel, "xsyd_shou.png", Vec2(600.f, kParkedY)))) _hand->setAnchorPoint(Vec2(0.5f, 0.f));
    }
    _errorMark = addPiece(this, "Guide_click_error.png", Vec2(600.f, -145.f));
    _weapon2 = addPiece(this, "bazooka_show.png", Vec2(320.f, -580.f));
    return true;
}

bool GuideUI::tryToRunGuide(int) { return false; }

bool GuideUI::tryToRunGuideByType(int type) {
    // The list is copied, so the loop does not depend on the table staying unchanged while steps
    // are tried.
    const std::vector<int> steps = GuideInfo::guideMap[type];
    for (int id : steps)
        if (tryToRunGuide(id)) return true;

    // Only y is set, so these pieces jump down at once and keep their x; the panel below slides
    // instead.
    if (_arrow) _arrow->setPositionY(kParkedY);
    if (_copySprite) _copySprite->setPositionY(kParkedY);
    if (_copyButton) _copyButton->setPositionY(kParkedY);
    if (_panel) {
        // Ends a slide still running from an earlier call, so that two moves do not pull the panel
        // at the same time.
        _panel->stopAllActions();
        const float centreX = Director::getInstance()->getVisibleSize().width / 2.f;
        _panel->runAction(MoveTo::create(0.4f, Vec2(centreX, kParkedY)));
    }
    if (_listener) _listener->setEnabled(false);
    setOpacity(0);
    return false;
}

void GuideUI::onExit() {
    removeAllChildrenWithCleanup(true);
    // The children are gone, so their bare pointers are cleared; the getters then give null, and a
    // later tryToRunGuideByType skips the pieces.
    _panel = _portrait = _pointer = _copySprite = _errorMark = _noControlMark = _arrow = _hand = nullptr;
    _weapon1 = _weapon2 = nullptr;
    _text = nullptr;
    _copyButton = nullptr;
    if (_listener) {
        getEventDispatcher()->removeEventListener(_listener.get());
        _listener.reset();
    }
    // Only the current overlay drops the atlas frames. If a newer one has taken over, it uses the
    // same atlas and still needs them.
    if (_last_guide == this) {
        SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(kAtlas);
        _last_guide = nullptr;
    }
    // Comes after the pieces and frames are dropped, since a texture they still hold would not
    // count as unused.
    TextureCache::getInstance()->removeUnusedTextures();
    LayerColor::onExit();
}
