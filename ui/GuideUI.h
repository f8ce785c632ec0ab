#pragma once
// The tutorial overlay of a scene: a full-screen layer that a tutorial step
// would darken, with a guide panel, a copy of the button to touch and a few
// marks. No tutorial step ever starts here: the overlay stays transparent,
// its pieces parked off screen and its touch listener off, and
// tryToRunGuideByType answers false.
//
// The key registries name the buttons and pictures that screens offer to
// tutorials. They are class-wide, need no overlay and live for the whole
// process; they do not keep what they name alive (an entry may name a node
// that is gone), so they can only be asked whether a key names a node.

#include <map>
#include <string>

#include "engine/EventDispatcher.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Sprite.h"

class ClickButton;

class GuideUI : public engine::LayerColor {
public:
    static constexpr const char* kAtlas = "UI/Menu_Guide_Page.plist";
    static constexpr const char* kAtlasTexture = "UI/Menu_Guide_Page.pvr.ccz";
    static constexpr float kParkedY = -1000.f;

    static GuideUI* create();
    static GuideUI* getInstance() { return _last_guide; }

    static void pushButtonByKey(const std::string& key, ClickButton* button);
    static void pushSpriteByKey(const std::string& key, engine::Sprite* sprite);
    // Whether `key` names exactly that node now.
    static bool isButtonRegistered(const std::string& key, const ClickButton* button);
    static bool isSpriteRegistered(const std::string& key, const engine::Sprite* sprite);

    GuideUI();
    using engine::LayerColor::init;
    bool init() override;

    // Looks the type's steps up (adding an empty list for a type the guide
    // table lacks), asks each to start, parks the overlay; always false.
    bool tryToRunGuideByType(int type);
    bool tryToRunGuide(int stepId);
    void onExit() override;

    engine::Sprite* getGuidePanel() const { return _panel; }
    ClickButton* getCopyButton() const { return _copyButton; }
    engine::Sprite* getArrow() const { return _arrow; }
    engine::Sprite* getCopySprite() const { return _copySprite; }
    bool isListening() const { return _listener && _listener->isEnabled(); }

    static bool _guide_is_running;

protected:
    ~GuideUI() override;

    engine::Sprite* _panel = nullptr;
    engine::Sprite* _portrait = nullptr;
    engine::Label* _text = nullptr;
    engine::Sprite* _pointer = nullptr;
    ClickButton* _copyButton = nullptr;
    engine::Sprite* _copySprite = nullptr;
    engine::RefPtr<engine::EventListenerTouchOneByOne> _listener;
    engine::Sprite* _errorMark = nullptr;
    engine::Sprite* _noControlMark = nullptr;
    engine::Sprite* _arrow = nullptr;
    engine::Sprite* _hand = nullptr;
    engine::Sprite* _weapon1 = nullptr;
    engine::Sprite* _weapon2 = nullptr;

    static GuideUI* _last_guide;
    static std::map<std::string, ClickButton*> _button_map;
    static std::map<std::string, engine::Sprite*> _Sprite_map;
};
