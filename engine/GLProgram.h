#pragma once
// A shader program built from GLSL ES 1.0 source text.
//
// Vertex attributes and the names the engine's shaders use (a custom
// fragment shader reads the same varyings and sampler):
//   attribute vec4 a_position; attribute vec4 a_color; attribute vec2 a_texCoord;
//   varying vec4 v_color; varying vec2 v_texCoord; uniform sampler2D u_texture;
//   uniform mat4 u_MVPMatrix (the form with it) or u_PMatrix (the form without).
// Node vertices reach the renderer already in world space, so both
// matrices are the projection of the design space.
//
// With a live GL context the program is compiled at creation and a compile
// or link failure logs the driver's message and yields null. Made before any
// context exists, it is compiled when the renderer first uses it; if that
// fails the failure is logged and the renderer draws with its default
// program instead. After a context is recreated programs are rebuilt.

#include <string>
#include <unordered_map>

#include "engine/Ref.h"

namespace engine {

class GLProgram : public Ref {
public:
    static constexpr const char* ATTRIBUTE_POSITION = "a_position";
    static constexpr const char* ATTRIBUTE_COLOR = "a_color";
    static constexpr const char* ATTRIBUTE_TEX_COORD = "a_texCoord";
    static constexpr const char* UNIFORM_MVP_MATRIX = "u_MVPMatrix";
    static constexpr const char* UNIFORM_P_MATRIX = "u_PMatrix";
    static constexpr const char* UNIFORM_TEXTURE = "u_texture";
    enum Attribute { VERTEX_ATTRIB_POSITION = 0, VERTEX_ATTRIB_COLOR = 1, VERTEX_ATTRIB_TEX_COORD = 2 };

    // The engine's position-texture-colour shaders.
    static const char* positionTextureColorVertexShader();       // with u_MVPMatrix
    static const char* positionTextureColorNoMVPVertexShader();  // with u_PMatrix
    static const char* positionTextureColorFragmentShader();

    static GLProgram* createWithByteArrays(const std::string& vertexSource, const std::string& fragmentSource);
    // The fragment shader read from an asset (through FileUtils); a missing
    // asset logs and yields null.
    static GLProgram* createWithFragmentFile(const std::string& vertexSource, const std::string& fragmentAsset);

    const std::string& getVertexSource() const { return _vertexSource; }
    const std::string& getFragmentSource() const { return _fragmentSource; }

    // Renderer side. Builds for the live context when not built for it yet;
    // false when there is no context or the sources do not compile and link.
    bool ensureBuilt();
    // The driver's message of the last failed build (empty when it built).
    const std::string& getLog() const { return _log; }
    unsigned getProgram() const { return _program; }
    // -1 when the program has no active uniform of that name.
    int getUniformLocation(const std::string& name);
    // Rebuilds every live program for a new context.
    static void rebuildAll();

protected:
    GLProgram(std::string vertexSource, std::string fragmentSource);
    ~GLProgram() override;

private:
    bool build();
    void deleteProgram();

    std::string _vertexSource, _fragmentSource;
    std::string _log;
    unsigned _program = 0;
    unsigned _generation = 0;        // the context the program was built for
    unsigned _failedGeneration = 0;  // the context it failed for (logged once)
    std::unordered_map<std::string, int> _uniformLocations;
};

}  // namespace engine
