/*
 * Turns a clip's keyframes into a value at a given time and checks that the keys allow it. Both
 * samplers share one key search, which relies on the time order that Validate() enforces.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/MathUtil.h"

namespace engine {
namespace {
// Index of the key at or before `time`, and the blend towards the next one.
std::pair<size_t, float> Locate(const AnimationClip::Curve& c, float time) {
    const auto& k = c.keys;
    // Needs at least one key; both samplers return early on an empty curve.
    if (time <= k.front().time || k.size() == 1) return {0, 0.f};
    if (time >= k.back().time) return {k.size() - 1, 0.f};
    auto it = std::upper_bound(k.begin(), k.end(), time,
                               [](float t, const AnimationClip::Key& key) { return t < key.time; });
    // With keys at 0, 0.5 and 2 and time 0.8, upper_bound stops at index 2, so i is 1 and the
    // blend is 0.3 / 1.5 = 0.2.
    const size_t i = static_cast<size_t>(it - k.begin()) - 1;
    const float span = k[i + 1].time - k[i].time;
    return {i, span > 0 ? (time - k[i].time) / span : 0.f};
}
}  // namespace

float AnimationClip::duration() const {
    if (length > 0) return length;
    float end = 0;
    for (const Curve& c : curves) {
        if (!c.keys.empty()) end = std::max(end, c.keys.back().time);
    }
    return end;
}

glm::vec3 AnimationClip::SampleVector(const Curve& c, float time) {
    if (c.keys.empty()) return glm::vec3(0);
    const auto [i, f] = Locate(c, time);
    // At the last key there is no i + 1 to read; Locate() gives a blend of 0 there.
    if (f == 0) return c.keys[i].value;
    return glm::mix(c.keys[i].value, c.keys[i + 1].value, f);
}

glm::quat AnimationClip::SampleRotation(const Curve& c, float time) {
    if (c.keys.empty()) return glm::quat(1, 0, 0, 0);
    const auto [i, f] = Locate(c, time);
    const glm::quat a = EulerToQuat(c.keys[i].value);
    if (f == 0) return a;
    return glm::slerp(a, EulerToQuat(c.keys[i + 1].value), f);
}

void AnimationClip::Validate() const {
    for (size_t ci = 0; ci < curves.size(); ++ci) {
        const Curve& c = curves[ci];
        const std::string where = name() + " curves/" + std::to_string(ci);
        if (c.keys.empty()) throw std::out_of_range(where + ": a curve needs keys");
        for (size_t k = 1; k < c.keys.size(); ++k) {
            // Equal times pass: just after that time the later key applies, which makes a jump.
            if (c.keys[k].time < c.keys[k - 1].time) {
                throw std::out_of_range(where + "/keys/" + std::to_string(k) +
                                        ": keys must be in time order");
            }
        }
    }
}

}  // namespace engine
