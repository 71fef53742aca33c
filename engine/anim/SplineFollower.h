#pragma once
// Moves a follower node along a SplinePath at `speed` world units per second while enabled
// (scaled time, in Update). At the end it stops there (Clamp) or starts over (Loop; a closed
// path simply goes round). Enabling it places the follower at its current distance at once.
#include "engine/anim/SplinePath.h"
#include "engine/core/Component.h"

namespace engine {

class SplineFollower : public Behaviour {
    SPARK_OBJECT(SplineFollower, Behaviour)
public:
    enum class EndMode { Clamp, Loop };
    static void Reflect(TypeBuilder<SplineFollower>& t);

    Handle<SplinePath> path;
    Handle<Transform> follower;  // none: this object's own node
    float speed = 5;
    EndMode endMode = EndMode::Clamp;
    bool orientToPath = true;  // turn the follower's +z along the path
    float distance = 0;        // travelled so far; authored as the starting point

    bool reachedEnd() const { return _reachedEnd; }
    void Restart();
    // Puts the follower where `distance` says.
    void Place();

    void OnEnable() override;
    void Update() override;

private:
    bool _reachedEnd = false;
};

template <>
struct EnumNames<SplineFollower::EndMode> {
    static constexpr std::pair<const char*, SplineFollower::EndMode> entries[] = {
        {"Clamp", SplineFollower::EndMode::Clamp}, {"Loop", SplineFollower::EndMode::Loop}};
};

inline void SplineFollower::Reflect(TypeBuilder<SplineFollower>& t) {
    t.Field("path", &SplineFollower::path);
    t.Field("follower", &SplineFollower::follower);
    t.Field("speed", &SplineFollower::speed);
    t.Field("endMode", &SplineFollower::endMode);
    t.Field("orientToPath", &SplineFollower::orientToPath);
    t.Field("distance", &SplineFollower::distance);
}

}  // namespace engine
