/*
 * Holds a renderer's material slots and a second list of the copies made for this renderer alone.
 * Asking for materials() swaps each shared slot for a clone and records it in both lists; the
 * second list decides what is destroyed later. Replacing the slots leaves that list untouched, so
 * a copy no longer in any slot still goes with the renderer.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

void Renderer::SetSharedMaterials(std::vector<Handle<Material>> materials) {
    _sharedMaterials = std::move(materials);
}

Material* Renderer::sharedMaterial() const {
    return _sharedMaterials.empty() ? nullptr : _sharedMaterials[0].get();
}

void Renderer::SetSharedMaterial(Material* m) {
    if (_sharedMaterials.empty()) {
        _sharedMaterials.emplace_back(m);
    } else {
        _sharedMaterials[0] = Handle<Material>(m);
    }
}

bool Renderer::OwnsMaterial(const Material* m) const {
    // Without this test, null would match a recorded copy whose handle has gone null.
    if (!m) return false;
    return std::any_of(_ownCopies.begin(), _ownCopies.end(),
                       [m](const Handle<Material>& h) { return h.get() == m; });
}

const std::vector<Handle<Material>>& Renderer::materials() {
    // Null slots stay null and slots already holding an own copy are kept, so a repeated call
    // clones nothing. Two slots sharing one material get a clone each.
    for (auto& slot : _sharedMaterials) {
        Material* m = slot.get();
        if (!m || OwnsMaterial(m)) continue;
        auto* copy = static_cast<Material*>(World::Current().CloneAsset(m));
        copy->SetName(m->name() + " (Instance)");
        slot = Handle<Material>(copy);
        _ownCopies.push_back(slot);
    }
    return _sharedMaterials;
}

Material* Renderer::material() {
    const auto& m = materials();
    return m.empty() ? nullptr : m[0].get();
}

void Renderer::SetMaterials(std::vector<Handle<Material>> materials) {
    _sharedMaterials = std::move(materials);
}

glm::mat4 Renderer::localToWorldMatrix() const {
    return transform()->localToWorldMatrix();
}

void Renderer::GetWorldBounds(glm::vec3& min, glm::vec3& max) const {
    const glm::mat4 w = localToWorldMatrix();
    // Without a mesh the box shrinks to a single point, the node's world position.
    glm::vec3 lo(0), hi(0);
    if (Mesh* m = mesh.get()) {
        lo = m->boundsMin();
        hi = m->boundsMax();
    }
    // Starts inverted, with min at the largest float and max at its negative, so the first corner
    // sets both.
    min = glm::vec3(std::numeric_limits<float>::max());
    max = -min;
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of i pick the high or low x, y and z: i = 5 gives hi.x, lo.y, hi.z. All
        // eight corners are needed because rotation can make any of them the extreme.
        const glm::vec3 corner(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z);
        const glm::vec3 p = glm::vec3(w * glm::vec4(corner, 1));
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
}

void Renderer::OnDestroy() {
    DestroyOwnCopies();
}

Renderer::~Renderer() {
    // A renderer under an inactive parent gets no OnDestroy, though code may have asked it for
    // its materials (a level's hidden parts): its copies would outlive it, one set per level.
    DestroyOwnCopies();
}

void Renderer::DestroyOwnCopies() {
    // With no current world the handles are simply dropped. Clearing the list makes the second
    // call, from the destructor after OnDestroy, do nothing.
    if (World* w = World::FindCurrent()) {
        for (auto& h : _ownCopies) {
            if (h) w->Destroy(h.get());
        }
    }
    _ownCopies.clear();
}

}  // namespace engine
