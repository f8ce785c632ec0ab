/*
 * Compiles and links shader programs and builds them again when the GL context is replaced. Each
 * GLProgram keeps its source text and enters itself in livePrograms(), so rebuildAll() can reach
 * it once a new context is live. ensureBuilt() is the step to take before drawing: it compares the
 * program's generation with the live one and runs build() when they differ. Without a live
 * context, creation succeeds uncompiled and the build waits for ensureBuilt().
 */
#include "engine/GLProgram.h"

#include <GLES2/gl2.h>

#include <unordered_set>
#include <vector>

#include "engine/FileUtils.h"
#include "engine/GLContext.h"
#include "engine/Log.h"

namespace engine {
namespace {

// Programs alive now, so a new context can rebuild them all (main thread).
std::unordered_set<GLProgram*>& livePrograms() {
    // Allocated and not freed, so a program destroyed while the process exits still finds the set
    // to leave.
    static auto* set = new std::unordered_set<GLProgram*>;
    return *set;
}

// The vertex shader of the textured, coloured programs; `matrix` names the
// uniform that takes vertices to the screen.
std::string vertexShader(const std::string& matrix) {
    // The matrix name goes in twice, at the declaration and at its use. build() assigns attribute
    // slots by name, so renaming an attribute here needs the same change in the ATTRIBUTE_
    // constants.
    return R"(
attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform mat4 )" + matrix + R"(;
varying vec4 v_color;
varying vec2 v_texCoord;
void main() {
    gl_Position = )" + matrix + R"( * a_position;
    v_color = a_color;
    v_texCoord = a_texCoord;
}
)";
}

// The precision line is required: fragment shaders in OpenGL ES 2 have no default precision for
// floats.
const char* kFragment = R"(
precision mediump float;
varying vec4 v_color;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
    gl_FragColor = v_color * texture2D(u_texture, v_texCoord);
}
)";

// A shader's or program's info log (getLength and getLog are the matching GL calls).
template <class GetLength, class GetLog>
std::string infoLog(GLuint object, GetLength getLength, GetLog getLog) {
    // The length GL reports includes the terminator and is 0 when there is no log. The extra
    // character then makes the result an empty string.
    GLint length = 0;
    getLength(object, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> text(size_t(length > 0 ? length : 0) + 1, '\0');
    if (length > 0) getLog(object, length, nullptr, text.data());
    return text.data();
}

std::string shaderLog(GLuint shader) { return infoLog(shader, glGetShaderiv, glGetShaderInfoLog); }
std::string programLog(GLuint program) { return infoLog(program, glGetProgramiv, glGetProgramInfoLog); }

// 0 and the message in *log when the source does not compile.
GLuint compile(GLenum kind, const std::string& source, std::string* log) {
    GLuint shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    std::string message = shaderLog(shader);
    *log = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader does not compile: " +
           (message.empty() ? "(the driver gave no message)" : message);
    glDeleteShader(shader);
    return 0;
}

}  // namespace

const char* GLProgram::positionTextureColorVertexShader() {
    static const std::string* text = new std::string(vertexShader("u_MVPMatrix"));  // kept to the end of the run
    return text->c_str();
}
const char* GLProgram::positionTextureColorNoMVPVertexShader() {
    static const std::string* text = new std::string(vertexShader("u_PMatrix"));
    return text->c_str();
}
const char* GLProgram::positionTextureColorFragmentShader() { return kFragment; }

GLProgram::GLProgram(std::string vertexSource, std::string fragmentSource)
    : _vertexSource(std::move(vertexSource)), _fragmentSource(std::move(fragmentSource)) {
    // The set holds plain pointers and no reference, so being listed does not keep a program
    // alive; the destructor has to take it out.
    livePrograms().insert(this);
}

GLProgram::~GLProgram() {
    livePrograms().erase(this);
    deleteProgram();
}

