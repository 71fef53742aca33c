/*
 * Turns a few dimensions into vertex and index lists for simple solids. Round shapes describe
 * their outline as a list of ProfilePoint and let Revolve sweep it around the y axis, with Disc
 * closing flat ends, while the cube, plane and quad place their corners directly. Each generator
 * checks its arguments first, fills a local MeshData and returns it, so calls share no state. The
 * helpers append to the mesh they are given, which is how a cylinder joins its wall and two caps.
 */
#include "engine/render/MeshPrimitives.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <stdexcept>
#include <string>

namespace engine {
namespace {

constexpr float kTau = glm::two_pi<float>();

// Callers phrase the condition as what must hold, so a NaN dimension fails the comparison and
// throws as well.
void Require(bool ok, const char* what) {
    if (!ok) throw std::out_of_range(std::string("mesh primitive: ") + what);
}

// One point of a profile turned about the y axis: distance from the axis, height, the normal's
// radial and vertical parts, and the v texture coordinate.
struct ProfilePoint {
    float rho, y, nRho, nY, v;
};

// Lays down one row of segments + 1 vertices per profile point, then joins neighbouring rows. The
// last column repeats the first one's position with u = 1 instead of 0. Rows do not wrap either,
// so a closed profile must repeat its first point at the end.
void Revolve(MeshData& m, const std::vector<ProfilePoint>& profile, int segments) {
    // Must be read before any vertex is added: it shifts the indices past what the mesh already
    // holds.
    const uint32_t base = static_cast<uint32_t>(m.vertexCount());
    const int cols = segments + 1;
    for (const ProfilePoint& p : profile) {
        for (int s = 0; s <= segments; ++s) {
            const float u = static_cast<float>(s) / segments;
            const float phi = u * kTau;
            const float sx = std::sin(phi), cz = std::cos(phi);
            glm::vec3 n(p.nRho * sx, p.nY, p.nRho * cz);
            const float len = glm::length(n);
            // Profiles may pass normals of any length; a zero normal stays zero instead of turning
            // into NaN.
            if (len > 0) n /= len;
            m.AddVertex({p.rho * sx, p.y, p.rho * cz}, n, {u, p.v});
        }
    }
    // Written as r + 1 < size() because size() - 1 would wrap around for an empty profile.
    for (size_t r = 0; r + 1 < profile.size(); ++r) {
        for (int s = 0; s < segments; ++s) {
            // With 24 segments a row holds 25 vertices, so the cell at r = 1, s = 2 uses base +
            // 27, + 28, + 52 and + 53.
            const uint32_t a = base + static_cast<uint32_t>(r * cols + s);
            const uint32_t b = a + 1, c = a + cols, d = c + 1;
            m.AddTriangle(a, c, b);
            m.AddTriangle(b, c, d);
        }
    }
}

// A fan around a centre vertex. The rim gets its own vertices because those of the wall carry
// sideways normals, and sharing them would smooth away the hard edge.
void Disc(MeshData& m, float radius, float y, float ny, int segments) {
    const uint32_t centre = m.AddVertex({0, y, 0}, {0, ny, 0}, {0.5f, 0.5f});
    const uint32_t first = static_cast<uint32_t>(m.vertexCount());
    for (int s = 0; s <= segments; ++s) {
        const float phi = kTau * s / segments;
        const float sx = std::sin(phi), cz = std::cos(phi);
        m.AddVertex({radius * sx, y, radius * cz}, {0, ny, 0},
                    {0.5f + 0.5f * sx, 0.5f + 0.5f * cz});
    }
    for (int s = 0; s < segments; ++s) m.AddTriangle(centre, first + s, first + s + 1);
}

}  // namespace

MeshData MeshPrimitives::Cube(const glm::vec3& size) {
    Require(size.x > 0 && size.y > 0 && size.z > 0, "cube size must be positive");
    MeshData m;
    const glm::vec3 h = size * 0.5f;
    // Each face: its normal and two in-plane axes (u to the right, v up as seen from outside).
    const glm::vec3 faces[6][3] = {
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
        {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
    };
    // Every face has four vertices of its own, 24 in all, since a corner needs a different normal
    // on each of its three faces. For size (2, 4, 6) the +x face has centre (1, 0, 0), du (0, 0,
    // 3) and dv (0, 2, 0), so its first corner is (1, -2, -3).
    for (const auto& f : faces) {
        const glm::vec3 n = f[0], u = f[1], v = f[2];
        const glm::vec3 c = n * h;
        const glm::vec3 du = u * h, dv = v * h;
        const uint32_t a = m.AddVertex(c - du - dv, n, {0, 0});
        const uint32_t b = m.AddVertex(c + du - dv, n, {1, 0});
        const uint32_t cc = m.AddVertex(c + du + dv, n, {1, 1});
        const uint32_t d = m.AddVertex(c - du + dv, n, {0, 1});
        m.AddTriangle(a, b, cc);
        m.AddTriangle(a, cc, d);
    }
    return m;
}

MeshData MeshPrimitives::Sphere(float radius, int segments, int rings) {
    Require(radius > 0, "sphere radius must be positive");
    Require(segments >= 3 && rings >= 2, "sphere needs 3 segments and 2 rings");
    std::vector<ProfilePoint> profile;
    // Runs from the top pole (v = 1) to the bottom pole (v = 0). At a pole the whole row falls on
    // one point but keeps a separate u per column.
    for (int r = 0; r <= rings; ++r) {
        const float t = glm::pi<float>() * r / rings;
        const float s = std::sin(t), c = std::cos(t);
        profile.push_back({radius * s, radius * c, s, c, 1.f - static_cast<float>(r) / rings});
    }
    MeshData m;
    Revolve(m, profile, segments);
    return m;
}

MeshData MeshPrimitives::Cylinder(float radius, float height, int segments) {
    Require(radius > 0 && height > 0, "cylinder radius and height must be positive");
    Require(segments >= 3, "cylinder needs 3 segments");
    MeshData m;
    const float h = height * 0.5f;
    Revolve(m, {{radius, h, 1, 0, 1}, {radius, -h, 1, 0, 0}}, segments);
    Disc(m, radius, h, 1, segments);
    Disc(m, radius, -h, -1, segments);
    return m;
}

MeshData MeshPrimitives::Capsule(float radius, float height, int segments, int rings) {
    Require(radius > 0, "capsule radius must be positive");
    Require(height >= 2 * radius, "capsule height must be at least twice its radius");
    Require(segments >= 3 && rings >= 1, "capsule needs 3 segments and 1 ring");
    // Distance from the origin to each cap's centre. It is 0 when height is exactly twice the
    // radius, which leaves a sphere.
    const float body = height * 0.5f - radius;
    std::vector<ProfilePoint> profile;
    auto add = [&](float t, float centreY) {
        const float s = std::sin(t), c = std::cos(t);
        const float y = centreY + radius * c;
        profile.push_back({radius * s, y, s, c, (y + height * 0.5f) / height});
    };
    for (int r = 0; r <= rings; ++r) add(glm::half_pi<float>() * r / rings, body);
    // The equator is listed twice, once per cap, and the band between the two rows is the straight
    // wall. With radius 0.5 and height 2 those rows lie at y = 0.5 and -0.5, giving v = 0.75 and
    // 0.25.
    for (int r = 0; r <= rings; ++r) {
        add(glm::half_pi<float>() + glm::half_pi<float>() * r / rings, -body);
    }
    MeshData m;
    Revolve(m, profile, segments);
    return m;
}

// The apex is a full row of vertices at one point, so each column keeps its own slanted normal.
// Radius 3 and height 4 give the normal (4, 3), which Revolve scales to (0.8, 0.6).
MeshData MeshPrimitives::Cone(float radius, float height, int segments) {
    Require(radius > 0 && height > 0, "cone radius and height must be positive");
    Require(segments >= 3, "cone needs 3 segments");
    MeshData m;
    const float h = height * 0.5f;
    // The side's normal leans up by the slope: (height, radius) normalised.
    Revolve(m, {{0, h, height, radius, 1}, {radius, -h, height, radius, 0}}, segments);
    Disc(m, radius, -h, -1, segments);
    return m;
}

MeshData MeshPrimitives::Plane(float width, float depth, int subdivisions) {
    Require(width > 0 && depth > 0, "plane width and depth must be positive");
    Require(subdivisions >= 1, "plane needs at least one subdivision");
    MeshData m;
    const int n = subdivisions;
    for (int j = 0; j <= n; ++j) {
        for (int i = 0; i <= n; ++i) {
            const float u = static_cast<float>(i) / n, v = static_cast<float>(j) / n;
            m.AddVertex({(u - 0.5f) * width, 0, (v - 0.5f) * depth}, {0, 1, 0}, {u, v});
        }
    }
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
            // Rows are n + 1 vertices long. For n = 2 the cell i = 1, j = 1 has a = 4, b = 5, c =
            // 7 and d = 8.
            const uint32_t a = j * (n + 1) + i, b = a + 1, c = a + n + 1, d = c + 1;
            m.AddTriangle(a, c, d);
            m.AddTriangle(a, d, b);
        }
    }
    return m;
}

