/*
 * Draws a sprite through a blur program shared by the class, with uniforms held per sprite.
 * initWithTexture leads to initGLProgram, which builds the program if needed, attaches this
 * sprite's state and calls sendUniforms. The setters store a value and resend the whole set, so
 * they work before a state exists too: the values wait for the next successful initGLProgram.
 */
#include "ui/SpriteBlur.h"

#include "engine/EventDispatcher.h"
#include "engine/FileUtils.h"
#include "engine/GLProgramState.h"
#include "engine/GLRenderer.h"
#include "engine/Log.h"

using namespace engine;

namespace {
const char* const kTag = "ui";
}

GLProgram* SpriteBlur::_myglprogram = nullptr;

SpriteBlur* SpriteBlur::create(Texture2D* texture, const Rect& rect) {
    auto* sprite = new (std::nothrow) SpriteBlur;
    return engine::finishCreate(sprite, sprite && sprite->initWithTexture(texture, rect));
}

bool SpriteBlur::initWithTexture(Texture2D* texture, const Rect& rect) {
    // What getBlurRadius reports until the setter is called; it is not sent, since _radiusSet is
    // still false.
    _blurRadius = 10.f;
    if (!texture) {
        logError(kTag, "blurred sprite: no texture");
        return false;
    }
    if (!Sprite::initWithTexture(texture, rect, false)) return false;
    auto* listener = EventListenerCustom::create(GLRenderer::EVENT_RENDERER_RECREATED, [this](EventCustom*) {
        // The shared program and _blurState are kept, so initGLProgram attaches the same state
        // again and resends the uniforms.
        setGLProgramState(nullptr);
        initGLProgram();
    });
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    initGLProgram();
    return true;
}

void SpriteBlur::initGLProgram() {
    if (!_myglprogram) {
        FileUtils* files = FileUtils::getInstance();
        std::string path = files->fullPathForFilename(SHADER_ASSET);
        std::string source = path.empty() ? std::string() : files->getStringFromFile(path);
        if (source.empty()) {
            logError(kTag, std::string("blur shader '") + SHADER_ASSET + "' cannot be read; drawn unblurred");
            return;
        }
        GLProgram* program =
            GLProgram::createWithByteArrays(GLProgram::positionTextureColorNoMVPVertexShader(), source);
        if (!program) {
            logError(kTag, "blur shader does not build; drawn unblurred");
            return;
        }
        // The static pointer holds no reference by itself; this retain keeps the program alive for
        // later sprites.
        program->retain();
        _myglprogram = program;
    }
    // An existing state is reused while it belongs to the shared program.
    if (!_blurState || _blurState->getGLProgram() != _myglprogram) _blurState = GLProgramState::create(_myglprogram);
    setGLProgramState(_blurState.get());
    sendUniforms();
}

void SpriteBlur::sendUniforms() {
    GLProgramState* state = _blurState.get();
    if (!state) return;
    // The size is that of the whole texture: a 100 x 50 part of a 1024 x 512 texture sends 1024 x
    // 512.
    if (Texture2D* texture = getTexture())
        state->setUniformVec2("resolution", Vec2(float(texture->getPixelsWide()), float(texture->getPixelsHigh())));
    state->setUniformVec2("direction", _direction);
    if (_radiusSet) state->setUniformFloat("blurRadius", _blurRadius);
    if (_samplesSet) state->setUniformFloat("sampleNum", _sampleNum);
}

void SpriteBlur::setBlurRadius(float radius) {
    _blurRadius = radius;
    _radiusSet = true;
    sendUniforms();
}

void SpriteBlur::setBlurSampleNum(float samples) {
    _sampleNum = samples;
    _samplesSet = true;
    sendUniforms();
}

void SpriteBlur::setBlurDirection(const Vec2& direction) {
    _direction = direction;
    sendUniforms();
}
