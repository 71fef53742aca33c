#pragma once
// Swings its node between a reference point and that point's mirror image through the start
// position, on the axes that are switched on. The phase follows the global clock, so movers with
// the same speed swing in step.
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace game {

class MovingObjects : public engine::Behaviour {
    SPARK_OBJECT(MovingObjects, engine::Behaviour)
    static void Reflect(engine::TypeBuilder<MovingObjects>& t) {
        t.Field("point", &MovingObjects::point);
        t.Field("speed", &MovingObjects::speed);
        t.Field("X", &MovingObjects::X);
        t.Field("Y", &MovingObjects::Y);
        t.Field("Z", &MovingObjects::Z);
    }

public:
    engine::Handle<engine::GameObject> point;
    float speed = 2;  // radians per second
    glm::vec3 startPos{0};
    bool X = false;
    bool Y = false;
    bool Z = false;

    void Start() override;
    void Update() override;

    // Where the swing puts a node that started at `start`, at phase `s` (the sine).
    static glm::vec3 SwingPosition(const glm::vec3& start, const glm::vec3& reference, float s,
                                   bool x, bool y, bool z);
};

}  // namespace game
