#pragma once
// The modal message box of the current scene. A panel slides up from below
// the screen (0.2 s) over a backdrop that darkens to 128, in one of three
// forms:
//   message  a red title, a text and an OK button;
//   confirm  the title of text "10003", a text, confirm and cancel buttons;
//   reward   one to three reward slots (a count 0 marks "unlocked") and OK.
// While shown, the box swallows every touch its buttons do not take.
//
// Releasing a button starts the closing (listener off, buttons locked,
// panel out in 0.2 s, then hidden) and runs that button's class-wide
// callback at once, in the same call; a callback that pushes a box reopens
// it. A push replaces what the box shows and the callbacks it sets; those
// of the earlier box never run.
//
// Everything is driven through class-wide calls that act on the box of the
// current scene (the newest box that is on stage or not yet added). Without
// one, pushMessage shows its text as a host toast and the other pushes show
// nothing. When a box leaves the stage, the callbacks set while it was the
// current box go back to MessageEmptyCall, so none bound to a scene that has
// left can run.
//
// Texts are shown as given, never read as formats. Main thread only.

#include <functional>
#include <string>

#include "engine/EventDispatcher.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"

class ClickButton;
class NumberView;

// The callback that does nothing.
void MessageEmptyCall();

// A font for the box's labels.
struct TtfConfig {
    std::string fontFilePath;
    float fontSize = 0.f;
    int outlineSize = 0;
    bool distanceFieldEnabled = false;
};

// A reward slot: the slot picture, an icon fitted into it and a count.
class MessageItemSlot : public engine::Sprite {
public:
    static constexpr const char* kSlotFrame = "messagebox_ui_slot.png";
    static constexpr const char* kUnlockFrame = "messagebox_ui_slot_unlock.png";

    static MessageItemSlot* create();
    MessageItemSlot() = default;
    using engine::Sprite::init;
    bool init() override;

    // A count of 0 shows the unlocked look without a number. A null icon
    // frame leaves the icon empty.
    void setItem(engine::SpriteFrame* icon, int count);

    engine::Sprite* getIcon() const { return _icon; }
    NumberView* getCountView() const { return _count; }

    // Slot pictures for a reward with a count / an unlocked item (retained).
    static void setSlotFrames(engine::SpriteFrame* got, engine::SpriteFrame* unlock);
    static engine::SpriteFrame* _got_frame;
    static engine::SpriteFrame* _unlock_frame;

protected:
    ~MessageItemSlot() override = default;
    NumberView* _count = nullptr;
    engine::Sprite* _icon = nullptr;
};

class TheMessageBox : public engine::LayerColor {
public:
    using Callback = std::function<void()>;

    static constexpr const char* kAtlas = "UI/Message_Box_UI.plist";
    static constexpr const char* kAtlasTexture = "UI/Message_Box_UI.pvr.ccz";
    static constexpr float kSlide = 0.2f;
    static constexpr uint8_t kBackdropOpacity = 128;
    static constexpr float kSlotY = 246.f;

    static TheMessageBox* create();
    static TheMessageBox* getInstance() { return _last_crated; }

    // --- class-wide calls ----------------------------------------------------
    static void pushMessage(const std::string& text, const std::string& title, const Callback& okCallback);
    static void pushConfirm(const std::string& text, const Callback& confirmCallback, const Callback& cancelCallback);
    // Each reward box then asks the tutorial overlay for guide type 52.
    static void pushItem(const std::string& imagePath, int count);
    static void pushItem(engine::SpriteFrame* frame, int count);
    static void pushItem(engine::SpriteFrame* frame1, int count1, engine::SpriteFrame* frame2, int count2);
    static void pushItem(engine::SpriteFrame* frame1, int count1, engine::SpriteFrame* frame2, int count2,
                         engine::SpriteFrame* frame3, int count3);
    static void pushUnlock(const std::string& imagePath);
    // Replaces the OK callback, whatever box is shown.
    static void setOKCall(const Callback& okCallback);
    // A frame covering the whole image; null (logged) when it cannot be loaded.
    static engine::SpriteFrame* pathToFrame(const std::string& imagePath);

    static std::string _origin_attention;
    static Callback _ok_callback;
    static Callback _confirm_callback;
    static Callback _cancle_callback;
    static const TtfConfig ttfConfig_t;
    static const TtfConfig ttfConfig_m;

    // --- one box -------------------------------------------------------------
    TheMessageBox() = default;
    using engine::LayerColor::init;
    // False (logged) when the panel or a button picture cannot be had.
    bool init() override;
    void showMessage(const std::string& text, const std::string& title, const Callback& okCallback);
    void showConfirm(const std::string& text, const Callback& confirmCallback, const Callback& cancelCallback);
    void showItem(engine::SpriteFrame* frame, int count);
    void showItem(engine::SpriteFrame* frame1, int count1, engine::SpriteFrame* frame2, int count2);
    void showItem(engine::SpriteFrame* frame1, int count1, engine::SpriteFrame* frame2, int count2,
                  engine::SpriteFrame* frame3, int count3);
    void showUnlock(engine::SpriteFrame* frame);
    void hideAll();
    void onOk();
    void onConfirm();
    void onCancle();
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onExit() override;

    engine::Sprite* getPanel() const { return _panel; }
    engine::Label* getTitleLabel() const { return _title; }
    engine::Label* getMessageLabel() const { return _message; }
    ClickButton* getOkButton() const { return _ok; }
    ClickButton* getConfirmButton() const { return _confirm; }
    ClickButton* getCancelButton() const { return _cancel; }
    MessageItemSlot* getSlot(int index) const { return index >= 0 && index < 3 ? _slots[index] : nullptr; }
    bool isListening() const { return _listener && _listener->isEnabled(); }

protected:
    ~TheMessageBox() override;

    enum class Form { Message, Confirm, Reward };
    struct Reward {
        engine::SpriteFrame* frame;
        int count;
    };
    void showRewards(const Reward* rewards, int count);
    void open(Form form);
    engine::Vec2 shownPosition() const;
    engine::Vec2 hiddenPosition() const;
    // No longer the current box; the callbacks set while it was go back to
    // MessageEmptyCall.
    void forgetCallbacks();
    // Runs a class-wide callback through a copy, keeping the box alive.
    void runButtonCallback(const Callback& callback);

    engine::RefPtr<engine::EventListenerTouchOneByOne> _listener;
    ClickButton* _ok = nullptr;
    ClickButton* _confirm = nullptr;
    ClickButton* _cancel = nullptr;
    engine::Sprite* _panel = nullptr;
    engine::Label* _title = nullptr;
    engine::Label* _message = nullptr;
    MessageItemSlot* _slots[3] = {nullptr, nullptr, nullptr};
    engine::RefPtr<engine::SpriteFrame> _confirmNormal;
    engine::RefPtr<engine::SpriteFrame> _confirmPressed;

    static TheMessageBox* _last_crated;
    // The box that was current when each callback was set.
    static const TheMessageBox* _ok_owner;
    static const TheMessageBox* _confirm_owner;
    static const TheMessageBox* _cancle_owner;
};
