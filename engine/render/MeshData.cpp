/*
 * Grows and transforms triangle lists held as parallel position, normal and uv arrays plus indices
 * into them. Vertices go in first, because AddTriangle reads their positions and normals to choose
 * the winding. Transforming and appending keep that winding and the index base right.
 */
#include "engine/render/MeshData.h"

#include <utility>

namespace engine {

uint32_t MeshData::AddVertex(const glm::vec3& p, const glm::vec3& n, const glm::vec2& uv) {
    positions.push_back(p);
    normals.push_back(n);
    uvs.push_back(uv);
    return static_cast<uint32_t>(positions.size() - 1);
}

void MeshData::AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
    const glm::vec3 face = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
    // The squared cross product is four times the squared area, so this drops triangles below an
    // area of about 5e-8.
    if (glm::dot(face, face) < 1e-14f) return;
    const glm::vec3 n = normals[a] + normals[b] + normals[c];
    if (glm::dot(face, n) < 0) std::swap(b, c);
    indices.insert(indices.end(), {a, b, c});
}

void MeshData::ApplyTransform(const glm::mat4& m) {
    // Stretching x by 2 must tilt normals the other way: (1, 1, 0) becomes (0.5, 1, 0) before
    // renormalising, still perpendicular to its surface.
    const glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(m)));
    for (auto& p : positions) p = glm::vec3(m * glm::vec4(p, 1));
    for (auto& n : normals) {
        const glm::vec3 t = nm * n;
        const float len = glm::length(t);
        n = len > 1e-12f ? t / len : glm::vec3(0);
    }
    // A mirroring transform turns the faces inside out; swap the winding back.
    if (glm::determinant(glm::mat3(m)) < 0) {
        for (size_t i = 0; i + 2 < indices.size(); i += 3)
            std::swap(indices[i + 1], indices[i + 2]);
    }
}

void MeshData::Append(const MeshData& other) {
    // Taken before the insert: with 4 vertices present, index 2 becomes 6.
    const uint32_t base = static_cast<uint32_t>(positions.size());
    positions.insert(positions.end(), other.positions.begin(), other.positions.end());
    normals.insert(normals.end(), other.normals.begin(), other.normals.end());
    uvs.insert(uvs.end(), other.uvs.begin(), other.uvs.end());
    indices.reserve(indices.size() + other.indices.size());
    for (uint32_t i : other.indices) indices.push_back(base + i);
}

}  // namespace engine
