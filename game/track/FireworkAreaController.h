#pragma once
// A firework field divided into a grid of plates. While the squad is inside, the plate under it
// fires the first time the squad steps on it; each plate fires once per level.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "game/track/FireworkSingleArea.h"

namespace game {

class FireworkAreaController : public engine::Behaviour {
    SPARK_OBJECT(FireworkAreaController, engine::Behaviour)
    static void Reflect(engine::TypeBuilder<FireworkAreaController>& t) {
        t.Field("width", &FireworkAreaController::width);
        t.Field("height", &FireworkAreaController::height);
        t.Field("boxCollider", &FireworkAreaController::boxCollider);
        t.Field("fireworkSingleAreas", &FireworkAreaController::fireworkSingleAreas);
    }

public:
    int width = 4;   // cells across (world x)
    int height = 6;  // cells along (world z)
    engine::Handle<engine::BoxCollider> boxCollider;
    // Row by row: the plate of cell (x, z) is at x + z * width.
    std::vector<engine::Handle<FireworkSingleArea>> fireworkSingleAreas;

    void Awake() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    // The cell (x across, z along) a world position maps to; outside the field, the nearest
    // edge cell.
    glm::ivec2 CellAt(const glm::vec3& position) const;
    bool HasFired(int x, int z) const;

private:
    std::vector<std::vector<bool>> _areaFireState;  // [x][z]
    engine::Handle<engine::Transform> _playerTransform;
    glm::vec3 _colliderLeftDownPoint{0};
    float _colliderWidth = 0;
    float _colliderHeight = 0;
};

}  // namespace game
