#pragma once
// A sprite drawn through the blur shader (the asset Shaders/changed_Blur.fsh
// with the engine's position-texture-colour vertex shader without model-
// view-projection matrix). The program is built once, on first use, and
// kept for the life of the process; every blurred sprite draws with its one
// shared state, whose "resolution" is set to the sprite's texture size in
// pixels. "blurRadius" and "sampleNum" are left to the shader's defaults
// unless the setters are called. When the renderer's context is made anew
// the sprite takes the program again.
//
// Without the shader asset the sprite is drawn unblurred (with an error
// line); the next blurred sprite tries the asset again. Main thread only.

#include "engine/GLProgram.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"

class SpriteBlur : public engine::Sprite {
public:
    static constexpr const char* SHADER_ASSET = "Shaders/changed_Blur.fsh";

    // Null (with a log line) without a texture.
    static SpriteBlur* create(engine::Texture2D* texture, const engine::Rect& rect);

    bool initWithTexture(engine::Texture2D* texture, const engine::Rect& rect);
    // Builds the program when it is not built yet, then takes its state.
    void initGLProgram();

    void setBlurRadius(float radius);
    void setBlurSampleNum(float samples);
    float getBlurRadius() const { return _blurRadius; }
    float getBlurSampleNum() const { return _sampleNum; }

    // The shared blur program, or null while it has not been built.
    static engine::GLProgram* getBlurProgram() { return _myglprogram; }

protected:
    SpriteBlur() = default;

    float _blurRadius = 0.f;
    float _sampleNum = 0.f;

    static engine::GLProgram* _myglprogram;  // retained, never released
};
