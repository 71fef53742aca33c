/*
 * Turns a pair of GLSL sources into a linked program and caches its uniform locations. Each source
 * gets the target's header, is compiled, and joins the other at the link; any failure throws with
 * the driver's log after deleting the GL objects made so far. A rebuild swaps the program in only
 * once the link has succeeded.
 */
#include "engine/gl/GlShader.h"

#include <stdexcept>
#include <string_view>
#include <vector>

namespace engine {
namespace {

std::string InfoLog(GLuint id, bool program) {
    GLint length = 0;
    if (program) {
        glGetProgramiv(id, GL_INFO_LOG_LENGTH, &length);
    } else {
        glGetShaderiv(id, GL_INFO_LOG_LENGTH, &length);
    }
    // The length GL reports counts the terminating zero. At least one byte is kept, so an empty
    // log still reads as an empty string.
    std::vector<char> log(static_cast<size_t>(length > 1 ? length : 1), '\0');
    if (program) {
        glGetProgramInfoLog(id, length, nullptr, log.data());
    } else {
        glGetShaderInfoLog(id, length, nullptr, log.data());
    }
    return std::string(log.data());
}

// The source with its "#version" line (if any) replaced by the target's header.
std::string ForTarget(const char* source) {
    std::string_view body(source);
    // Recognised only at the very first character; a source that starts with a blank line keeps
    // its own directive after the header.
    if (body.substr(0, 8) == "#version") {
        const size_t end = body.find('\n');
        body = end == std::string_view::npos ? std::string_view() : body.substr(end + 1);
    }
    return std::string(glapi::kGlslHeader) + std::string(body);
}

GLuint Compile(const std::string& name, GLenum stage, const char* source) {
    GLuint s = glCreateShader(stage);
    const std::string text = ForTarget(source);
    const char* lines = text.c_str();
    glShaderSource(s, 1, &lines, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        std::string log = InfoLog(s, false);
        glDeleteShader(s);
        throw std::runtime_error("shader '" + name +
                                 "': " + (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                                 " stage failed to compile: " + log);
    }
    return s;
}

}  // namespace

GlShader::~GlShader() {
    if (_program) glDeleteProgram(_program);
}

void GlShader::Build(const std::string& name, const char* vertexSource,
                     const char* fragmentSource) {
    _name = name;
    GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexSource);
    GLuint fs = 0;
    try {
        fs = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
    } catch (...) {
        // The vertex stage has already compiled, and nothing else would delete it once the
        // exception leaves.
        glDeleteShader(vs);
        throw;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // Attached shaders are only marked for deletion here; GL frees them together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        std::string log = InfoLog(p, true);
        glDeleteProgram(p);
        throw std::runtime_error("shader '" + name + "': link failed: " + log);
    }
    // The previous program survives until this point, so a failed rebuild leaves it in place.
    if (_program) glDeleteProgram(_program);
    _program = p;
    // Locations belong to one linked program and may differ in the next.
    _locations.clear();
}

GLint GlShader::Location(const char* uniform) {
    auto it = _locations.find(uniform);
    if (it != _locations.end()) return it->second;
    GLint loc = glGetUniformLocation(_program, uniform);
    // A uniform the program lacks is cached too, as -1, which glUniform calls ignore.
    _locations.emplace(uniform, loc);
    return loc;
}

}  // namespace engine
