#pragma once
// A trail behind a moving node: a point is left wherever the node has moved at least
// `minVertexDistance`, and each point fades out `time` seconds after it was left. The window
// draws a ribbon `startWidth` wide at the head narrowing to `endWidth` at the tail.
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace engine {

class TrailRenderer : public Component {
    SPARK_OBJECT(TrailRenderer, Component)
public:
    struct Point {
        glm::vec3 position;
        float age;  // seconds since it was left
    };
    static void Reflect(TypeBuilder<TrailRenderer>& t);

    float time = 0.5f;
    float startWidth = 1;
    float endWidth = 0;
    float minVertexDistance = 0.1f;
    bool emitting = true;
    Color startColor = Color::White();
    Color endColor = Color::White().WithAlpha(0);
    Handle<Material> material;

    // Drops every point: the next one starts a new trail from where the node is.
    void Clear() { _points.clear(); }
    const std::vector<Point>& points() const { return _points; }  // oldest first
    int positionCount() const { return static_cast<int>(_points.size()); }
    // Width of the ribbon at a point of the given age.
    float WidthAt(float age) const;

    void Simulate(float dt);
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<Point> _points;
};

inline void TrailRenderer::Reflect(TypeBuilder<TrailRenderer>& t) {
    t.Field("time", &TrailRenderer::time);
    t.Field("startWidth", &TrailRenderer::startWidth);
    t.Field("endWidth", &TrailRenderer::endWidth);
    t.Field("minVertexDistance", &TrailRenderer::minVertexDistance);
    t.Field("emitting", &TrailRenderer::emitting);
    t.Field("startColor", &TrailRenderer::startColor);
    t.Field("endColor", &TrailRenderer::endColor);
    t.Field("material", &TrailRenderer::material);
}

}  // namespace engine
