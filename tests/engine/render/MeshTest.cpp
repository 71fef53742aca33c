/*
 * Checks the geometry that primitives and JSON mesh assets produce. One parameterised test applies
 * the same geometric rules to each generated shape, with the case supplying its extent and a way
 * to tell outside from inside. The format tests parse meshes whose parts feed submeshes and blend
 * shapes, then bake them through a skinned renderer and compare the vertices with the rest pose.
 * The last group feeds in faulty JSON and expects the error to name the place at fault.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/render/Mesh.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "tests/engine/render/RenderTestFixture.h"

using namespace engine;

namespace {

struct PrimitiveCase {
    const char* name;
    std::function<MeshData()> make;
    glm::vec3 min, max;
    // A point inside the solid behind the surface point (the centre, for convex shapes).
    std::function<glm::vec3(const glm::vec3&)> inside = [](const glm::vec3&) {
        return glm::vec3(0);
    };
};

// The tube (0.25) is thinner than the ring (1), so a surface point stays at least about 0.7 from
// the y axis and normalize never gets a zero vector.
glm::vec3 TorusRing(const glm::vec3& p) {  // the tube's centre line nearest p (radius 1)
    return glm::normalize(glm::vec3(p.x, 0, p.z));
}

class PrimitiveTest : public ::testing::TestWithParam<PrimitiveCase> {};

// Every generated shape: outward unit normals, faces wound along them (so culling keeps the
// outside), UVs inside the texture, and the advertised extent.
TEST_P(PrimitiveTest, FacesOutwardWithUnitNormalsAndExpectedBounds) {
    const PrimitiveCase& pc = GetParam();
    const MeshData m = pc.make();
    ASSERT_GT(m.triangleCount(), 0u);
    ASSERT_EQ(m.normals.size(), m.positions.size());
    ASSERT_EQ(m.uvs.size(), m.positions.size());
    for (size_t t = 0; t < m.indices.size(); t += 3) {
        const uint32_t a = m.indices[t], b = m.indices[t + 1], c = m.indices[t + 2];
        // The cross product follows the winding a, b, c. A triangle with no area gives 0 and fails
        // the strict comparison too.
        const glm::vec3 face =
            glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
        // The three normals are summed because a smooth surface can have a different one at each
        // corner; only the side they point to together matters.
        const glm::vec3 n = m.normals[a] + m.normals[b] + m.normals[c];
        EXPECT_GT(glm::dot(face, n), 0) << pc.name << " triangle " << t / 3;
    }
    // Starts beyond the shapes tested here, so the first vertex replaces both corners.
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (size_t i = 0; i < m.positions.size(); ++i) {
        EXPECT_NEAR(glm::length(m.normals[i]), 1.f, 1e-4f) << pc.name;
        EXPECT_GT(glm::dot(m.normals[i], m.positions[i] - pc.inside(m.positions[i])), 0)
            << pc.name << " vertex " << i;
        // The small slack absorbs float rounding at the borders 0 and 1.
        EXPECT_TRUE(m.uvs[i].x >= -1e-6f && m.uvs[i].x <= 1 + 1e-6f && m.uvs[i].y >= -1e-6f &&
                    m.uvs[i].y <= 1 + 1e-6f)
            << pc.name;
        lo = glm::min(lo, m.positions[i]);
        hi = glm::max(hi, m.positions[i]);
    }
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(lo[k], pc.min[k], 1e-4f) << pc.name << " axis " << k;
        EXPECT_NEAR(hi[k], pc.max[k], 1e-4f) << pc.name << " axis " << k;
    }
}

// The round shapes use counts that are multiples of 4, so vertices fall on the x and z axes and
// the facets reach the full radius. The plane and the quad have no inside, so theirs is placed one
// unit behind each point: below the plane, and on the +z side of the quad, which makes the quad
// face -z.
INSTANTIATE_TEST_SUITE_P(
    AllShapes, PrimitiveTest,
    ::testing::Values(
        PrimitiveCase{"cube",
                      [] {
                          return MeshPrimitives::Cube({2, 1, 4});
                      },
                      {-1, -.5f, -2},
                      {1, .5f, 2}},
        PrimitiveCase{
            "sphere", [] { return MeshPrimitives::Sphere(1, 8, 4); }, {-1, -1, -1}, {1, 1, 1}},
        PrimitiveCase{"cylinder",
                      [] { return MeshPrimitives::Cylinder(0.5f, 2, 8); },
                      {-.5f, -1, -.5f},
                      {.5f, 1, .5f}},
        PrimitiveCase{"capsule",
                      [] { return MeshPrimitives::Capsule(0.5f, 3, 8, 4); },
                      {-.5f, -1.5f, -.5f},
                      {.5f, 1.5f, .5f}},
        PrimitiveCase{
            "cone", [] { return MeshPrimitives::Cone(1, 2, 8); }, {-1, -1, -1}, {1, 1, 1}},
        PrimitiveCase{"plane",
                      [] { return MeshPrimitives::Plane(4, 2, 3); },
                      {-2, 0, -1},
                      {2, 0, 1},
                      [](const glm::vec3& p) { return p - glm::vec3(0, 1, 0); }},
        PrimitiveCase{"quad",
                      [] { return MeshPrimitives::Quad(2, 1); },
                      {-1, -.5f, 0},
                      {1, .5f, 0},
                      [](const glm::vec3& p) { return p + glm::vec3(0, 0, 1); }},
        PrimitiveCase{"torus",
                      [] { return MeshPrimitives::Torus(1, 0.25f, 8, 4); },
                      {-1.25f, -.25f, -1.25f},
                      {1.25f, .25f, 1.25f},
                      TorusRing}),
    [](const auto& info) { return std::string(info.param.name); });

// A capsule of height 1 can't hold two caps of radius 1, and a tube of 0.5 is thicker than its
// ring of 0.2.
TEST(MeshPrimitiveErrors, ImpossibleSizesAreRefused) {
    EXPECT_THROW(MeshPrimitives::Capsule(1, 1), std::out_of_range);
    EXPECT_THROW(MeshPrimitives::Sphere(1, 2, 2), std::out_of_range);
    EXPECT_THROW(MeshPrimitives::Torus(0.2f, 0.5f), std::out_of_range);
}

// A door frame with a sign slot and a padlock-like shape whose shackle lifts at weight 100.
constexpr const char* kDoorMesh = R"({"type": "Mesh", "name": "DoorFrame", "fields": {
    "slots": ["frame", "sign"],
    "parts": [
        {"name": "left", "shape": "cube", "size": [0.2, 3, 0.2], "position": [-1.5, 1.5, 0]},
        {"name": "sign", "shape": "quad", "size": [2, 0.5], "position": [0, 2.5, -0.2], "slot": "sign"},
        {"name": "right", "shape": "cube", "size": [0.2, 3, 0.2], "position": [1.5, 1.5, 0]}],
    "blendShapes": [
        {"name": "Lift", "parts": [{"part": "sign", "position": [0, 3.5, -0.2]}]},
        {"name": "Shrink", "parts": [{"part": "left", "scale": [1, 0, 1]}]}]}})";

using MeshFormatTest = RenderTest;

// Parts that name no slot go to the first one, so the two cubes meet in "frame" although the sign
// stands between them in the part list.
TEST_F(MeshFormatTest, PartsLandInTheirSlotsSubMeshes) {
    Mesh* mesh = AssetFromJson<Mesh>(kDoorMesh, "meshes/door.json");
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(mesh->subMeshCount(), 2);
    const auto [signBegin, signEnd] = mesh->PartVertexRange("sign");
    const Mesh::SubMesh frame = mesh->subMeshes()[0], sign = mesh->subMeshes()[1];
    EXPECT_EQ(frame.indexCount, 2u * 36u);  // two cubes
    EXPECT_EQ(sign.indexCount, 6u);         // one quad
    for (uint32_t i = sign.indexStart; i < sign.indexStart + sign.indexCount; ++i) {
        const uint32_t v = mesh->indices()[i];
        EXPECT_TRUE(v >= signBegin && v < signEnd);
    }
    // The posts reach 1.5 + 1.5 = 3 and the sign 2.5 + 0.25 = 2.75; Lift would take the sign to
    // 3.75, so these are the bounds of the rest pose.
    EXPECT_NEAR(mesh->boundsMax().y, 3.f, 1e-5f);
    EXPECT_EQ(mesh->GetBlendShapeIndex("Shrink"), 1);
    EXPECT_EQ(mesh->GetBlendShapeIndex("Nope"), -1);
}

TEST_F(MeshFormatTest, BlendShapeWeightsByIndexMoveOnlyTheirPart) {
    Mesh* mesh = AssetFromJson<Mesh>(kDoorMesh, "meshes/door.json");
    GameObject* go = world->CreateObject("Door");
    auto* smr = go->AddComponent<SkinnedMeshRenderer>();
    smr->mesh = mesh;
    // Lift raises the sign from y 2.5 to 3.5, so weight 40 of 100 moves it by 0.4.
    smr->SetBlendShapeWeight(0, 40);
    std::vector<glm::vec3> pos, nrm;
    smr->BakeMesh(pos, nrm);
    const auto [sb, se] = mesh->PartVertexRange("sign");
    const auto [lb, le] = mesh->PartVertexRange("left");
    for (uint32_t v = sb; v < se; ++v) EXPECT_NEAR(pos[v].y - mesh->positions()[v].y, 0.4f, 1e-5f);
    for (uint32_t v = lb; v < le; ++v) EXPECT_EQ(pos[v], mesh->positions()[v]);

    smr->SetBlendShapeWeight("Shrink", 100);
    smr->SetBlendShapeWeight(0, 250);  // clamped to the full shape
    EXPECT_FLOAT_EQ(smr->GetBlendShapeWeight(0), 100);
    // The same vectors are passed again: the bake replaces their contents rather than appending.
    smr->BakeMesh(pos, nrm);
    // A scale of 0 acts about the part's own position, not the mesh origin, so the post collapses
    // to y = 1.5 instead of 0.
    for (uint32_t v = lb; v < le; ++v) EXPECT_NEAR(pos[v].y, 1.5f, 1e-5f);  // squashed flat
    EXPECT_THROW(smr->SetBlendShapeWeight(2, 10), std::out_of_range);
    EXPECT_THROW(smr->SetBlendShapeWeight("Missing", 10), std::out_of_range);
}

TEST_F(MeshFormatTest, TemplatesAuthorRenderersWithInlineMeshesAndWeights) {
    GameObject* lock = Live(R"({"name": "Lock", "components": [{"type": "SkinnedMeshRenderer",
        "fields": {"blendShapeWeights": [25], "mesh": {"type": "Mesh", "fields": {
            "parts": [{"name": "shackle", "shape": "torus", "radius": 0.4, "tube": 0.08}],
            "blendShapes": [{"name": "Broken", "parts": [{"part": "shackle", "position": [0, 2, 0]}]}]}}}}]})");
    auto* smr = lock->GetComponent<SkinnedMeshRenderer>();
    ASSERT_TRUE(smr->mesh);
    EXPECT_EQ(smr->mesh->blendShapeCount(), 1);
    EXPECT_FLOAT_EQ(smr->GetBlendShapeWeight(0), 25);
    std::vector<glm::vec3> pos, nrm;
    smr->BakeMesh(pos, nrm);
    // 25 of 100 over a lift of 2 gives 0.5; the part has no authored position, which counts as the
    // origin.
    EXPECT_NEAR(pos[0].y - smr->mesh->positions()[0].y, 0.5f, 1e-5f);
}

struct BadMeshCase {
    const char* json;
    const char* path;  // JSON path the error must name
};

class BadMeshTest : public RenderTest, public ::testing::WithParamInterface<BadMeshCase> {};

TEST_P(BadMeshTest, ErrorNamesFileAndField) {
    try {
        Mesh* m = AssetFromJson<Mesh>(GetParam().json, "meshes/bad.json");
        // The fault may surface while the asset is read or only when the mesh is built, so both
        // run inside the try.
        m->Build();
        FAIL() << "no error";
    } catch (const DataError& e) {
        EXPECT_EQ(e.file, "meshes/bad.json");
        // A search rather than an equality, so a case can leave out whatever comes before the
        // piece of path it names.
        EXPECT_NE(e.path.find(GetParam().path), std::string::npos) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadMeshTest,
    ::testing::Values(
        BadMeshCase{R"({"type":"Mesh","fields":{"parts":[{"shape":"blob"}]}})", "/parts/0/shape"},
        BadMeshCase{R"({"type":"Mesh","fields":{"parts":[{"shape":"cube","radius":-1}]}})",
                    "/parts/0/radius"},
        BadMeshCase{R"({"type":"Mesh","fields":{"parts":[{"shape":"cube","colour":1}]}})",
                    "/parts/0/colour"},
        BadMeshCase{
            R"({"type":"Mesh","fields":{"slots":["a"],"parts":[{"shape":"cube","slot":"b"}]}})",
            "/parts/0/slot"},
        BadMeshCase{R"({"type":"Mesh","fields":{"parts":[{"shape":"cube","name":"a"}],
                     "blendShapes":[{"name":"x","parts":[{"part":"b"}]}]}})",
                    "/blendShapes/0/parts/0/part"}));

}  // namespace
