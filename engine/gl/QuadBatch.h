#pragma once
// Batched textured, coloured triangles: UI images and texts, particles, world-space labels,
// trails. Geometry collects until the texture changes or Flush() is called, then goes to the GPU
// in one draw.
#include "engine/gl/GlApi.h"

#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Color.h"
#include "engine/gl/GlShader.h"

namespace engine {

class QuadBatch {
public:
    struct Vertex {
        glm::vec3 position;
        glm::vec2 uv;
        glm::vec4 color;
    };

    QuadBatch() = default;
    ~QuadBatch();
    QuadBatch(const QuadBatch&) = delete;
    QuadBatch& operator=(const QuadBatch&) = delete;

    void Init();
    // Starts a run with this view-projection; the blend state is the caller's.
    void Begin(const glm::mat4& viewProjection);
    // Corners bottom-left, top-left, top-right, bottom-right; uv = u0, v0, u1, v1 with v from
    // the top of the texture.
    void AddQuad(GLuint texture, const glm::vec3& bl, const glm::vec3& tl, const glm::vec3& tr,
                 const glm::vec3& br, const glm::vec4& uv, const glm::vec4& color);
    void AddTriangle(GLuint texture, const Vertex& a, const Vertex& b, const Vertex& c);
    void Flush();
    void End() { Flush(); }

    int drawCalls() const { return _drawCalls; }
    void ResetStats() { _drawCalls = 0; }

private:
    void Use(GLuint texture);
    GlShader _shader;
    GLuint _vao = 0, _vbo = 0;
    GLuint _texture = 0;
    glm::mat4 _viewProjection{1};
    std::vector<Vertex> _vertices;
    size_t _capacity = 0;
    int _drawCalls = 0;
};

}  // namespace engine
