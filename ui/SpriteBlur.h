#pragma once
// A sprite drawn through the blur shader (the asset Shaders/changed_Blur.fsh
// with the engine's position-texture-colour vertex shader without model-
// view-projection matrix), which blurs along one axis. The program is built
// once, on first use, and kept for the life of the process; each blurred
// sprite draws with a program state of its own, so that two of them of
// other sizes or axes may draw in one frame. Its "resolution" is the
// sprite's texture size in pixels and its "direction" the blur's axis
// (across unless set). "blurRadius" and "sampleNum" are left to the
// shader's defaults unless the setters are called. When the renderer's
// context is made anew the sprite takes the program again, keeping what was
// set.
//
// Without the shader asset the sprite is drawn unblurred (with an error
// line); the next blurred sprite tries the asset again. Main thread only.

#include "engine/GLProgram.h"
#include "engine/GLProgramState.h"
#include "engine/Geometry.h"
#include "engine/Ref.h"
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
    // The axis the blur runs along: (1, 0) across, (0, 1) down.
    void setBlurDirection(const engine::Vec2& direction);
    float getBlurRadius() const { return _blurRadius; }
    float getBlurSampleNum() const { return _sampleNum; }
    const engine::Vec2& getBlurDirection() const { return _direction; }

    // The shared blur program, or null while it has not been built.
    static engine::GLProgram* getBlurProgram() { return _myglprogram; }

protected:
    SpriteBlur() = default;

    // Sends what the sprite holds to its program state.
    void sendUniforms();

    float _blurRadius = 0.f;
    float _sampleNum = 0.f;
    engine::Vec2 _direction{1.f, 0.f};
    bool _radiusSet = false, _samplesSet = false;  // by the setters
    engine::RefPtr<engine::GLProgramState> _blurState;  // of _myglprogram

    static engine::GLProgram* _myglprogram;  // retained, never released
};
