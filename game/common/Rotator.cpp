/*
 * Scales the speed by the frame time, so the rate does not depend on the frame rate: 90 with a
 * 0.02 s frame turns 1.8 degrees.
 */
#include "game/common/Rotator.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace game {

void Rotator::Update() {
    const float step = speed * engine::Time::deltaTime();
    engine::Transform* node = transform();
    const struct {
        bool on;
        glm::vec3 axis;
    } turns[] = {
        {ForwardX, {step, 0, 0}},  {ForwardY, {0, step, 0}},  {ForwardZ, {0, 0, step}},
        {ReverseX, {-step, 0, 0}}, {ReverseY, {0, -step, 0}}, {ReverseZ, {0, 0, -step}},
    };
    // Turns about different axes do not commute, so the table's order affects the result.
    for (const auto& turn : turns) {
        if (turn.on) node->Rotate(turn.axis, false);
    }
}

}  // namespace game
