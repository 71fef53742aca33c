#pragma once
// Space conventions: x right, y up, z forward (left-handed world). Euler angles are degrees
// applied roll (z), then pitch (x), then yaw (y): rotation = yaw(y) * pitch(x) * roll(z).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

constexpr glm::vec3 kRight{1, 0, 0};
constexpr glm::vec3 kUp{0, 1, 0};
constexpr glm::vec3 kForward{0, 0, 1};

glm::quat EulerToQuat(const glm::vec3& degrees);
// Euler angles in degrees, each in [0, 360), such that EulerToQuat gives q back.
glm::vec3 QuatToEuler(const glm::quat& q);
// Rotation that looks along `forward` with `up` as close to up as possible.
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = kUp);
float AngleBetween(const glm::quat& a, const glm::quat& b);  // degrees

float Clamp01(float v);
float Lerp(float a, float b, float t);  // t clamped to [0, 1]
float InverseLerp(float a, float b, float v);
float MoveTowards(float current, float target, float maxDelta);
glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDelta);
float Repeat(float t, float length);
float DeltaAngle(float current, float target);  // shortest signed difference in degrees
bool Approximately(float a, float b);

}  // namespace engine