GLProgram* GLProgram::createWithByteArrays(const std::string& vertexSource, const std::string& fragmentSource) {
    auto* program = new GLProgram(vertexSource, fragmentSource);
    // With no live context there is nothing to compile against, so source errors first show up in
    // ensureBuilt().
    if (GLContext::liveGeneration() != 0 && !program->build()) {
        // Logged before release(), since the text sits in the program that is about to go.
        logError("render", "shader program not built: " + program->_log);
        program->release();
        return nullptr;
    }
    program->autorelease();
    return program;
}

GLProgram* GLProgram::createWithFragmentFile(const std::string& vertexSource, const std::string& fragmentAsset) {
    std::string text = FileUtils::getInstance()->getStringFromFile(fragmentAsset);
    if (text.empty()) {
        logError("render", "fragment shader \"" + fragmentAsset + "\" is missing or empty");
        return nullptr;
    }
    return createWithByteArrays(vertexSource, text);
}

// A program built under generation 1 is built again once 2 is live. False means it cannot be used
// for drawing now.
bool GLProgram::ensureBuilt() {
    unsigned live = GLContext::liveGeneration();
    if (live == 0) return false;
    if (_generation == live && _program) return true;
    // A failure is remembered per context, so a broken shader is neither compiled nor logged again
    // each frame, yet gets a new try under the next context.
    if (_failedGeneration == live) return false;
    if (build()) return true;
    logError("render", "shader program not built, drawing with the default program: " + _log);
    return false;
}

bool GLProgram::build() {
    // Clears the old handle and uniform locations first, so a failed build leaves no program
    // rather than an outdated one.
    deleteProgram();
    _log.clear();
    unsigned live = GLContext::liveGeneration();
    GLuint vertex = compile(GL_VERTEX_SHADER, _vertexSource, &_log);
    // Skipped after a vertex failure, so _log keeps that message.
    GLuint fragment = vertex ? compile(GL_FRAGMENT_SHADER, _fragmentSource, &_log) : 0;
    if (!vertex || !fragment) {
        if (vertex) glDeleteShader(vertex);
        _failedGeneration = live;
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    // Attribute slots take effect at link time, so they must be bound before glLinkProgram. Fixed
    // slots let the same vertex setup serve every program built here.
    glBindAttribLocation(program, VERTEX_ATTRIB_POSITION, ATTRIBUTE_POSITION);
    glBindAttribLocation(program, VERTEX_ATTRIB_COLOR, ATTRIBUTE_COLOR);
    glBindAttribLocation(program, VERTEX_ATTRIB_TEX_COORD, ATTRIBUTE_TEX_COORD);
    glLinkProgram(program);
    glDeleteShader(vertex);  // freed with the program
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        std::string message = programLog(program);
        _log = "program does not link: " + (message.empty() ? std::string("(the driver gave no message)") : message);
        glDeleteProgram(program);
        _failedGeneration = live;
        return false;
    }
    _program = program;
    _generation = live;
    _failedGeneration = 0;
    return true;
}

// The generation check matters because handles are small numbers that a new context hands out
// again: deleting program 3 of a dead context could remove an unrelated program 3 in the live one.
void GLProgram::deleteProgram() {
    // A program of a context that is gone went with it.
    if (_program && _generation == GLContext::liveGeneration()) glDeleteProgram(_program);
    _program = 0;
    _generation = 0;
    _uniformLocations.clear();
}

int GLProgram::getUniformLocation(const std::string& name) {
    if (!_program) return -1;
    auto it = _uniformLocations.find(name);
    if (it != _uniformLocations.end()) return it->second;
    int location = glGetUniformLocation(_program, name.c_str());
    // Misses are stored too, as -1, which glUniform calls ignore. The cache lasts until
    // deleteProgram(), because a new link may place uniforms elsewhere. After a context change,
    // call ensureBuilt() before asking.
    _uniformLocations.emplace(name, location);
    return location;
}

void GLProgram::rebuildAll() {
    if (GLContext::liveGeneration() == 0) return;
    // The set must not change during this loop; ensureBuilt() replaces GL handles but creates and
    // destroys no GLProgram. One program failing does not stop the rest.
    for (GLProgram* program : livePrograms()) program->ensureBuilt();
}

}  // namespace engine
