/*
 * Converts between Euler angles, quaternions and look directions, and supplies stateless scalar
 * helpers for interpolation, wrapping and comparison. EulerToQuat and QuatToEuler must keep the
 * same yaw * pitch * roll order, or a round trip would change the rotation.
 */
#include "engine/core/MathUtil.h"

#include <algorithm>
#include <cmath>

namespace engine {

glm::quat EulerToQuat(const glm::vec3& d) {
    const glm::vec3 r = glm::radians(d);
    return glm::angleAxis(r.y, kUp) * glm::angleAxis(r.x, kRight) * glm::angleAxis(r.z, kForward);
}

static float Wrap360(float deg) {
    float w = std::fmod(deg, 360.f);
    if (w < 0) w += 360.f;
    // A tiny negative angle such as -1e-6 rounds to exactly 360 when 360 is added; this brings it
    // back to 0 and keeps the range half open.
    if (w >= 360.f) w -= 360.f;
    return w;
}

glm::vec3 QuatToEuler(const glm::quat& qin) {
    // Decompose R = Ry * Rx * Rz. With m = mat3(q) (column-major: m[col][row]):
    // m[2][1] = -sin(x); m[2][0] = cos(x) sin(y); m[2][2] = cos(x) cos(y);
    // m[0][1] = cos(x) sin(z); m[1][1] = cos(x) cos(z).
    const glm::mat3 m = glm::mat3_cast(glm::normalize(qin));
    const float sx = std::clamp(-m[2][1], -1.f, 1.f);
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: put all of the remaining turn into yaw.
        z = 0;
        // Here cos(x) is close to 0, so the terms used above carry almost no signal. With z = 0
        // the first column is (cos y, 0, -sin y), which still gives the yaw.
        y = std::atan2(-m[0][2], m[0][0]);
    }
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
    const float len = glm::length(forward);
    if (len < 1e-6f) return glm::quat(1, 0, 0, 0);
    glm::vec3 f = forward / len;
    glm::vec3 r = glm::cross(up, f);
    // The cross product vanishes when up is parallel to f, so z stands in for up; if f lies along
    // z as well, x serves as the right axis.
    if (glm::length(r) < 1e-6f) r = glm::cross(glm::vec3(0, 0, 1), f);
    if (glm::length(r) < 1e-6f) r = glm::vec3(1, 0, 0);
    r = glm::normalize(r);
    const glm::vec3 u = glm::cross(f, r);
    glm::mat3 m;
    m[0] = r;
    m[1] = u;
    m[2] = f;
    return glm::normalize(glm::quat_cast(m));
}

float AngleBetween(const glm::quat& a, const glm::quat& b) {
    // q and -q are the same rotation, hence the abs. The min stops rounding above 1 from making
    // acos return NaN.
    const float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.f);
    return glm::degrees(2.f * std::acos(d));
}

float Clamp01(float v) {
    return std::clamp(v, 0.f, 1.f);
}
float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
float InverseLerp(float a, float b, float v) {
    return a == b ? 0.f : Clamp01((v - a) / (b - a));
}
float MoveTowards(float c, float t, float maxDelta) {
    if (std::abs(t - c) <= maxDelta) return t;
    return c + (t > c ? maxDelta : -maxDelta);
}
glm::vec3 MoveTowards(const glm::vec3& c, const glm::vec3& t, float maxDelta) {
    const glm::vec3 d = t - c;
    const float dist = glm::length(d);
    if (dist <= maxDelta || dist == 0.f) return t;
    return c + d / dist * maxDelta;
}
float Repeat(float t, float length) {
    return std::clamp(t - std::floor(t / length) * length, 0.f, length);
}
float DeltaAngle(float current, float target) {
    // From 350 to 10 the difference -340 wraps to 20; from 10 to 350 it wraps to 340 and becomes
    // -20 below. Exactly 180 stays positive.
    float d = Repeat(target - current, 360.f);
    if (d > 180.f) d -= 360.f;
    return d;
}
bool Approximately(float a, float b) {
    // The tolerance is relative for large values (about 0.001 at 1000) and has a floor of 8e-6 for
    // magnitudes below 8.
    return std::abs(b - a) < std::max(1e-6f * std::max(std::abs(a), std::abs(b)), 1e-6f * 8);
}

}  // namespace engine
