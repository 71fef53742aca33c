/*
 * Copies mesh data into OpenGL buffers on demand and hands out the cached copy until a version
 * number changes. A request finds its entry by a packed key, compares versions and, when stale,
 * refills the buffers through one upload routine that interleaves into a scratch vector shared by
 * both maps. Plain meshes are keyed by the mesh itself, deformed ones by their owner, and a sweep
 * frees entries whose object is gone. Uploading and freeing, the destructor included, need a
 * current GL context.
 */
#include "engine/gl/GlMeshCache.h"

#include "engine/render/Mesh.h"

namespace engine {
namespace {
// Slot in the high half, generation in the low: slot 3, generation 2 gives 0x0000000300000002. An
// object that reuses a slot under another generation therefore gets its own entry.
uint64_t KeyOf(const Object* o) {
    return (static_cast<uint64_t>(o->slot()) << 32) | o->generation();
}
void Free(GlMesh& g) {
    if (g.vao) glDeleteVertexArrays(1, &g.vao);
    if (g.vbo) glDeleteBuffers(1, &g.vbo);
    if (g.ibo) glDeleteBuffers(1, &g.ibo);
    // Zeroed names make the next Upload treat the entry as fresh and generate new objects.
    g.vao = g.vbo = g.ibo = 0;
}
}  // namespace

GlMeshCache::~GlMeshCache() {
    for (auto& [k, g] : _meshes) Free(g);
    for (auto& [k, g] : _deformed) Free(g);
}

void GlMeshCache::DefineVertexLayout() {
    // One vertex is 32 bytes. The pointers below capture whatever buffer is bound to
    // GL_ARRAY_BUFFER, so the vertex array and its vertex buffer must both be bound by now.
    const GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(6 * sizeof(float)));
    for (GLuint a = 3; a <= 8; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
}

void GlMeshCache::BindInstances(GLuint buffer, size_t firstInstance) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    const GLsizei stride = sizeof(GlInstance);
    // The start offset goes into the pointers themselves: at 96 bytes an instance, instance 10
    // begins at byte 960 and its third matrix column at 992.
    const size_t base = firstInstance * sizeof(GlInstance);
    for (GLuint c = 0; c < 4; ++c) {
        glVertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(base + c * sizeof(glm::vec4)));
    }
    glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(base + offsetof(GlInstance, color)));
    glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(base + offsetof(GlInstance, emission)));
}

void GlMeshCache::Upload(GlMesh& g, const Mesh& mesh, const std::vector<glm::vec3>& positions,
                         const std::vector<glm::vec3>& normals, bool dynamic) {
    const auto& uvs = mesh.uvs();
    const size_t n = positions.size();
    _scratch.resize(n * 8);
    for (size_t i = 0; i < n; ++i) {
        float* v = &_scratch[i * 8];
        v[0] = positions[i].x;
        v[1] = positions[i].y;
        v[2] = positions[i].z;
        // Missing normals become straight up and missing uvs zero, so shorter arrays are never
        // read past their end.
        const glm::vec3 nrm = i < normals.size() ? normals[i] : glm::vec3(0, 1, 0);
        v[3] = nrm.x;
        v[4] = nrm.y;
        v[5] = nrm.z;
        const glm::vec2 uv = i < uvs.size() ? uvs[i] : glm::vec2(0);
        v[6] = uv.x;
        v[7] = uv.y;
    }
    const bool fresh = g.vao == 0;
    if (fresh) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
    }
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_scratch.size() * sizeof(float)),
                 _scratch.data(), dynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
    // Deformed copies keep their indices and layout after the first upload. The index buffer
    // binding is stored in the vertex array, so it has to happen while that is bound.
    if (fresh || !dynamic) {
        const auto& idx = mesh.indices();
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)), idx.data(),
                     GL_STATIC_DRAW);
        DefineVertexLayout();
    }
    glBindVertexArray(0);
    g.vertexCount = static_cast<int>(n);
    g.subMeshes.clear();
    for (const auto& s : mesh.subMeshes()) g.subMeshes.push_back({s.indexStart, s.indexCount});
    // A mesh without submeshes becomes one range over all its indices.
    if (g.subMeshes.empty())
        g.subMeshes.push_back({0, static_cast<uint32_t>(mesh.indices().size())});
}

const GlMesh& GlMeshCache::Get(const Mesh& mesh) {
    GlMesh& g = _meshes[KeyOf(&mesh)];
    // A new entry also starts at version 0, so the version alone can't tell whether anything was
    // uploaded.
    if (g.vao && g.version == mesh.version()) return g;
    g.slot = mesh.slot();
    g.generation = mesh.generation();
    Upload(g, mesh, mesh.positions(), mesh.normals(), false);
    g.version = mesh.version();
    return g;
}

const GlMesh& GlMeshCache::GetDeformed(uint64_t ownerKey, const Mesh& mesh, uint32_t version,
                                       const std::vector<glm::vec3>& positions,
                                       const std::vector<glm::vec3>& normals) {
    GlMesh& g = _deformed[ownerKey];
    if (g.vao && g.version == version) return g;
    // Unpacked from the owner's key, so Collect drops this copy when the owner goes, not the mesh.
    g.slot = static_cast<uint32_t>(ownerKey >> 32);
    g.generation = static_cast<uint32_t>(ownerKey);
    // Another mesh (or a rebuilt one) under the same owner needs fresh indices too.
    const uint64_t source = KeyOf(&mesh) ^ (static_cast<uint64_t>(mesh.version()) << 40);
    if (g.vao && g.source != source) Free(g);
    g.source = source;
    Upload(g, mesh, positions, normals, true);
    g.version = version;
    return g;
}

void GlMeshCache::Collect() {
    for (auto* map : {&_meshes, &_deformed}) {
        for (auto it = map->begin(); it != map->end();) {
            if (!ObjectTable::Get(it->second.slot, it->second.generation)) {
                Free(it->second);
                it = map->erase(it);
            } else {
                ++it;
            }
        }
    }
}

}  // namespace engine
