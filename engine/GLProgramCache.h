#pragma once
// Programs by key. The engine's own programs are made on first ask:
//   POSITION_TEXTURE_COLOR        the position-texture-colour shaders with u_MVPMatrix
//   POSITION_TEXTURE_COLOR_NO_MVP the same without it (u_PMatrix); the renderer's default
// Game programs may be added under keys of their own.

#include <string>
#include <unordered_map>

#include "engine/GLProgram.h"
#include "engine/Ref.h"

namespace engine {

class GLProgramCache {
public:
    static constexpr const char* POSITION_TEXTURE_COLOR = "PositionTextureColor";
    static constexpr const char* POSITION_TEXTURE_COLOR_NO_MVP = "PositionTextureColor_noMVP";

    static GLProgramCache* getInstance();
    // Null for a key nobody added.
    GLProgram* getGLProgram(const std::string& key);
    // Replaces a program of the same key; a null program removes the key.
    void addGLProgram(GLProgram* program, const std::string& key);

private:
    GLProgramCache() = default;
    std::unordered_map<std::string, RefPtr<GLProgram>> _programs;
};

}  // namespace engine
