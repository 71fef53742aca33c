/*
 * Reads a mesh's authored parts, slots and blend shapes from JSON, and turns a part into geometry.
 * Each reader rejects unknown keys, resets its target to defaults, then reads the keys present, so
 * a reused object keeps nothing old. Parts and poses also record where they were read. Names that
 * refer to slots or parts are only stored here; Mesh::Build resolves them and uses that record for
 * its errors.
 */
#include "engine/render/MeshDefinition.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/MeshPrimitives.h"

namespace engine {
namespace {

void ExpectObject(const Json& j, ReadContext& c) {
    if (!j.is_object()) c.Fail("expected an object");
}

// The key must be present, so callers test optional ones with contains first. The scope puts the
// key on the context's path while its value is read.
template <class V>
void ReadKey(const Json& j, const char* key, V& v, ReadContext& c) {
    ReadContext::Scope s(c, key);
    FieldTraits<V>::Read(j.at(key), v, c);
}

// A misspelt optional key would otherwise be skipped silently and leave its default. A new field
// must therefore be added to its reader's list as well as read.
void RejectUnknownKeys(const Json& j, std::initializer_list<const char*> known, ReadContext& c) {
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool ok = false;
        for (const char* k : known) ok = ok || it.key() == k;
        if (!ok) {
            ReadContext::Scope s(c, it.key());
            c.Fail("unknown field \"" + it.key() + "\"");
        }
    }
}

}  // namespace

// Applied right to left: scale, then rotate, then move. With scale 2, no rotation and position x
// 1, a point at x 1 goes to 2 and then 3.
glm::mat4 MeshPart::Pose() const {
    return glm::translate(glm::mat4(1), position) * glm::mat4_cast(rotation) *
           glm::scale(glm::mat4(1), scale);
}

// Gives the shape in its own space, without the pose. Each shape uses only some of the fields, and
// rings doubles as the plane's third argument.
MeshData MeshPart::Generate() const {
    switch (shape) {
        case Shape::Cube:
            return MeshPrimitives::Cube(size);
        case Shape::Sphere:
            return MeshPrimitives::Sphere(radius, segments, rings);
        case Shape::Cylinder:
            return MeshPrimitives::Cylinder(radius, height, segments);
        case Shape::Capsule:
            return MeshPrimitives::Capsule(radius, height, segments, rings);
        case Shape::Cone:
            return MeshPrimitives::Cone(radius, height, segments);
        case Shape::Plane:
            return MeshPrimitives::Plane(size.x, size.z, rings);
        case Shape::Quad:
            return MeshPrimitives::Quad(size.x, size.y);
        case Shape::Torus:
            return MeshPrimitives::Torus(radius, tube, segments, rings);
    }
    // Reached only when shape holds a value outside the enum.
    throw std::out_of_range("shape");
}

void FieldTraits<MeshSlotRef>::Read(const Json& j, MeshSlotRef& v, ReadContext& c) {
    if (j.is_string()) {
        v.name = j.get<std::string>();
        // The index of -1 marks a reference by name; Build looks at the name first and adds
        // nothing to its slot count for -1.
        v.index = -1;
        if (v.name.empty()) c.Fail("slot name is empty");
        return;
    }
    if (!j.is_number_integer() || j.get<long long>() < 0) {
        c.Fail("expected a slot index (0, 1, ...) or a slot name");
    }
    v.index = j.get<int>();
    v.name.clear();
}

