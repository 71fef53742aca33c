/*
 * Answers distance queries on a Catmull-Rom curve from a table of world-space samples and the
 * running length at each. The distance queries call EnsureTable first, which rebuilds the table
 * only when the points, the closed flag or the node's world version differ from the cached ones.
 * Lengths are sums of straight chords between samples, so on a bend they fall slightly short of
 * the true curve.
 */
#include "engine/anim/SplinePath.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"

namespace engine {

int SplinePath::segmentCount() const {
    const int n = static_cast<int>(points.size());
    if (n < 2) return 0;
    return closed ? n : n - 1;
}

glm::vec3 SplinePath::EvaluateLocal(float u) const {
    const int n = static_cast<int>(points.size());
    if (n == 0) return glm::vec3(0);
    if (n == 1) return points[0];
    const int segs = segmentCount();
    u = std::clamp(u, 0.f, static_cast<float>(segs));
    // The end belongs to the last segment: with 3 segments, u = 3 gives i = 2 and t = 1, that
    // segment's far point.
    int i = std::min(static_cast<int>(u), segs - 1);
    const float t = u - static_cast<float>(i);
    auto at = [&](int k) -> glm::vec3 {
        // The added n keeps the index from going negative: of 4 points, k = -1 wraps to 3.
        if (closed) return points[((k % n) + n) % n];
        // Open ends continue straight, so the curve leaves the end points along their chords.
        if (k < 0) return 2.f * points[0] - points[1];
        if (k >= n) return 2.f * points[n - 1] - points[n - 2];
        return points[k];
    };
    const glm::vec3 p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
    const float t2 = t * t, t3 = t2 * t;
    return 0.5f * ((2.f * p1) + (-p0 + p2) * t + (2.f * p0 - 5.f * p1 + 4.f * p2 - p3) * t2 +
                   (-p0 + 3.f * p1 - 3.f * p2 + p3) * t3);
}

void SplinePath::EnsureTable() const {
    const uint32_t version = gameObject() ? transform()->worldVersion() : 0;
    if (!_samples.empty() && version == _cachedVersion && closed == _cachedClosed &&
        points == _cachedPoints) {
        return;
    }
    _cachedVersion = version;
    _cachedClosed = closed;
    _cachedPoints = points;
    _samples.clear();
    _distances.clear();
    const glm::mat4 toWorld = gameObject() ? transform()->localToWorldMatrix() : glm::mat4(1);
    const int segs = segmentCount();
    // At least two samples are stored even with no segment, so the lookups can read front and
    // back; the length is then 0.
    const int total = std::max(1, segs * kSamplesPerSegment);
    float run = 0;
    for (int s = 0; s <= total; ++s) {
        const float u = segs == 0 ? 0.f : static_cast<float>(s) / kSamplesPerSegment;
        const glm::vec3 p = glm::vec3(toWorld * glm::vec4(EvaluateLocal(u), 1));
        if (!_samples.empty()) run += glm::distance(_samples.back(), p);
        _samples.push_back(p);
        _distances.push_back(run);
    }
}

float SplinePath::length() const {
    EnsureTable();
    return _distances.back();
}

glm::vec3 SplinePath::PointAtDistance(float d) const {
    EnsureTable();
    if (d <= 0 || _samples.size() == 1) return _samples.front();
    if (d >= _distances.back()) return _samples.back();
    // Here 0 < d < length, so i is at least 1 and within the table. Distances 0, 1, 3 and d = 2
    // give i = 2 and f = 0.5.
    const auto it = std::upper_bound(_distances.begin(), _distances.end(), d);
    const size_t i = static_cast<size_t>(it - _distances.begin());
    const float span = _distances[i] - _distances[i - 1];
    const float f = span > 0 ? (d - _distances[i - 1]) / span : 0.f;
    return glm::mix(_samples[i - 1], _samples[i], f);
}

glm::vec3 SplinePath::TangentAtDistance(float d) const {
    EnsureTable();
    const float len = _distances.back();
    if (len <= 0) return {0, 0, 1};
    // The tangent is the chord over a short stretch around d. Clamping makes it one-sided at the
    // ends: for length 10 and d = 10 it runs from 9.99 to 10.
    const float h = std::min(0.01f, len * 0.5f);
    const float a = std::clamp(d - h, 0.f, len), b = std::clamp(d + h, 0.f, len);
    const glm::vec3 v = PointAtDistance(b) - PointAtDistance(a);
    const float l = glm::length(v);
    return l > 1e-9f ? v / l : glm::vec3(0, 0, 1);
}

}  // namespace engine
