/*
 * Checks when renderers share a material and when they hold copies of their own. The fixture
 * builds three shared materials, and Renderer fills a mesh renderer's slots with handles to them.
 * Reading through sharedMaterials leaves the slots as they are, while material or materials puts
 * copies in their place, which belong to that renderer and are freed with it. The tests on freeing
 * watch handles, because a raw pointer can't tell that its object is gone.
 */
#include <gtest/gtest.h>

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "tests/engine/render/RenderTestFixture.h"

using namespace engine;

namespace {

class MaterialTest : public RenderTest {
protected:
    void SetUp() override {
        // The base setup registers the render types, which must be known before the assets below
        // are built.
        RenderTest::SetUp();
        glow = AssetFromJson<Material>(R"({"type": "Material", "name": "Glow", "fields": {
            "colors": {"_Color": [1, 1, 1], "_EmissionColor": [0.5, 0.25, 0, 1]}}})");
        green = AssetFromJson<Material>(R"({"type": "Material", "name": "Green", "fields": {
            "colors": {"_Color": "#00FF00"}}})");
        red = AssetFromJson<Material>(R"({"type": "Material", "name": "Red", "fields": {
            "colors": {"_Color": "#FF0000"}, "renderMode": "Transparent"}})");
    }
    MeshRenderer* Renderer(const std::string& name, std::vector<Handle<Material>> slots) {
        auto* r = world->CreateObject(name)->AddComponent<MeshRenderer>();
        r->SetSharedMaterials(std::move(slots));
        return r;
    }
    Material* glow = nullptr;
    Material* green = nullptr;
    Material* red = nullptr;
};

TEST_F(MaterialTest, AuthoredPropertiesReadBack) {
    EXPECT_EQ(glow->GetColor("_EmissionColor"), Color(0.5f, 0.25f, 0, 1));
    EXPECT_EQ(green->color(), Color(0, 1, 0, 1));
    EXPECT_EQ(red->renderMode, Material::RenderMode::Transparent);
    EXPECT_EQ(Material().color(), Color::White());  // untinted by default
    EXPECT_FALSE(glow->HasProperty("_Metallic"));
}

TEST_F(MaterialTest, PerInstanceCopiesLeaveTheSharedMaterialAlone) {
    MeshRenderer* a = Renderer("A", {glow, glow});
    MeshRenderer* b = Renderer("B", {glow});
    Material* own = a->materials()[1].get();
    ASSERT_NE(own, glow);
    // The product isn't clamped and covers alpha too: (0.5, 0.25, 0, 1) * 4 = (2, 1, 0, 4).
    own->SetColor("_EmissionColor", own->GetColor("_EmissionColor") * 4.f);

    EXPECT_EQ(glow->GetColor("_EmissionColor"), Color(0.5f, 0.25f, 0, 1));
    EXPECT_EQ(b->sharedMaterial(), glow);
    EXPECT_EQ(own->GetColor("_EmissionColor"), Color(2, 1, 0, 4));
    EXPECT_EQ(own->name(), "Glow (Instance)");
    // Each slot gets its own copy; asking again gives the same copies.
    EXPECT_NE(a->materials()[0].get(), own);
    EXPECT_EQ(a->materials()[1].get(), own);
    // Once the copies exist the shared list reports them, so what it returns need not be the asset
    // first assigned.
    EXPECT_EQ(a->sharedMaterials()[1].get(), own);
}

TEST_F(MaterialTest, ClonesGetTheirOwnCopiesAndDestroyedRenderersFreeTheirs) {
    MeshRenderer* a = Renderer("A", {glow});
    Handle<Material> own = a->material();
    // Cloned while the source already holds a copy, which is the case where both renderers could
    // end up with the same one.
    GameObject* clone = world->Instantiate(a->gameObject());
    Material* cloneOwn = clone->GetComponent<MeshRenderer>()->material();
    EXPECT_NE(cloneOwn, own.get());
    EXPECT_NE(cloneOwn, glow);

    world->Destroy(a->gameObject());
    Step(2);
    EXPECT_FALSE(own);
    EXPECT_TRUE(Handle<Material>(glow));
}

// A renderer that was never active (a hidden part of a level) gets no OnDestroy, yet code may
// have asked it for its materials: its copies still go with it, or every level would leave a
// set behind.
TEST_F(MaterialTest, ARendererThatNeverWokeFreesItsCopiesToo) {
    const size_t start = ObjectTable::LiveCount();
    GameObject* level = world->CreateObject("Level");
    GameObject* hidden = world->CreateObject("Hidden", level->transform());
    // Switched off before the component is added, so the renderer never wakes.
    hidden->SetActive(false);
    auto* r = hidden->AddComponent<MeshRenderer>();
    r->SetSharedMaterials({Handle<Material>(glow), Handle<Material>(green)});
    const size_t before = ObjectTable::LiveCount();
    Handle<Material> own = r->material();
    ASSERT_TRUE(own);
    // One copy for each of the two slots, though material() hands back a single one.
    EXPECT_EQ(ObjectTable::LiveCount(), before + 2);
    world->Destroy(level);
    Step(2);
    EXPECT_FALSE(own);
    EXPECT_EQ(ObjectTable::LiveCount(), start);  // the objects, the renderer and its copies
}

TEST_F(MaterialTest, SwappingASharedSlotArrayChangesOnlyThatRenderer) {
    MeshRenderer* door = Renderer("Door", {glow, red});
    MeshRenderer* other = Renderer("Other", {glow, red});
    std::vector<Handle<Material>> working = door->sharedMaterials();
    // The vector is a copy of the slot list, so nothing changes on the door until it is set back.
    working[1] = green;
    door->SetSharedMaterials(working);

    EXPECT_EQ(door->sharedMaterials()[1].get(), green);
    EXPECT_EQ(door->sharedMaterials()[0].get(), glow);
    EXPECT_EQ(other->sharedMaterials()[1].get(), red);
    EXPECT_FALSE(door->OwnsMaterial(green));  // still the shared asset, not a copy
    EXPECT_EQ(red->color(), Color(1, 0, 0, 1));
}

}  // namespace
