#pragma once
// An authored path: points in the node's local space joined by a Catmull-Rom curve that passes
// through every point. Open paths end at their first and last points; closed paths join the
// last point back to the first. Distances are measured along the curve in world units.
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class SplinePath : public Component {
    SPARK_OBJECT(SplinePath, Component)
public:
    static void Reflect(TypeBuilder<SplinePath>& t) {
        t.Field("points", &SplinePath::points);
        t.Field("closed", &SplinePath::closed);
    }

    std::vector<glm::vec3> points;
    bool closed = false;

    // The curve through the points at parameter u in [0, segments], local space.
    glm::vec3 EvaluateLocal(float u) const;
    int segmentCount() const;

    // World-space curve by distance from the start (clamped to [0, length]).
    float length() const;
    glm::vec3 PointAtDistance(float distance) const;
    glm::vec3 TangentAtDistance(float distance) const;  // unit, along the direction of travel

    static constexpr int kSamplesPerSegment = 32;

private:
    void EnsureTable() const;
    mutable std::vector<glm::vec3> _samples;  // world space
    mutable std::vector<float> _distances;    // running length at each sample
    mutable std::vector<glm::vec3> _cachedPoints;
    mutable bool _cachedClosed = false;
    mutable uint32_t _cachedVersion = 0;
};

}  // namespace engine
