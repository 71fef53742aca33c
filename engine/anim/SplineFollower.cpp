/*
 * Advances a distance along the path in Update and hands it to Place, which turns it into a
 * position and rotation. OnEnable and Restart also go through Place, so they move the node at
 * once. Without a path or points, nothing moves.
 */
#include "engine/anim/SplineFollower.h"

#include <cmath>

#include "engine/core/MathUtil.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

void SplineFollower::Restart() {
    distance = 0;
    _reachedEnd = false;
    Place();
}

void SplineFollower::Place() {
    const SplinePath* p = path.get();
    if (!p || p->points.empty()) return;
    Transform* node = follower ? follower.get() : transform();
    node->SetPosition(p->PointAtDistance(distance));
    if (orientToPath) node->SetRotation(LookRotation(p->TangentAtDistance(distance)));
}

void SplineFollower::OnEnable() {
    Place();
}

void SplineFollower::Update() {
    const SplinePath* p = path.get();
    if (!p || p->points.empty()) return;
    const float len = p->length();
    distance += speed * Time::deltaTime();
    if (distance >= len) {
        // Looping keeps the overshoot: length 10 and distance 10.5 give 0.5. A zero-length path
        // takes the other branch, as fmod by 0 gives NaN.
        if (endMode == EndMode::Loop && len > 0) {
            distance = std::fmod(distance, len);
        } else {
            distance = len;
            _reachedEnd = true;
        }
    }
    Place();
}

}  // namespace engine
