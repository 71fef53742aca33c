/*
 * Stores blend-shape weights in a list that grows only as far as the highest index set, so it may
 * be shorter than the mesh's shape count and missing entries count as 0. The name overloads look
 * up an index and pass it to the index overloads, where the range check, clamping and version bump
 * happen.
 */
#include "engine/render/SkinnedMeshRenderer.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace engine {

int SkinnedMeshRenderer::CheckIndex(int index) const {
    const Mesh* m = mesh.get();
    // No mesh counts as zero shapes, so every index throws.
    const int count = m ? m->blendShapeCount() : 0;
    if (index < 0 || index >= count) {
        throw std::out_of_range("index: blend shape " + std::to_string(index) + " of " +
                                std::to_string(count) + " on " + name());
    }
    return index;
}

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight) {
    CheckIndex(index);
    // Setting index 3 on an empty list makes four entries, the first three 0. A weight of 130 is
    // then stored as 100.
    if (_weights.size() <= static_cast<size_t>(index)) _weights.resize(index + 1, 0.f);
    _weights[index] = std::clamp(weight, 0.f, 100.f);
    ++_weightsVersion;
}

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const {
    CheckIndex(index);
    return static_cast<size_t>(index) < _weights.size() ? _weights[index] : 0.f;
}

void SkinnedMeshRenderer::SetBlendShapeWeight(std::string_view shape, float weight) {
    // A missing mesh and an unknown name both end as a negative index and the same exception.
    const int i = mesh ? mesh->GetBlendShapeIndex(shape) : -1;
    if (i < 0) throw std::out_of_range("name: no blend shape \"" + std::string(shape) + "\"");
    SetBlendShapeWeight(i, weight);
}

float SkinnedMeshRenderer::GetBlendShapeWeight(std::string_view shape) const {
    const int i = mesh ? mesh->GetBlendShapeIndex(shape) : -1;
    if (i < 0) throw std::out_of_range("name: no blend shape \"" + std::string(shape) + "\"");
    return GetBlendShapeWeight(i);
}

void SkinnedMeshRenderer::BakeMesh(std::vector<glm::vec3>& positions,
                                   std::vector<glm::vec3>& normals) const {
    // Cleared first, so without a mesh both outputs come back empty rather than holding an earlier
    // result.
    positions.clear();
    normals.clear();
    if (const Mesh* m = mesh.get()) m->Deform(_weights, positions, normals);
}

}  // namespace engine
