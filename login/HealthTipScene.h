#pragma once
// The first scene: the privacy consent.
//
// Until the consent is stored (setting "AllowPrivacyPolicy") it shows a
// privacy link, a tick box (ticked at first) and a pulsing start prompt
// that is shown exactly while the box is ticked; a touch outside the two
// buttons while the box is ticked stores the consent and leaves. Once the
// consent is stored, later starts show nothing and leave after 1.2 s.
// Leaving empties the engine's caches and fades (0.5 s) into the login
// scene with automatic login on.
//
// The four images are single files: "loading_privacy.png",
// "loading_kuang.png" (the box), "loading_gou.png" (the tick) and
// "loading_start.png" (the prompt). A missing image leaves that part empty.

#include <functional>
#include <string>

#include "engine/Layer.h"
#include "engine/UIButton.h"

namespace engine {
class Sprite;
}

class HealthTipScene : public engine::Layer {
public:
    // A new scene holding a new health-tip layer; the scene comes back
    // without the layer when the layer cannot be initialised.
    static engine::Scene* createScene();
    static HealthTipScene* create();

    bool init() override;

    // Leaves for the login scene; the argument is not used.
    void delayLoginStep(float);

    // A button of one image whose presses scale it and run callback on release.
    engine::ui::Button* createScaleButton(const std::string& image, std::function<void()> callback);
    // began: scale 0.95; ended: scale 1.0, then the callback; cancelled:
    // scale 1.0; moved: nothing.
    void onScaleButtonTouch(engine::Ref* button, engine::ui::Button::TouchEventType type,
                            const std::function<void()>& callback);

    void toggleConsentTick();
    void openPrivacyPage();
    // The layer's touch-began handler; never claims the touch.
    bool onConsentTouch();

    static const char* const kConsentKey;  // "AllowPrivacyPolicy"

protected:
    HealthTipScene() = default;
    ~HealthTipScene() override = default;

private:
    engine::Sprite* _start_tip = nullptr;
    engine::Sprite* _consent_tick = nullptr;
    bool _consent_pending = false;
};
