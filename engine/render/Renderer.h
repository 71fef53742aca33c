#pragma once
// Renderer: draws its mesh's sub-mesh i with material slot i, at its node's world matrix.
//
// Materials are shared assets: sharedMaterials() reads and SetSharedMaterials() replaces the
// slot array without copying anything, so a change to a shared material shows on every object
// that uses it. materials() / material() give this renderer its own copies on first access
// (each slot not yet a copy of its own is replaced by a fresh copy named "<name> (Instance)"),
// so changing them changes no other object; from then on sharedMaterials() holds those copies,
// which are destroyed with the renderer.
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

class Renderer : public Component {
    SPARK_OBJECT(Renderer, Component)
public:
    static void Reflect(TypeBuilder<Renderer>& t) {
        t.Field("mesh", &Renderer::mesh);
        t.Field("sharedMaterials", &Renderer::_sharedMaterials);
        t.Field("sortingOrder", &Renderer::sortingOrder);
    }

    Handle<Mesh> mesh;
    int sortingOrder = 0;  // transparent renderers draw in ascending order, then far to near

    const std::vector<Handle<Material>>& sharedMaterials() const { return _sharedMaterials; }
    void SetSharedMaterials(std::vector<Handle<Material>> materials);
    Material* sharedMaterial() const;  // slot 0, or null
    void SetSharedMaterial(Material* m);

    // This renderer's own copies (made on first access, see above).
    const std::vector<Handle<Material>>& materials();
    Material* material();  // slot 0's own copy, or null when there is no slot
    // Assigns the slot array (typically an array of this renderer's copies, edited).
    void SetMaterials(std::vector<Handle<Material>> materials);
    bool OwnsMaterial(const Material* m) const;

    glm::mat4 localToWorldMatrix() const;
    // World-space box around the mesh's rest pose.
    void GetWorldBounds(glm::vec3& min, glm::vec3& max) const;

    void OnDestroy() override;
    // Also when it was never awakened (its object never active): its copies go with it.
    ~Renderer() override;

private:
    void DestroyOwnCopies();

    std::vector<Handle<Material>> _sharedMaterials;
    std::vector<Handle<Material>> _ownCopies;
};

}  // namespace engine
