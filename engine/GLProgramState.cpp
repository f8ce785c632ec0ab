/*
 * Keeps the uniform values a program is drawn with, as a list of named slots that the renderer
 * walks at each draw. Each setter goes through slot(), which finds or adds the entry and fixes its
 * type, and then writes the value. States made through getOrCreateWithGLProgram live in a
 * process-wide map keyed by program, so their callers share the same values.
 */
#include "engine/GLProgramState.h"

#include <unordered_map>

#include "engine/GLProgramCache.h"
#include "engine/Log.h"

namespace engine {
namespace {

// One shared state per program; each holds its program (main thread).
std::unordered_map<GLProgram*, RefPtr<GLProgramState>>& sharedStates() {
    static auto* map = new std::unordered_map<GLProgram*, RefPtr<GLProgramState>>;
    return *map;
}

}  // namespace

GLProgramState* GLProgramState::create(GLProgram* program) {
    if (!program) {
        logError("render", "a program state needs a program");
        return nullptr;
    }
    auto* state = new GLProgramState(program);
    state->autorelease();
    return state;
}

GLProgramState* GLProgramState::getOrCreateWithGLProgram(GLProgram* program) {
    if (!program) {
        logError("render", "a program state needs a program");
        return nullptr;
    }
    auto& states = sharedStates();
    auto it = states.find(program);
    // The stored state holds its program, so the program's address stays taken and the pointer
    // works as a key.
    if (it != states.end()) return it->second.get();
    GLProgramState* state = create(program);
    states.emplace(program, state);
    return state;
}

GLProgramState* GLProgramState::getOrCreateWithGLProgramName(const std::string& key) {
    GLProgram* program = GLProgramCache::getInstance()->getGLProgram(key);
    return program ? getOrCreateWithGLProgram(program) : nullptr;
}

// A name occurs once in the list: setting it again reuses the entry, even with another type, and
// drops the old texture. Numbers of a wider type stay behind but are not sent; after a vec4, a
// float rewrites only values[0]. The reference returned lasts until the next slot is added.
GLProgramState::Uniform& GLProgramState::slot(const std::string& name, Uniform::Type type) {
    for (Uniform& u : _uniforms) {
        if (u.name == name) {
            u.type = type;
            u.texture.reset();
            return u;
        }
    }
    _uniforms.emplace_back();
    _uniforms.back().name = name;
    _uniforms.back().type = type;
    return _uniforms.back();
}

const GLProgramState::Uniform* GLProgramState::findUniform(const std::string& name) const {
    for (const Uniform& u : _uniforms)
        if (u.name == name) return &u;
    return nullptr;
}

void GLProgramState::setUniformFloat(const std::string& name, float value) {
    slot(name, Uniform::Type::Float).values[0] = value;
}

void GLProgramState::setUniformVec2(const std::string& name, const Vec2& value) {
    Uniform& u = slot(name, Uniform::Type::Vec2);
    u.values[0] = value.x;
    u.values[1] = value.y;
}

void GLProgramState::setUniformVec3(const std::string& name, const Vec3& value) {
    Uniform& u = slot(name, Uniform::Type::Vec3);
    u.values[0] = value.x;
    u.values[1] = value.y;
    u.values[2] = value.z;
}

void GLProgramState::setUniformVec4(const std::string& name, float x, float y, float z, float w) {
    Uniform& u = slot(name, Uniform::Type::Vec4);
    u.values[0] = x;
    u.values[1] = y;
    u.values[2] = z;
    u.values[3] = w;
}

void GLProgramState::setUniformInt(const std::string& name, int value) {
    slot(name, Uniform::Type::Int).intValue = value;
}

void GLProgramState::setUniformTexture(const std::string& name, Texture2D* texture) {
    // A null texture still leaves a texture slot, for which the renderer binds its white texture.
    slot(name, Uniform::Type::Texture).texture = texture;
}

}  // namespace engine
