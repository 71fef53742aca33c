#pragma once
// An authored curve: keyframes (time, value, in and out tangents) joined by cubic Hermite
// segments, clamped to the first and last values outside the keys. Tweens use it as an ease
// (x = elapsed fraction scaled to the curve's last key time, y = progress); behaviours may
// evaluate it directly. An infinite tangent on either side of a segment makes it a step that
// holds the left key's value.
//
// In data files a curve is a list of keys, each {"time", "value", "inTangent", "outTangent"}
// (tangents default to 0) or [time, value] / [time, value, inTangent, outTangent]; the list may
// also be wrapped as {"keys": [...]}. Keys must come in ascending time.
#include <cstddef>
#include <initializer_list>
#include <vector>

#include "engine/core/Serialization.h"

namespace engine {

struct Keyframe {
    float time = 0.f;
    float value = 0.f;
    float inTangent = 0.f;
    float outTangent = 0.f;

    friend bool operator==(const Keyframe&, const Keyframe&) = default;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    // Keys must be in strictly ascending time; throws std::invalid_argument otherwise.
    AnimationCurve(std::initializer_list<Keyframe> keys);
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // A straight line from (t0, v0) to (t1, v1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    // Flat tangents at both ends: a smooth S from (t0, v0) to (t1, v1).
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    static AnimationCurve Constant(float t0, float t1, float value);

    float Evaluate(float time) const;

    // Inserts in time order and returns the key's index; a key at an existing time replaces it.
    int AddKey(const Keyframe& key);
    void Clear() { _keys.clear(); }

    const std::vector<Keyframe>& keys() const { return _keys; }
    int length() const { return static_cast<int>(_keys.size()); }
    bool empty() const { return _keys.empty(); }
    float StartTime() const { return _keys.empty() ? 0.f : _keys.front().time; }
    float EndTime() const { return _keys.empty() ? 0.f : _keys.back().time; }

    // Keeps storage for `n` keys so that later assignments of small curves do not allocate.
    void Reserve(std::size_t n) { _keys.reserve(n); }

    friend bool operator==(const AnimationCurve&, const AnimationCurve&) = default;

private:
    void Validate() const;
    std::vector<Keyframe> _keys;
};

template <>
struct FieldTraits<AnimationCurve> {
    static void Read(const Json& j, AnimationCurve& v, ReadContext& c);
    static void Copy(AnimationCurve& d, const AnimationCurve& s) { d = s; }
};

}  // namespace engine
