#pragma once
// A mesh whose blend shapes are weighted per instance, 0 (rest) to 100 (the full shape). Weights
// are addressed by blend-shape index, as authored in the mesh, or by name.
#include <string_view>
#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

class SkinnedMeshRenderer : public Renderer {
    SPARK_OBJECT(SkinnedMeshRenderer, Renderer)
public:
    static void Reflect(TypeBuilder<SkinnedMeshRenderer>& t) {
        t.Field("blendShapeWeights", &SkinnedMeshRenderer::_weights);
    }

    // std::out_of_range ("index") when the mesh has no such blend shape. Weights are clamped to
    // 0..100.
    void SetBlendShapeWeight(int index, float weight);
    float GetBlendShapeWeight(int index) const;
    // std::out_of_range ("name") when the mesh has no blend shape of that name.
    void SetBlendShapeWeight(std::string_view name, float weight);
    float GetBlendShapeWeight(std::string_view name) const;
    const std::vector<float>& blendShapeWeights() const { return _weights; }

    // The mesh's vertices with the current weights applied (local space).
    void BakeMesh(std::vector<glm::vec3>& positions, std::vector<glm::vec3>& normals) const;
    // Bumped whenever a weight changes.
    uint32_t weightsVersion() const { return _weightsVersion; }

private:
    int CheckIndex(int index) const;
    std::vector<float> _weights;
    uint32_t _weightsVersion = 1;
};

}  // namespace engine
