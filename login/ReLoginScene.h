#pragma once
// The bounce back into a fresh login scene after a logout or a lost
// connection: an empty screen for 1.2 s, then the cached art is dropped and
// the login scene fades in (0.5 s) with the automatic-login flag this scene
// was made with.
#include "engine/Layer.h"
#include "engine/Scene.h"

class ReLoginScene : public engine::Layer {
public:
    static constexpr float kWait = 1.2f;

    // A new scene holding a new re-login layer; null when either cannot be
    // made.
    static engine::Scene* createScene(bool autoLogin);
    static ReLoginScene* create();
    bool init() override;
    void delayLoginStep(float unused);
    bool isAutoLogin() const { return _auto_login; }

protected:
    ReLoginScene() = default;
    ~ReLoginScene() override = default;

private:
    bool _auto_login = false;
};
