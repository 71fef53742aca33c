#pragma once
// Mesh: vertex arrays, one index range per sub-mesh (drawn with the renderer's material of the
// same slot) and morph targets (blend shapes) as per-vertex offsets. Built either in code from
// primitives (SetGeometry) or from its authored parts (see MeshDefinition.h), the first time
// its geometry is read.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/DataAsset.h"
#include "engine/render/MeshDefinition.h"

namespace engine {

class Mesh : public DataAsset {
    SPARK_OBJECT(Mesh, DataAsset)
public:
    static void Reflect(TypeBuilder<Mesh>& t) {
        t.Field("slots", &Mesh::slots);
        t.Field("parts", &Mesh::parts);
        t.Field("blendShapes", &Mesh::blendShapes);
    }

    struct SubMesh {
        uint32_t indexStart = 0;
        uint32_t indexCount = 0;
    };
    struct MorphTarget {
        std::string name;
        std::vector<glm::vec3> deltaPositions;  // one per vertex
        std::vector<glm::vec3> deltaNormals;
    };

    // Authored definition.
    std::vector<std::string> slots;
    std::vector<MeshPart> parts;
    std::vector<MeshBlendShape> blendShapes;

    // A mesh of one sub-mesh from generated data.
    static std::unique_ptr<Mesh> FromData(std::string name, MeshData data);

    // Replaces the geometry; `subMeshes` cover ranges of data.indices (one range over all
    // indices when empty). Morph targets are dropped.
    void SetGeometry(MeshData data, std::vector<SubMesh> subMeshes = {});
    // Adds a morph target with one offset per vertex; returns its index.
    int AddBlendShape(std::string name, std::vector<glm::vec3> deltaPositions,
                      std::vector<glm::vec3> deltaNormals = {});

    const std::vector<glm::vec3>& positions() const { return Built()._data.positions; }
    const std::vector<glm::vec3>& normals() const { return Built()._data.normals; }
    const std::vector<glm::vec2>& uvs() const { return Built()._data.uvs; }
    const std::vector<uint32_t>& indices() const { return Built()._data.indices; }
    const std::vector<SubMesh>& subMeshes() const { return Built()._subMeshes; }
    const std::vector<MorphTarget>& morphTargets() const { return Built()._morphs; }
    int subMeshCount() const { return static_cast<int>(subMeshes().size()); }
    int vertexCount() const { return static_cast<int>(positions().size()); }
    int blendShapeCount() const { return static_cast<int>(morphTargets().size()); }
    // -1 when the mesh has no blend shape of that name.
    int GetBlendShapeIndex(std::string_view name) const;
    const std::string& GetBlendShapeName(int index) const;  // std::out_of_range on a bad index
    // Index range of one authored part's vertices (for tools and tests).
    std::pair<uint32_t, uint32_t> PartVertexRange(std::string_view partName) const;

    // Local bounds of the rest pose.
    glm::vec3 boundsMin() const { return Built()._min; }
    glm::vec3 boundsMax() const { return Built()._max; }

    // Vertices with blend shapes applied; weights are 0..100 per blend shape (missing = 0).
    void Deform(const std::vector<float>& weights, std::vector<glm::vec3>& outPositions,
                std::vector<glm::vec3>& outNormals) const;

    // Bumped whenever the geometry changes (the GPU copy re-uploads).
    uint32_t version() const { return _version; }
    // Builds from the authored parts now (throws DataError naming the file and field). A copy
    // of the asset (World::CloneAsset) copies the parts, not geometry set in code.
    void Build() const;

private:
    const Mesh& Built() const {
        if (!_built) Build();
        return *this;
    }
    void ComputeBounds() const;

    mutable MeshData _data;
    mutable std::vector<SubMesh> _subMeshes;
    mutable std::vector<MorphTarget> _morphs;
    mutable std::vector<std::pair<uint32_t, uint32_t>> _partRanges;
    mutable glm::vec3 _min{0}, _max{0};
    mutable bool _built = false;
    mutable uint32_t _version = 1;
};

}  // namespace engine
