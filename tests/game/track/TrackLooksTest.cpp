// What the track shows: only the door that was hit flashes, and a stickman's health bar is
// hidden until its first hit.
#include <gtest/gtest.h>

#include "engine/render/MeshRenderer.h"
#include "game/combat/HealthSystem.h"
#include "game/track/DoorController.h"
#include "game/track/StickmanObstacle.h"
#include "tests/game/track/TrackFixture.h"

namespace {

using game::AttackData;
using game::DoorController;

// Doors and a stickman are placed on the empty test track, stepped once and then damaged through
// direct ApplyDamage calls, with no bullet in flight. The outcome is read from material colours,
// canvas state and fill amount, so nothing has to be rendered.
class TrackLooksTest : public tracktest::TrackFixture {};

TEST_F(TrackLooksTest, OnlyTheDoorThatWasHitFlashes) {
    auto* hit = PlaceComponent<DoorController>("templates/track/Door.json", {-1.5f, 0, 20});
    auto* other = PlaceComponent<DoorController>("templates/track/Door.json", {1.5f, 0, 20});
    Step();
    const game::ResourceManager* look = game::ResourceManager::Instance();
    // Each door flashes a material that its own frame draws.
    for (DoorController* d : {hit, other}) {
        const auto& slots = d->doorRenderer->sharedMaterials();
        EXPECT_NE(std::find(slots.begin(), slots.end(), d->doorMaterial), slots.end());
    }
    // The two doors must not share a material, or the flash on one would show on the other and the
    // colour checks below could not both hold.
    ASSERT_NE(hit->doorMaterial.get(), other->doorMaterial.get());

    hit->ApplyDamage(AttackData({}, engine::Handle<game::IDamageable>(hit), 1, glm::vec3(0),
                                AttackData::DamageType::Bullet));
    // No Step runs between the hit and this check, so the flash colour has to be set within
    // ApplyDamage itself.
    EXPECT_EQ(hit->doorMaterial->GetColor("_EmissionColor"), look->highlightedDoorColor);
    EXPECT_EQ(other->doorMaterial->GetColor("_EmissionColor"), look->normalDoorColor);
    // The look's common material stays normal too: the flash may touch only the material of the
    // door that was hit.
    EXPECT_EQ(look->doorMaterial->GetColor("_EmissionColor"), look->normalDoorColor);
    StepSeconds(0.25f);
    EXPECT_EQ(hit->doorMaterial->GetColor("_EmissionColor"), look->normalDoorColor);
}

TEST_F(TrackLooksTest, AStickmansBarShowsFromItsFirstHitAndGoesWithItsDeath) {
    auto* stickman =
        PlaceComponent<game::StickmanObstacle>("templates/track/Stickman.json", {0, 0, 20});
    Step();
    ASSERT_NE(stickman->healthCanvas.get(), nullptr);
    EXPECT_FALSE(stickman->healthCanvas->activeInHierarchy());
    auto hitFor = [&](float damage) {
        stickman->HealthSystem->ApplyDamage(
            AttackData({}, engine::Handle<game::IDamageable>(stickman->HealthSystem.get()), damage,
                       glm::vec3(0), AttackData::DamageType::Bullet));
    };
    hitFor(1);
    EXPECT_TRUE(stickman->healthCanvas->activeInHierarchy());
    EXPECT_LT(stickman->healthFilled->fillAmount(), 1.f);
    // It hangs over the stickman's head, not at its feet.
    EXPECT_GT(stickman->healthCanvas->transform()->position().y, 2.f);
    // The bar must go within the damage call itself, as no frame is stepped before the check.
    hitFor(100);
    EXPECT_FALSE(stickman->healthCanvas->activeInHierarchy());
}

}  // namespace
