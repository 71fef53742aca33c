/*
 * Builds, evaluates and reads keyframe curves. Everything rests on the keys being finite and in
 * strictly ascending time: the constructors check it through Validate, AddKey keeps it by
 * inserting in place, and Evaluate depends on it for its binary search and for dividing by the
 * length of a segment. The reader for data files checks the order itself while it still knows
 * which key it is at, then hands the finished list to the constructor.
 */
#include "engine/tween/AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>

namespace engine {

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys) : _keys(keys) {
    Validate();
}

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : _keys(std::move(keys)) {
    Validate();
}

// Tangents are not checked, because an infinite one is legal and marks a step.
void AnimationCurve::Validate() const {
    for (size_t i = 0; i < _keys.size(); ++i) {
        if (!std::isfinite(_keys[i].time) || !std::isfinite(_keys[i].value)) {
            throw std::invalid_argument("keys: key " + std::to_string(i) +
                                        " has a time or value that is not a finite number");
        }
        // Equal times are refused as well: they would give a segment of length 0, which Evaluate
        // divides by.
        if (i > 0 && !(_keys[i].time > _keys[i - 1].time)) {
            throw std::invalid_argument("keys: key " + std::to_string(i) +
                                        " is not later than the key before it");
        }
    }
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // From (0, 0) to (2, 1) the slope is 0.5 at both keys, which makes the cubic a straight line.
    // With equal times the 0 only avoids the division; the constructor then throws.
    const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.f;
    return AnimationCurve{{t0, v0, slope, slope}, {t1, v1, slope, slope}};
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve{{t0, v0, 0.f, 0.f}, {t1, v1, 0.f, 0.f}};
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
    return AnimationCurve{{t0, value, 0.f, 0.f}, {t1, value, 0.f, 0.f}};
}

float AnimationCurve::Evaluate(float time) const {
    if (_keys.empty()) return 0.f;
    // Negated so that a NaN time ends here with the first value instead of reaching the search.
    if (!(time > _keys.front().time)) return _keys.front().value;
    if (!(time < _keys.back().time)) return _keys.back().value;
    // First key strictly after `time`; the segment is [it - 1, it].
    const auto it = std::upper_bound(_keys.begin(), _keys.end(), time,
                                     [](float t, const Keyframe& k) { return t < k.time; });
    // Both neighbours exist, because the two checks above leave only times strictly between the
    // first and last key.
    const Keyframe& k0 = *(it - 1);
    const Keyframe& k1 = *it;
    // Must come before the blend, where an infinite tangent would give infinity or NaN.
    if (std::isinf(k0.outTangent) || std::isinf(k1.inTangent)) return k0.value;
    const float dt = k1.time - k0.time;
    const float s = (time - k0.time) / dt;
    const float s2 = s * s;
    const float s3 = s2 * s;
    // Hermite weights: h00 and h01 blend the values, h10 and h11 the tangents. Tangents are value
    // per unit of time, so they are scaled by dt to fit s, which runs from 0 to 1. Halfway the
    // weights are 0.5, 0.125, 0.5 and -0.125; for the line from (0, 0) to (2, 1) that gives 0.125
    // + 0.5 - 0.125 = 0.5.
    const float h00 = 2.f * s3 - 3.f * s2 + 1.f;
    const float h10 = s3 - 2.f * s2 + s;
    const float h01 = -2.f * s3 + 3.f * s2;
    const float h11 = s3 - s2;
    return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

int AnimationCurve::AddKey(const Keyframe& key) {
    if (!std::isfinite(key.time) || !std::isfinite(key.value)) {
        throw std::invalid_argument("key: time and value must be finite numbers");
    }
    // Finds the first key not earlier than the new one, so a key at the same time is the one
    // found. With keys at 0, 1 and 2, time 1 replaces index 1 and time 1.5 is inserted at index 2.
    const auto it = std::lower_bound(_keys.begin(), _keys.end(), key.time,
                                     [](const Keyframe& k, float t) { return k.time < t; });
    // Taken before the insert, which may invalidate the iterator.
    const int index = static_cast<int>(it - _keys.begin());
    if (it != _keys.end() && it->time == key.time) {
        *it = key;
    } else {
        _keys.insert(it, key);
    }
    return index;
}

namespace {

// A key's time, value or tangent: any number a float holds (tangents may be very large, a near
// step).
float ReadNumber(const Json& j, const char* what, ReadContext& c) {
    if (!j.is_number()) c.Fail(std::string("expected a number for the key's ") + what);
    return detail::ReadFloat(j, c);
}

// Accepts both authored forms of a key. Tangents that are not given keep the 0 of a fresh
// Keyframe.
Keyframe ReadKey(const Json& j, ReadContext& c) {
    Keyframe k;
    if (j.is_array()) {
        if (j.size() != 2 && j.size() != 4) {
            c.Fail("expected [time, value] or [time, value, inTangent, outTangent]");
        }
        k.time = ReadNumber(j[0], "time", c);
        k.value = ReadNumber(j[1], "value", c);
        if (j.size() == 4) {
            k.inTangent = ReadNumber(j[2], "inTangent", c);
            k.outTangent = ReadNumber(j[3], "outTangent", c);
        }
        return k;
    }
    if (!j.is_object()) c.Fail("expected a key: an object or an array of numbers");
    // Needed because a missing time or value would otherwise look the same as an authored 0.
    bool hasTime = false, hasValue = false;
    for (auto it = j.begin(); it != j.end(); ++it) {
        ReadContext::Scope s(c, it.key());
        if (it.key() == "time") {
            k.time = ReadNumber(it.value(), "time", c);
            hasTime = true;
        } else if (it.key() == "value") {
            k.value = ReadNumber(it.value(), "value", c);
            hasValue = true;
        } else if (it.key() == "inTangent") {
            k.inTangent = ReadNumber(it.value(), "inTangent", c);
        } else if (it.key() == "outTangent") {
            k.outTangent = ReadNumber(it.value(), "outTangent", c);
        } else {
            c.Fail("unknown field \"" + it.key() + "\" in a curve key");
        }
    }
    if (!hasTime) c.Fail("the key has no \"time\"");
    if (!hasValue) c.Fail("the key has no \"value\"");
    return k;
}

}  // namespace

void FieldTraits<AnimationCurve>::Read(const Json& j, AnimationCurve& v, ReadContext& c) {
    const Json* keys = &j;
    // Declared outside the block so that the "keys" scope lasts while the list is read; a bare
    // list opens none.
    std::optional<ReadContext::Scope> scope;
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (it.key() != "keys") {
                ReadContext::Scope s(c, it.key());
                c.Fail("unknown field \"" + it.key() + "\" in a curve");
            }
        }
        if (!j.contains("keys")) c.Fail("a curve needs \"keys\"");
        keys = &j["keys"];
        scope.emplace(c, "keys");
    }
    if (!keys->is_array()) c.Fail("expected a list of curve keys");
    std::vector<Keyframe> read;
    read.reserve(keys->size());
    for (size_t i = 0; i < keys->size(); ++i) {
        ReadContext::Scope s(c, i);
        read.push_back(ReadKey((*keys)[i], c));
        // Checked here so that the failure is raised through the context, inside this key's scope,
        // and not as the constructor's exception.
        if (i > 0 && !(read[i].time > read[i - 1].time)) {
            c.Fail("keys must come in ascending time (this key is not later than the one before)");
        }
    }
    v = AnimationCurve(std::move(read));
}

}  // namespace engine