MeshData MeshPrimitives::Quad(float width, float height) {
    Require(width > 0 && height > 0, "quad width and height must be positive");
    MeshData m;
    const float w = width * 0.5f, h = height * 0.5f;
    const glm::vec3 n(0, 0, -1);
    const uint32_t a = m.AddVertex({-w, -h, 0}, n, {0, 0});
    const uint32_t b = m.AddVertex({w, -h, 0}, n, {1, 0});
    const uint32_t c = m.AddVertex({w, h, 0}, n, {1, 1});
    const uint32_t d = m.AddVertex({-w, h, 0}, n, {0, 1});
    m.AddTriangle(a, b, c);
    m.AddTriangle(a, c, d);
    return m;
}

MeshData MeshPrimitives::Torus(float radius, float tube, int segments, int sides) {
    Require(radius > 0 && tube > 0, "torus radii must be positive");
    // Keeps the inner side of the tube, at radius - tube, from reaching the axis.
    Require(tube < radius, "torus tube must be thinner than its radius");
    Require(segments >= 3 && sides >= 3, "torus needs 3 segments and 3 sides");
    std::vector<ProfilePoint> profile;
    // The last point repeats the first with v = 1, which closes the tube.
    for (int s = 0; s <= sides; ++s) {
        const float t = kTau * s / sides;
        const float c = std::cos(t), sn = std::sin(t);
        profile.push_back({radius + tube * c, tube * sn, c, sn, static_cast<float>(s) / sides});
    }
    MeshData m;
    Revolve(m, profile, segments);
    return m;
}

}  // namespace engine
