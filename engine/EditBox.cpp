/*
 * Runs the text field around one string, _text, and the _editing flag. Setters for the text,
 * colours and input flag store their value and call refreshLabels, which brings both labels up to
 * date. A completed touch or openKeyboard starts editing, typeText appends while it lasts, and
 * closeKeyboard, pressReturn or onExit ends it. State is updated before the delegate is called, so
 * the delegate sees the new state and may call back into the box.
 */
#include "engine/EditBox.h"

#include <new>

#include "engine/EventDispatcher.h"
#include "engine/FontAtlas.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/TouchTarget.h"

namespace engine {
namespace {

constexpr const char* kTag = "editbox";
constexpr float kTextInset = 6.f;

// The text cut to `maxLength` characters (no limit when 0 or less).
std::string limitLength(const std::string& text, int maxLength) {
    // Cutting code points instead of bytes keeps multi-byte characters whole: a limit of 2 on
    // "aéb" keeps "aé", which is 3 bytes.
    std::u32string cps = decodeUtf8(text);
    if (maxLength > 0 && cps.size() > size_t(maxLength)) cps.resize(size_t(maxLength));
    return encodeUtf8(cps);
}

}  // namespace

EditBox* EditBox::create(const Size& size, const std::string& background, bool frameName) {
    Sprite* sprite = nullptr;
    if (!background.empty()) {
        sprite = frameName ? Sprite::createWithSpriteFrameName(background) : Sprite::create(background);
        if (!sprite) logWarning(kTag, "edit box background not found: " + background);
    }
    return create(size, sprite);
}

EditBox* EditBox::create(const Size& size, Sprite* background) {
    auto* box = new (std::nothrow) EditBox;
    return finishCreate(box, box && box->initWithSizeAndBackgroundSprite(size, background));
}

bool EditBox::initWithSizeAndBackgroundSprite(const Size& size, Sprite* background) {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    if (background) {
        _background = background;
        // The negative z puts the background behind the labels, which are added with the default
        // order.
        addChild(background, -1);
    }
    _textLabel = Label::create();
    _placeholderLabel = Label::create();
    if (!_textLabel || !_placeholderLabel) return false;
    for (Label* l : {_textLabel, _placeholderLabel}) {
        l->setAnchorPoint(Vec2(0.f, 0.5f));
        addChild(l);
    }
    // Comes after the children are made, because layoutChildren skips missing ones and runs again
    // only at the next size change.
    setContentSize(size);
    refreshLabels();
    return true;
}

EditBox::EditBox() = default;

EditBox::~EditBox() {
    // The listener's callbacks capture this, so it must leave the dispatcher before the box is
    // gone.
    if (_listener && _listener->isRegistered()) getEventDispatcher()->removeEventListener(_listener.get());
}

void EditBox::setContentSize(const Size& size) {
    Node::setContentSize(size);
    layoutChildren();
}

void EditBox::layoutChildren() {
    const Size& size = getContentSize();
    if (_background) {
        const Size bg = _background->getContentSize();
        _background->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
        _background->setPosition(size.width * 0.5f, size.height * 0.5f);
        // Each axis is stretched on its own: a 50 by 20 picture in a 200 by 40 box gets scales 4
        // and 2. A side of zero keeps scale 1, which avoids a division by zero.
        _background->setScale(bg.width > 0.f ? size.width / bg.width : 1.f,
                              bg.height > 0.f ? size.height / bg.height : 1.f);
    }
    for (Label* l : {_textLabel, _placeholderLabel})
        if (l) l->setPosition(kTextInset, size.height * 0.5f);
}

void EditBox::refreshLabels() {
    if (!_textLabel || !_placeholderLabel) return;
    std::string shown = _text;
    // One star per character, not per byte; _text itself keeps the real input.
    if (_inputFlag == InputFlag::Password) shown = std::string(decodeUtf8(_text).size(), '*');
    _textLabel->setString(shown);
    _textLabel->setTextColor(_fontColor);
    _placeholderLabel->setString(_placeholder);
    _placeholderLabel->setTextColor(_placeholderColor);
    _textLabel->setVisible(!_text.empty());
    _placeholderLabel->setVisible(_text.empty());
}

void EditBox::setText(const std::string& text) {
    _text = limitLength(text, _maxLength);
    refreshLabels();
}

void EditBox::setPlaceHolder(const std::string& text) {
    _placeholder = text;
    refreshLabels();
}

void EditBox::setFont(const std::string& fontName, float fontSize) {
    _fontName = fontName;
    _fontSize = fontSize;
    // An empty name leaves the label's font alone, but the size is still stored, so a size set
    // first is used once setFontName supplies a name.
    if (_textLabel && !fontName.empty()) _textLabel->setTTFFont(fontName, fontSize);
    if (!_placeholderFontSet) {
        _placeholderFontName = fontName;
        _placeholderFontSize = fontSize;
        if (_placeholderLabel && !fontName.empty()) _placeholderLabel->setTTFFont(fontName, fontSize);
    }
}

void EditBox::setPlaceholderFont(const std::string& fontName, float fontSize) {
    // From now on setFont leaves the placeholder alone.
    _placeholderFontSet = true;
    _placeholderFontName = fontName;
    _placeholderFontSize = fontSize;
    if (_placeholderLabel && !fontName.empty()) _placeholderLabel->setTTFFont(fontName, fontSize);
}

void EditBox::setFontColor(const Color4B& color) {
    _fontColor = color;
    refreshLabels();
}

void EditBox::setPlaceholderFontColor(const Color4B& color) {
    _placeholderColor = color;
    refreshLabels();
}

// Raising the limit later does not bring back characters that were already cut.
void EditBox::setMaxLength(int maxLength) {
    _maxLength = maxLength;
    // A shorter limit applies to what is already there.
    setText(_text);
}

void EditBox::setInputFlag(InputFlag flag) {
    _inputFlag = flag;
    refreshLabels();
}

void EditBox::openKeyboard() {
    if (_editing) return;
    _editing = true;
    _keyboardRequested = true;
    retain();  // the delegate may remove the box
    if (_delegate) _delegate->editBoxEditingDidBegin(this);
    // Balances the retain later, when the release pool drains, so the box outlives this call even
    // if the delegate dropped the last other reference.
    autorelease();
}

void EditBox::closeKeyboard() {
    // Makes a repeated call harmless: the delegate hears of the end once per editing session.
    if (!_editing) return;
    _editing = false;
    _keyboardRequested = false;
    retain();
    if (_delegate) _delegate->editBoxEditingDidEnd(this);
    autorelease();
}

bool EditBox::typeText(const std::string& text) {
    if (!_editing) {
        logWarning(kTag, "text typed while the keyboard is closed is ignored");
        return false;
    }
    // The limit applies to the joined text: with a limit of 5, typing "xyz" after "abc" gives
    // "abcxy".
    const std::string next = limitLength(_text + text, _maxLength);
    // Input that changes nothing, such as typing at the limit, counts as accepted but makes no
    // delegate call.
    if (next == _text) return true;
    _text = next;
    refreshLabels();
    retain();
    if (_delegate) _delegate->editBoxTextChanged(this, _text);
    autorelease();
    return true;
}

bool EditBox::pressReturn() {
    if (!_editing) return false;
    // Cleared before the calls, so a delegate that calls closeKeyboard in response does not
    // trigger a second editing-ended call.
    _editing = false;
    _keyboardRequested = false;
    retain();
    if (_delegate) {
        _delegate->editBoxEditingDidEnd(this);
        _delegate->editBoxReturn(this);
    }
    autorelease();
    return true;
}

bool EditBox::hitTest(const Vec2& worldPoint) const { return contentContainsWorldPoint(this, worldPoint); }

void EditBox::onEnter() {
    Node::onEnter();
    // Made on the first entry and reused afterwards, since onExit only unregisters it.
    if (!_listener) {
        _listener = EventListenerTouchOneByOne::create();
        _listener->setSwallowTouches(true);
        // Returning true claims the touch and, with swallowing on, keeps it from the listeners
        // asked later.
        _listener->onTouchBegan = [this](Touch* touch, Event*) {
            return _touchEnabled && isShownWithAncestors(this) && hitTest(touch->getLocation());
        };
        _listener->onTouchEnded = [this](Touch* touch, Event*) {
            // Tested again at release, so a finger that slid off the box does not open the
            // keyboard.
            if (_touchEnabled && hitTest(touch->getLocation())) openKeyboard();
        };
    }
    if (!_listener->isRegistered()) getEventDispatcher()->addEventListenerWithSceneGraphPriority(_listener.get(), this);
}

void EditBox::onExit() {
    if (_listener && _listener->isRegistered()) getEventDispatcher()->removeEventListener(_listener.get());
    _editing = false;
    _keyboardRequested = false;
    Node::onExit();
}

}  // namespace engine
