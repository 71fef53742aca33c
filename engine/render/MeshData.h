#pragma once
// Raw triangle geometry: what the primitive generators produce and what meshes are built from.
// Winding: for a triangle (a, b, c), cross(b - a, c - a) points out of the surface, along the
// vertex normals. Our view is left-handed, so front faces appear clockwise on screen (the OpenGL
// backend sets glFrontFace(GL_CW)).
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace engine {

struct MeshData {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;
    std::vector<uint32_t> indices;

    size_t vertexCount() const { return positions.size(); }
    size_t triangleCount() const { return indices.size() / 3; }

    // Adds a vertex and returns its index.
    uint32_t AddVertex(const glm::vec3& p, const glm::vec3& n, const glm::vec2& uv);
    // Adds a triangle wound so that it faces along its vertices' normals. Triangles of (almost)
    // zero area, such as those meeting at a sphere's pole, are left out.
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c);
    // Positions by the matrix, normals by its inverse transpose (renormalised).
    void ApplyTransform(const glm::mat4& m);
    // Appends `other` (its indices shifted past this data's vertices).
    void Append(const MeshData& other);
};

}  // namespace engine
