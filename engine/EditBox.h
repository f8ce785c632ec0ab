#pragma once
// A one-line text entry field: a background picture stretched to the box,
// a text label and a placeholder label shown while the text is empty.
//
// The keyboard: openKeyboard() starts editing (editing-began call) and asks
// the platform for its keyboard; a completed touch inside the box does the
// same while touch handling is on. There is no system keyboard on the
// desktop, so the request is only recorded (isKeyboardRequested), and text
// arrives through typeText / pressReturn, which a platform keyboard (or a
// test) calls: both go through the same maximum-length rule and calls as
// real typing.
//
// The maximum length counts characters (code points), not bytes; 0 or less
// means no limit. setText truncates too but makes no delegate call.

#include <string>

#include "engine/Geometry.h"
#include "engine/Node.h"
#include "engine/Ref.h"

namespace engine {

class EditBox;
class EventListenerTouchOneByOne;
class Label;
class Sprite;

class EditBoxDelegate {
public:
    virtual ~EditBoxDelegate() = default;
    virtual void editBoxEditingDidBegin(EditBox* /*box*/) {}
    virtual void editBoxTextChanged(EditBox* /*box*/, const std::string& /*text*/) {}
    virtual void editBoxEditingDidEnd(EditBox* /*box*/) {}
    virtual void editBoxReturn(EditBox* /*box*/) {}
};

class EditBox : public Node {
public:
    enum class InputMode { Any, EmailAddress, Numeric, PhoneNumber, Url, Decimal, SingleLine };
    enum class InputFlag { Password, Sensitive, InitialCapsWord, InitialCapsSentence, InitialCapsAllCharacters,
                           LowercaseAllCharacters };
    enum class KeyboardReturnType { Default, Done, Send, Search, Go, Next };

    // The background is an image file, or a sprite-frame name when
    // `frameName` is true. A background that cannot be loaded is reported
    // and the box works without one.
    static EditBox* create(const Size& size, const std::string& background, bool frameName = false);
    static EditBox* create(const Size& size, Sprite* background);
    bool initWithSizeAndBackgroundSprite(const Size& size, Sprite* background);

    void setText(const std::string& text);
    const std::string& getText() const { return _text; }
    void setPlaceHolder(const std::string& text);
    const std::string& getPlaceHolder() const { return _placeholder; }

    void setFont(const std::string& fontName, float fontSize);
    void setFontName(const std::string& fontName) { setFont(fontName, _fontSize); }
    void setFontSize(float fontSize) { setFont(_fontName, fontSize); }
    const std::string& getFontName() const { return _fontName; }
    float getFontSize() const { return _fontSize; }
    void setFontColor(const Color3B& color) { setFontColor(Color4B(color, 255)); }
    void setFontColor(const Color4B& color);
    const Color4B& getFontColor() const { return _fontColor; }
    void setPlaceholderFont(const std::string& fontName, float fontSize);
    void setPlaceholderFontColor(const Color3B& color) { setPlaceholderFontColor(Color4B(color, 255)); }
    void setPlaceholderFontColor(const Color4B& color);
    const Color4B& getPlaceholderFontColor() const { return _placeholderColor; }

    void setMaxLength(int maxLength);
    int getMaxLength() const { return _maxLength; }
    void setInputMode(InputMode mode) { _inputMode = mode; }
    InputMode getInputMode() const { return _inputMode; }
    void setInputFlag(InputFlag flag);
    InputFlag getInputFlag() const { return _inputFlag; }
    void setReturnType(KeyboardReturnType type) { _returnType = type; }
    KeyboardReturnType getReturnType() const { return _returnType; }

    void setDelegate(EditBoxDelegate* delegate) { _delegate = delegate; }
    EditBoxDelegate* getDelegate() const { return _delegate; }

    // Touch handling of the box itself (on by default).
    void setTouchEnabled(bool enabled) { _touchEnabled = enabled; }
    bool isTouchEnabled() const { return _touchEnabled; }

    void openKeyboard();
    // Ends editing without a return (editing-ended call).
    void closeKeyboard();
    bool isKeyboardRequested() const { return _keyboardRequested; }
    bool isEditing() const { return _editing; }

    // The keyboard's side: characters typed at the end of the text (false
    // when not editing), and the return key, which ends editing: the
    // editing-ended call, then the return call. Leaving the stage closes the
    // keyboard without calls.
    bool typeText(const std::string& text);
    bool pressReturn();

    Label* getTextLabel() const { return _textLabel; }
    Label* getPlaceholderLabel() const { return _placeholderLabel; }
    Sprite* getBackground() const { return _background; }

    void setContentSize(const Size& size) override;
    void onEnter() override;
    void onExit() override;

protected:
    EditBox();  // out of line: the listener type is only declared here
    ~EditBox() override;
    void refreshLabels();
    void layoutChildren();
    bool hitTest(const Vec2& worldPoint) const;

    std::string _text, _placeholder;
    std::string _fontName;
    float _fontSize = 20.f;
    std::string _placeholderFontName;
    float _placeholderFontSize = 20.f;
    bool _placeholderFontSet = false;  // else it follows the text font
    Color4B _fontColor = Color4B::WHITE;
    Color4B _placeholderColor = Color4B(166, 166, 166, 255);
    int _maxLength = 0;
    InputMode _inputMode = InputMode::SingleLine;
    InputFlag _inputFlag = InputFlag::InitialCapsAllCharacters;
    KeyboardReturnType _returnType = KeyboardReturnType::Default;
    EditBoxDelegate* _delegate = nullptr;
    bool _touchEnabled = true;
    bool _keyboardRequested = false;
    bool _editing = false;

    Sprite* _background = nullptr;
    Label* _textLabel = nullptr;
    Label* _placeholderLabel = nullptr;
    RefPtr<EventListenerTouchOneByOne> _listener;
};

}  // namespace engine
