#pragma once
// AnimationClip: keyframed local position, rotation (Euler degrees) and scale of named nodes
// below the animator's node, sampled linearly between keys (rotations by the shortest arc).
//
//   {"type": "AnimationClip", "name": "Jump", "fields": {"loop": false, "curves": [
//       {"path": "Body", "property": "position", "keys": [{"time": 0, "value": [0, 0, 0]},
//                                                          {"time": 0.5, "value": [0, 1, 0]}]},
//       {"path": "Body/Arm", "property": "rotation", "keys": [...]}]}}
//
// "path" is a "/"-separated path of child names from the animator's node ("" is the node
// itself). The clip lasts `length` seconds, or until its last key when length is 0.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "engine/assets/DataAsset.h"

namespace engine {

class AnimationClip : public DataAsset {
    SPARK_OBJECT(AnimationClip, DataAsset)
public:
    enum class Property { Position, Rotation, Scale };
    struct Key {
        float time = 0;
        glm::vec3 value{0};
        static void Reflect(TypeBuilder<Key>& t) {
            t.Field("time", &Key::time);
            t.Field("value", &Key::value);
        }
    };
    struct Curve {
        std::string path;
        Property property = Property::Position;
        std::vector<Key> keys;  // in time order
        static void Reflect(TypeBuilder<Curve>& t);
    };
    static void Reflect(TypeBuilder<AnimationClip>& t);

    float length = 0;
    bool loop = true;
    std::vector<Curve> curves;

    float duration() const;  // `length`, or the last key's time
    // The curve's value at `time` (clamped to its first and last keys).
    static glm::vec3 SampleVector(const Curve& c, float time);
    static glm::quat SampleRotation(const Curve& c, float time);
    // Keys out of time order or a curve without keys: std::out_of_range naming the curve.
    void Validate() const;
};

template <>
struct EnumNames<AnimationClip::Property> {
    static constexpr std::pair<const char*, AnimationClip::Property> entries[] = {
        {"position", AnimationClip::Property::Position},
        {"rotation", AnimationClip::Property::Rotation},
        {"scale", AnimationClip::Property::Scale}};
};

inline void AnimationClip::Curve::Reflect(TypeBuilder<Curve>& t) {
    t.Field("path", &Curve::path);
    t.Field("property", &Curve::property);
    t.Field("keys", &Curve::keys);
}

inline void AnimationClip::Reflect(TypeBuilder<AnimationClip>& t) {
    t.Field("length", &AnimationClip::length);
    t.Field("loop", &AnimationClip::loop);
    t.Field("curves", &AnimationClip::curves);
}

}  // namespace engine
