#pragma once
// The floating damage number: digit sprites of the world texture centred
// on the hit point, thrown up and to a random side, falling back under
// gravity on the engine's frame time, gone after 0.9 s. Style 1 is the
// critical look. A value of 0 or below shows "0".

#include <array>

#include "engine/Sprite.h"

class DamageView : public engine::Sprite {
public:
    static DamageView* create(int value, int style, const engine::Vec2& position);

    static engine::RefPtr<engine::Texture2D> _bigTexture;
    // Digits 0 to 9, normal and critical; filled with the machine gun's art.
    static std::array<engine::RefPtr<engine::SpriteFrame>, 10> viewFrames_0;
    static std::array<engine::RefPtr<engine::SpriteFrame>, 10> viewFrames_1;

    static constexpr float kLife = 0.9f;
    static constexpr float kGravity = 1000;

    float velocityX = 0, velocityY = 0;

    virtual bool init(int value, int style, const engine::Vec2& position);
    void jumpStep(float dt);
    void delayRemove(float dt);

protected:
    DamageView() = default;
    ~DamageView() override = default;
};
