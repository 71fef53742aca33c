/*
 * Registers with the effects system while enabled, and keeps a list of aging points that each
 * Simulate call prunes and extends.
 */
#include "engine/render/TrailRenderer.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/render/RenderEffectsSystem.h"

namespace engine {

void TrailRenderer::OnEnable() {
    RenderEffectsSystem::Get().Add(this);
}
void TrailRenderer::OnDisable() {
    RenderEffectsSystem::Get().Remove(this);
}

float TrailRenderer::WidthAt(float age) const {
    // With time 0.5, an age of 0.25 gives the halfway width; a time of 0 or less gives endWidth.
    const float t = time > 0 ? std::clamp(age / time, 0.f, 1.f) : 1.f;
    return startWidth + (endWidth - startWidth) * t;
}

void TrailRenderer::Simulate(float dt) {
    // Aging and pruning come before the emitting test, so an existing trail still fades out after
    // emission stops.
    for (Point& p : _points) p.age += dt;
    std::erase_if(_points, [this](const Point& p) { return p.age > time; });
    if (!emitting) return;
    const glm::vec3 head = transform()->position();
    if (_points.empty() || glm::distance(_points.back().position, head) >= minVertexDistance) {
        _points.push_back({head, 0});
    }
}

}  // namespace engine
