/*
 * Sets up an edit box with a fixed size, place and look, and leaves opening the keyboard to an
 * explicit call.
 */
#include "ui/ZEditBox.h"

#include <new>

#include "engine/Log.h"
#include "engine/Sprite.h"

using namespace engine;

ZEditBox* ZEditBox::create() {
    auto* box = new (std::nothrow) ZEditBox;
    return engine::finishCreate(box, box && box->init());
}

bool ZEditBox::init() {
    Sprite* background = Sprite::create(kBackground);
    // A missing picture is only logged; the base set-up then gets a null background and decides
    // whether the field can be made.
    if (!background) logWarning("ui", std::string("code box: background '") + kBackground + "' not found");
    if (!initWithSizeAndBackgroundSprite(Size(256.f, 36.f), background)) return false;
    setAnchorPoint(Vec2(0.f, 0.5f));
    setPosition(190.f, 39.f);
    setPlaceholderFontColor(Color3B(61, 169, 196));
    setTouchEnabled(false);
    setFontName("fonts/text.ttf");
    return true;
}

void ZEditBox::popKeyBoard() { openKeyboard(); }