void FieldTraits<MeshPart>::Read(const Json& j, MeshPart& v, ReadContext& c) {
    ExpectObject(j, c);
    RejectUnknownKeys(j,
                      {"name", "shape", "size", "radius", "height", "tube", "segments", "rings",
                       "position", "rotation", "scale", "slot"},
                      c);
    v = MeshPart{};
    v.source = {c.file(), c.Path()};
    if (!j.contains("shape")) c.Fail("a part needs a \"shape\"");
    ReadKey(j, "shape", v.shape, c);
    // Defaults that depend on the shape, which is why shape is read before everything else. They
    // are set ahead of the other keys so that authored rings or height still override them.
    if (v.shape == MeshPart::Shape::Plane) v.rings = 1;
    if (v.shape == MeshPart::Shape::Capsule) v.height = 2;
    if (j.contains("name")) ReadKey(j, "name", v.name, c);
    if (j.contains("size")) {
        // Planes and quads take two numbers: the plane's [x, z] or the quad's [x, y].
        ReadContext::Scope s(c, "size");
        const Json& sz = j.at("size");
        const bool flat = v.shape == MeshPart::Shape::Plane || v.shape == MeshPart::Shape::Quad;
        if (flat && sz.is_array() && sz.size() == 2) {
            glm::vec2 xy;
            FieldTraits<glm::vec2>::Read(sz, xy, c);
            // The unused axis is set to 0: a plane's [4, 6] becomes (4, 0, 6) and a quad's becomes
            // (4, 6, 0), matching the components Generate picks. Three numbers are accepted for
            // these shapes too.
            v.size = v.shape == MeshPart::Shape::Plane ? glm::vec3(xy.x, 0, xy.y)
                                                       : glm::vec3(xy.x, xy.y, 0);
        } else {
            FieldTraits<glm::vec3>::Read(sz, v.size, c);
        }
    }
    for (const char* key : {"radius", "height", "tube"}) {
        if (!j.contains(key)) continue;
        // Chosen by first letter, so another key in this list needs a different initial and its
        // own branch.
        float& f = key[0] == 'r' ? v.radius : key[0] == 'h' ? v.height : v.tube;
        ReadKey(j, key, f, c);
        if (f <= 0) {
            // ReadKey's scope has already closed, so the key is put back on the path for this
            // error.
            ReadContext::Scope s(c, key);
            c.Fail("must be greater than 0");
        }
    }
    if (j.contains("segments")) ReadKey(j, "segments", v.segments, c);
    if (j.contains("rings")) ReadKey(j, "rings", v.rings, c);
    if (j.contains("position")) ReadKey(j, "position", v.position, c);
    if (j.contains("rotation")) ReadKey(j, "rotation", v.rotation, c);
    if (j.contains("scale")) ReadKey(j, "scale", v.scale, c);
    if (j.contains("slot")) ReadKey(j, "slot", v.slot, c);
    // Catch impossible shapes here, where the file and path are known.
    try {
        (void)v.Generate();
    } catch (const std::out_of_range& e) {
        c.Fail(e.what());
    }
}

void FieldTraits<MeshMorphPose>::Read(const Json& j, MeshMorphPose& v, ReadContext& c) {
    ExpectObject(j, c);
    RejectUnknownKeys(j, {"part", "position", "rotation", "scale"}, c);
    v = MeshMorphPose{};
    v.source = {c.file(), c.Path()};
    if (!j.contains("part")) c.Fail("a blend-shape pose needs the \"part\" it moves");
    ReadKey(j, "part", v.part, c);
    // The flags tell an absent key from one that happens to equal the default, so Build can leave
    // the part's own value in place. A pose giving only a position keeps the part's rotation and
    // scale.
    if ((v.hasPosition = j.contains("position"))) ReadKey(j, "position", v.position, c);
    if ((v.hasRotation = j.contains("rotation"))) ReadKey(j, "rotation", v.rotation, c);
    if ((v.hasScale = j.contains("scale"))) ReadKey(j, "scale", v.scale, c);
}

void FieldTraits<MeshBlendShape>::Read(const Json& j, MeshBlendShape& v, ReadContext& c) {
    ExpectObject(j, c);
    RejectUnknownKeys(j, {"name", "parts"}, c);
    v = MeshBlendShape{};
    if (!j.contains("name")) c.Fail("a blend shape needs a \"name\"");
    ReadKey(j, "name", v.name, c);
    // Without parts the shape still exists under its name, with zero offsets throughout.
    if (j.contains("parts")) ReadKey(j, "parts", v.parts, c);
}

}  // namespace engine
