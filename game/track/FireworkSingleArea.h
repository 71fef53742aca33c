#pragma once
// One plate of a firework field: fired once, it pays a little money, lights up and launches its
// rockets, which arc forward and burst into fireworks.
#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace game {

class FireworkSingleArea : public engine::Behaviour {
    SPARK_OBJECT(FireworkSingleArea, engine::Behaviour)
    static void Reflect(engine::TypeBuilder<FireworkSingleArea>& t) {
        t.Field("fireworkTransforms", &FireworkSingleArea::fireworkTransforms);
        t.Field("plateRenderer", &FireworkSingleArea::plateRenderer);
    }

public:
    static constexpr float PlateMoney = 5;
    static constexpr float GlowFactor = 18;
    static constexpr int GlowSlot = 2;

    std::vector<engine::Handle<engine::Transform>> fireworkTransforms;
    engine::Handle<engine::MeshRenderer> plateRenderer;

    void Awake() override;
    void Fire();

    const std::vector<engine::Handle<engine::Material>>& plateMaterialArray() const {
        return _plateMaterialArray;
    }

private:
    void OnRocketStep(size_t index);
    void OnRocketBurst(size_t index);

    std::vector<engine::Handle<engine::Material>> _plateMaterialArray;
    std::vector<glm::vec3> _lastPositions;  // per rocket, for its heading along the arc
};

}  // namespace game
