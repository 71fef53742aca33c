#pragma once
// The value types a generic tween can drive (see Tween::To). Every one is carried as a vec4
// inside the engine, so one interpolation path serves them all.
#include <glm/glm.hpp>

#include "engine/core/Color.h"

namespace engine {

template <class T>
struct TweenValue;

template <>
struct TweenValue<float> {
    static glm::vec4 Pack(float v) { return {v, 0.f, 0.f, 0.f}; }
    static float Unpack(const glm::vec4& v) { return v.x; }
};
template <>
struct TweenValue<glm::vec2> {
    static glm::vec4 Pack(const glm::vec2& v) { return {v, 0.f, 0.f}; }
    static glm::vec2 Unpack(const glm::vec4& v) { return {v.x, v.y}; }
};
template <>
struct TweenValue<glm::vec3> {
    static glm::vec4 Pack(const glm::vec3& v) { return {v, 0.f}; }
    static glm::vec3 Unpack(const glm::vec4& v) { return {v.x, v.y, v.z}; }
};
template <>
struct TweenValue<glm::vec4> {
    static glm::vec4 Pack(const glm::vec4& v) { return v; }
    static glm::vec4 Unpack(const glm::vec4& v) { return v; }
};
template <>
struct TweenValue<Color> {
    static glm::vec4 Pack(const Color& c) { return c.ToVec4(); }
    static Color Unpack(const glm::vec4& v) { return Color::FromVec4(v); }
};

template <class T>
concept TweenableValue = requires(const T& v, const glm::vec4& p) {
    { TweenValue<T>::Pack(v) } -> std::same_as<glm::vec4>;
    { TweenValue<T>::Unpack(p) } -> std::convertible_to<T>;
};

}  // namespace engine
