/*
 * Start records the node's position, and each Update computes the new one from that record rather
 * than from the last frame, so no error builds up.
 */
#include "game/common/MovingObjects.h"

#include <cmath>

#include "engine/core/Time.h"

namespace game {

// At s = -1, 0 and 1, a start of 5 with a reference of 2 gives 2, 5 and 8.
glm::vec3 MovingObjects::SwingPosition(const glm::vec3& start, const glm::vec3& reference, float s,
                                       bool x, bool y, bool z) {
    glm::vec3 p = start;
    if (x) p.x = start.x + (start.x - reference.x) * s;
    if (y) p.y = start.y + (start.y - reference.y) * s;
    if (z) p.z = start.z + (start.z - reference.z) * s;
    return p;
}

void MovingObjects::Start() {
    startPos = transform()->position();
}

void MovingObjects::Update() {
    engine::GameObject* reference = point.get();
    if (!reference) return;
    const float s = std::sin(engine::Time::time() * speed);
    transform()->SetPosition(
        SwingPosition(startPos, reference->transform()->position(), s, X, Y, Z));
}

}  // namespace game
