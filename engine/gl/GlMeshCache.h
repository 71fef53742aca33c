#pragma once
// GPU copies of meshes: one vertex array per mesh (position, normal, uv interleaved) and one
// index buffer, re-uploaded when the mesh's version changes. Each vertex array also reads the
// renderer's per-instance stream (model matrix, colour, emission) from the instance buffer,
// which the scene renderer re-points per batch with BindInstances().
#include "engine/gl/GlApi.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <unordered_map>
#include <vector>

namespace engine {

class Mesh;

// One instance as the lit shader reads it.
struct GlInstance {
    glm::mat4 model;
    glm::vec4 color;
    glm::vec4 emission;
};

struct GlMesh {
    GLuint vao = 0;
    GLuint vbo = 0;
    GLuint ibo = 0;
    uint32_t version = 0;
    uint32_t slot = 0, generation = 0;
    int vertexCount = 0;
    uint64_t source = 0;  // deformed copies: the mesh (and its version) they were made from
    struct Range {
        uint32_t start, count;
    };
    std::vector<Range> subMeshes;
};

class GlMeshCache {
public:
    GlMeshCache() = default;
    ~GlMeshCache();
    GlMeshCache(const GlMeshCache&) = delete;
    GlMeshCache& operator=(const GlMeshCache&) = delete;

    // Interleaved vertex layout: attributes 0 position, 1 normal, 2 uv; 3-6 model matrix
    // columns, 7 colour, 8 emission (per instance).
    static void DefineVertexLayout();
    // Points the instance attributes of the bound vertex array at `firstInstance` of `buffer`.
    static void BindInstances(GLuint buffer, size_t firstInstance);

    const GlMesh& Get(const Mesh& mesh);
    // A mesh with its own vertex data (a blend-shaped instance), keyed by the owner's slot and
    // generation, re-uploaded when `version` differs from the last upload.
    const GlMesh& GetDeformed(uint64_t ownerKey, const Mesh& mesh, uint32_t version,
                              const std::vector<glm::vec3>& positions,
                              const std::vector<glm::vec3>& normals);
    void Collect();

private:
    void Upload(GlMesh& g, const Mesh& mesh, const std::vector<glm::vec3>& positions,
                const std::vector<glm::vec3>& normals, bool dynamic);
    std::unordered_map<uint64_t, GlMesh> _meshes;
    std::unordered_map<uint64_t, GlMesh> _deformed;
    std::vector<float> _scratch;
};

}  // namespace engine
