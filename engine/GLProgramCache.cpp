/*
 * Hands out shader programs by key, building the engine's two on demand and keeping them in one
 * shared map.
 */
#include "engine/GLProgramCache.h"

namespace engine {

GLProgramCache* GLProgramCache::getInstance() {
    static auto* cache = new GLProgramCache;  // lives for the whole run
    return cache;
}

GLProgram* GLProgramCache::getGLProgram(const std::string& key) {
    auto it = _programs.find(key);
    if (it != _programs.end()) return it->second.get();
    const char* vertex = nullptr;
    if (key == POSITION_TEXTURE_COLOR) vertex = GLProgram::positionTextureColorVertexShader();
    if (key == POSITION_TEXTURE_COLOR_NO_MVP) vertex = GLProgram::positionTextureColorNoMVPVertexShader();
    // Any other key must have been added first. A failed build is not stored either, so the next
    // request tries again.
    if (!vertex) return nullptr;
    GLProgram* program = GLProgram::createWithByteArrays(vertex, GLProgram::positionTextureColorFragmentShader());
    if (program) _programs.emplace(key, program);
    return program;
}

void GLProgramCache::addGLProgram(GLProgram* program, const std::string& key) {
    if (program)
        _programs[key] = program;
    else
        _programs.erase(key);
}

}  // namespace engine
