#pragma once
// The authored form of a mesh: primitives composed into parts, each part drawn with one
// material slot, and blend shapes that move whole parts. A mesh data asset reads like
//
//   {"type": "Mesh", "fields": {
//       "slots": ["frame", "sign"],
//       "parts": [
//           {"name": "post", "shape": "cube", "size": [0.2, 3, 0.2], "position": [-1.5, 1.5, 0]},
//           {"name": "sign", "shape": "quad", "size": [2, 0.6], "position": [0, 2.6, -0.11],
//            "slot": "sign"}],
//       "blendShapes": [
//           {"name": "Open", "parts": [{"part": "sign", "position": [0, 3.2, -0.11]}]}]}}
//
// A blend shape gives, per listed part, that part's pose at weight 100 (omitted keys keep the
// part's own pose); each vertex moves linearly from its rest place to its place in that pose.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "engine/core/Serialization.h"
#include "engine/render/MeshData.h"

namespace engine {

// Where an authored value came from, for errors found when the mesh is built.
struct SourceLocation {
    std::string file;
    std::string path;
};

// A material slot named by index (0, 1, ...) or by a name listed in the mesh's "slots".
struct MeshSlotRef {
    int index = 0;
    std::string name;  // when set, looked up in the mesh's slot names
};

struct MeshPart {
    enum class Shape { Cube, Sphere, Cylinder, Capsule, Cone, Plane, Quad, Torus };

    std::string name;
    Shape shape = Shape::Cube;
    glm::vec3 size{1};    // cube: x, y, z; plane: x, z; quad: x, y
    float radius = 0.5f;  // sphere, cylinder, capsule, cone, torus (to the tube's centre)
    float height = 1;     // cylinder, capsule, cone
    float tube = 0.2f;    // torus
    int segments = 24;    // around the axis
    int rings = 12;       // sphere rings, capsule rings per cap, torus sides, plane cells
    glm::vec3 position{0};
    glm::quat rotation{1, 0, 0, 0};
    glm::vec3 scale{1};
    MeshSlotRef slot;
    SourceLocation source;

    glm::mat4 Pose() const;
    MeshData Generate() const;  // the primitive in the part's own space
};

struct MeshMorphPose {
    std::string part;
    bool hasPosition = false, hasRotation = false, hasScale = false;
    glm::vec3 position{0};
    glm::quat rotation{1, 0, 0, 0};
    glm::vec3 scale{1};
    SourceLocation source;
};

struct MeshBlendShape {
    std::string name;
    std::vector<MeshMorphPose> parts;
};

template <>
struct EnumNames<MeshPart::Shape> {
    static constexpr std::pair<const char*, MeshPart::Shape> entries[] = {
        {"cube", MeshPart::Shape::Cube},         {"sphere", MeshPart::Shape::Sphere},
        {"cylinder", MeshPart::Shape::Cylinder}, {"capsule", MeshPart::Shape::Capsule},
        {"cone", MeshPart::Shape::Cone},         {"plane", MeshPart::Shape::Plane},
        {"quad", MeshPart::Shape::Quad},         {"torus", MeshPart::Shape::Torus}};
};

template <>
struct FieldTraits<MeshSlotRef> {
    static void Read(const Json& j, MeshSlotRef& v, ReadContext& c);
    static void Copy(MeshSlotRef& d, const MeshSlotRef& s) { d = s; }
};
template <>
struct FieldTraits<MeshPart> {
    static void Read(const Json& j, MeshPart& v, ReadContext& c);
    static void Copy(MeshPart& d, const MeshPart& s) { d = s; }
};
template <>
struct FieldTraits<MeshMorphPose> {
    static void Read(const Json& j, MeshMorphPose& v, ReadContext& c);
    static void Copy(MeshMorphPose& d, const MeshMorphPose& s) { d = s; }
};
template <>
struct FieldTraits<MeshBlendShape> {
    static void Read(const Json& j, MeshBlendShape& v, ReadContext& c);
    static void Copy(MeshBlendShape& d, const MeshBlendShape& s) { d = s; }
};

}  // namespace engine
