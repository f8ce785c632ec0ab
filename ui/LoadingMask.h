#pragma once
// The loading overlay and scene curtain of a scene: one full-screen black
// layer whose opacity is the darkening, a spinning roller and two curtain
// halves.
//
//   popLoading   blocks touches at once; after 0.3 s darkens to 128 in
//                0.2 s, then shows the roller.
//   hideLoading  hides the roller, clears in 0.2 s, then stops blocking.
//   closeMask    the halves slide in (0.2 s) while the screen goes black
//                (0.4 s); then the follow-up runs. Touches stay blocked.
//   openMask     from closed: the halves slide out (0.2 s) while the screen
//                clears (0.4 s); then touches pass again.
// Each operation first stops the mask's own pending steps and fades from
// the opacity it finds.
//
// The class-wide calls act on the mask most recently initialised that is
// still on stage (or not yet added); once that mask leaves the stage or is
// destroyed there is none, and the calls do nothing.

#include <functional>

#include "engine/EventDispatcher.h"
#include "engine/Layer.h"
#include "engine/Sprite.h"

class LoadingMask : public engine::LayerColor {
public:
    static constexpr const char* kAtlas = "UI/Game_Loading_UI.plist";
    static constexpr const char* kAtlasTexture = "UI/Game_Loading_UI.pvr.ccz";
    static constexpr float kLoadingDelay = 0.3f;
    static constexpr float kLoadingFade = 0.2f;
    static constexpr uint8_t kLoadingOpacity = 128;
    static constexpr float kCurtainFade = 0.4f;
    static constexpr float kCurtainSlide = 0.2f;

    static LoadingMask* create();

    static void popLoading();
    static void hideLoading();
    static void closeMask(const std::function<void()>& followUp);
    static void openMask();
    static LoadingMask* getInstance() { return _single; }

    LoadingMask() = default;
    using engine::LayerColor::init;
    bool init() override;

    void popUp();
    void hideDown();
    void closeDown(const std::function<void()>& followUp);
    void openUp();
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onExit() override;

    engine::Sprite* getRoller() const { return _roller; }
    engine::Sprite* getTopHalf() const { return _top; }
    engine::Sprite* getBottomHalf() const { return _bottom; }
    bool isBlockingTouches() const { return _listener && _listener->isEnabled(); }

protected:
    ~LoadingMask() override;
    void setBlocking(bool on);
    // Moves the halves from one place to the other in kCurtainSlide.
    void slideHalves(bool toClosed);
    engine::Vec2 topPosition(bool closed) const;
    engine::Vec2 bottomPosition(bool closed) const;

    engine::RefPtr<engine::EventListenerTouchOneByOne> _listener;
    engine::Sprite* _roller = nullptr;
    engine::Sprite* _top = nullptr;
    engine::Sprite* _bottom = nullptr;

    static LoadingMask* _single;
};
