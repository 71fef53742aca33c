#pragma once
// Meshes generated in code, centred on the origin, with normals and UVs. Round shapes stand on
// the y axis; seams are duplicated vertices so UVs run 0..1 without wrapping.
#include "engine/render/MeshData.h"

namespace engine {

class MeshPrimitives {
public:
    static MeshData Cube(const glm::vec3& size = glm::vec3(1));
    static MeshData Sphere(float radius = 0.5f, int segments = 24, int rings = 16);
    static MeshData Cylinder(float radius = 0.5f, float height = 2, int segments = 24);
    // `height` is the total height, caps included (at least 2 * radius).
    static MeshData Capsule(float radius = 0.5f, float height = 2, int segments = 24,
                            int rings = 8);
    // Base at -height/2, apex at +height/2.
    static MeshData Cone(float radius = 0.5f, float height = 1, int segments = 24);
    // In the xz plane, facing +y.
    static MeshData Plane(float width = 10, float depth = 10, int subdivisions = 1);
    // In the xy plane, facing -z (towards a camera that looks along +z).
    static MeshData Quad(float width = 1, float height = 1);
    // Around the y axis: `radius` to the tube's centre, `tube` the tube's radius.
    static MeshData Torus(float radius = 0.5f, float tube = 0.2f, int segments = 24,
                          int sides = 12);
};

}  // namespace engine
