#pragma once
// A linked GLSL program with its uniform locations looked up once by name.
#include "engine/gl/GlApi.h"

#include <glm/glm.hpp>
#include <string>
#include <unordered_map>

namespace engine {

class GlShader {
public:
    GlShader() = default;
    ~GlShader();
    GlShader(const GlShader&) = delete;
    GlShader& operator=(const GlShader&) = delete;

    // Compiles and links. The sources are GLSL 3.30 core in the subset GLSL ES 3.00 shares;
    // their "#version" line is replaced by glapi::kGlslHeader. Throws std::runtime_error naming
    // the program and quoting the driver's log when either stage or the link fails.
    void Build(const std::string& name, const char* vertexSource, const char* fragmentSource);
    void Use() const { glUseProgram(_program); }
    GLuint program() const { return _program; }

    GLint Location(const char* uniform);
    void Set(const char* uniform, int v) { glUniform1i(Location(uniform), v); }
    void Set(const char* uniform, float v) { glUniform1f(Location(uniform), v); }
    void Set(const char* uniform, const glm::vec3& v) { glUniform3fv(Location(uniform), 1, &v.x); }
    void Set(const char* uniform, const glm::vec4& v) { glUniform4fv(Location(uniform), 1, &v.x); }
    void Set(const char* uniform, const glm::mat4& m) {
        glUniformMatrix4fv(Location(uniform), 1, GL_FALSE, &m[0][0]);
    }

private:
    GLuint _program = 0;
    std::string _name;
    std::unordered_map<std::string, GLint> _locations;
};

}  // namespace engine
