#pragma once
// The uniform values a program draws with, set by name: float, vec2, vec3,
// vec4, int and sampler (a texture). Values are kept and sent to the
// program each time the renderer draws with this state, so they may be set
// before any GL context exists. A name the program does not have is
// reported once when drawing and otherwise ignored.
//
// getOrCreateWithGLProgram hands out one shared state per program (kept for
// the life of the process); create() makes a state of one's own.

#include <string>
#include <vector>

#include "engine/GLProgram.h"
#include "engine/Geometry.h"
#include "engine/Ref.h"
#include "engine/Texture2D.h"

namespace engine {

class GLProgramState : public Ref {
public:
    static GLProgramState* create(GLProgram* program);
    static GLProgramState* getOrCreateWithGLProgram(GLProgram* program);
    // The state of a program from GLProgramCache by key; null for an unknown key.
    static GLProgramState* getOrCreateWithGLProgramName(const std::string& key);

    GLProgram* getGLProgram() const { return _program.get(); }

    void setUniformFloat(const std::string& name, float value);
    void setUniformVec2(const std::string& name, const Vec2& value);
    void setUniformVec3(const std::string& name, const Vec3& value);
    void setUniformVec4(const std::string& name, float x, float y, float z, float w);
    void setUniformInt(const std::string& name, int value);
    void setUniformTexture(const std::string& name, Texture2D* texture);

    struct Uniform {
        enum class Type { Float, Vec2, Vec3, Vec4, Int, Texture };
        std::string name;
        Type type = Type::Float;
        float values[4] = {0.f, 0.f, 0.f, 0.f};
        int intValue = 0;
        RefPtr<Texture2D> texture;
        bool reportedMissing = false;
    };
    std::vector<Uniform>& getUniforms() { return _uniforms; }
    const Uniform* findUniform(const std::string& name) const;

protected:
    explicit GLProgramState(GLProgram* program) : _program(program) {}

private:
    Uniform& slot(const std::string& name, Uniform::Type type);

    RefPtr<GLProgram> _program;
    std::vector<Uniform> _uniforms;
};

}  // namespace engine
