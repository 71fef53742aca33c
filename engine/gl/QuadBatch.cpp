/*
 * Collects triangles in a CPU vector and draws them with one shader, texture and matrix per draw.
 * Both Add methods go through Use, which flushes when the texture differs from the current one;
 * Begin flushes before taking a new matrix. Init has to run first, with the GL context current.
 * Queued triangles are drawn with the blend, depth and cull state in force at the flush, so End or
 * Flush comes before changing that state.
 */
#include "engine/gl/QuadBatch.h"

#include <cstddef>

namespace engine {
namespace {

const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// Discarding near-zero alpha keeps invisible texels from writing depth when depth writes are on.
const char* kFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 fragColor;
void main() {
    vec4 c = vColor * texture(uTex, vUv);
    if (c.a <= 0.002) discard;
    fragColor = c;
}
)";

}  // namespace

QuadBatch::~QuadBatch() {
    if (_vbo) glDeleteBuffers(1, &_vbo);
    if (_vao) glDeleteVertexArrays(1, &_vao);
}

// The attribute pointers and the buffer they read are recorded in _vao; locations 0 to 2 must
// match the layouts in kVertex.
void QuadBatch::Init() {
    _shader.Build("quad batch", kVertex, kFragment);
    glGenVertexArrays(1, &_vao);
    glGenBuffers(1, &_vbo);
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    const GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, color)));
    glBindVertexArray(0);
    _vertices.reserve(6 * 4096);
}

void QuadBatch::Begin(const glm::mat4& viewProjection) {
    Flush();
    _viewProjection = viewProjection;
}

void QuadBatch::Use(GLuint texture) {
    if (texture != _texture) {
        Flush();
        _texture = texture;
    }
}

// Two triangles share the diagonal from bl to tr, six vertices in all. With uv {0, 0, 1, 1} the
// bottom-left corner gets (0, 1) and the top-left (0, 0).
void QuadBatch::AddQuad(GLuint texture, const glm::vec3& bl, const glm::vec3& tl,
                        const glm::vec3& tr, const glm::vec3& br, const glm::vec4& uv,
                        const glm::vec4& color) {
    Use(texture);
    // uv.y is v at the top edge, uv.w at the bottom edge.
    const Vertex vbl{bl, {uv.x, uv.w}, color}, vtl{tl, {uv.x, uv.y}, color};
    const Vertex vtr{tr, {uv.z, uv.y}, color}, vbr{br, {uv.z, uv.w}, color};
    _vertices.push_back(vbl);
    _vertices.push_back(vtl);
    _vertices.push_back(vtr);
    _vertices.push_back(vbl);
    _vertices.push_back(vtr);
    _vertices.push_back(vbr);
}

void QuadBatch::AddTriangle(GLuint texture, const Vertex& a, const Vertex& b, const Vertex& c) {
    Use(texture);
    _vertices.push_back(a);
    _vertices.push_back(b);
    _vertices.push_back(c);
}

void QuadBatch::Flush() {
    if (_vertices.empty()) return;
    _shader.Use();
    _shader.Set("uViewProj", _viewProjection);
    _shader.Set("uTex", 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _texture);
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    const size_t bytes = _vertices.size() * sizeof(Vertex);
    // Growth leaves headroom: 3000 bytes against a capacity of 2000 allocates 6000, so small
    // increases do not change the size each time.
    if (bytes > _capacity) {
        _capacity = bytes * 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_capacity), nullptr, GL_STREAM_DRAW);
    } else {
        // Orphan the old storage so the driver need not wait for the previous draw.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_capacity), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), _vertices.data());
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(_vertices.size()));
    glBindVertexArray(0);
    ++_drawCalls;
    // clear() keeps the vector's memory for the next batch.
    _vertices.clear();
}

}  // namespace engine
