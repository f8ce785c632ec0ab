#pragma once
// The login scene. For now only its frame: a scene holding an empty login
// layer, which records itself in last_login_scene while it runs and keeps
// the automatic-login flag it was made with.

#include "engine/Layer.h"

class LoginScene : public engine::Layer {
public:
    // A new scene holding a new login layer whose flag is autoLogin.
    static engine::Scene* createScene(bool autoLogin);
    static LoginScene* create();
    // Drops the cached animations, sprite frames and unused textures, so the
    // login scene starts with its own art only, then replaces the running
    // scene by a new login scene with a 0.5 s fade. False (logged) when the
    // scene cannot be made.
    static bool enterWithFreshCaches(bool autoLogin);
    // Replaces the running scene by next with a 0.5 s fade. False, with an
    // error naming what, when next is null or the fade cannot be made.
    static bool fadeInto(engine::Scene* next, const char* what);
    static constexpr float kFadeIn = 0.5f;

    bool init() override;
    void onExit() override;

    bool isAutoLogin() const { return _auto_login; }

    // The live login scene, null while none runs.
    static LoginScene* last_login_scene;

protected:
    LoginScene() = default;
    ~LoginScene() override;

private:
    bool _auto_login = false;
};
