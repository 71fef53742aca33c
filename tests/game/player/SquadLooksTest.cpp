// What the squad shows: a hit flashes it red, shakes the camera and plays its cue; every form's
// gun flashes at the barrel that fired; the electric ball crackles with sparks, a glow and arcs;
// and no form wears an enemy's colours.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/TrailRenderer.h"
#include "game/combat/WeaponWithBulletController.h"
#include "game/flow/GameConfigs.h"
#include "game/player/PlayerController.h"
#include "tests/game/combat/CombatFixture.h"

namespace {

using game::CharacterState;
using game::PlayerController;

// Checks the visible and audible feedback of a squad instantiated from its real template. SetUp
// prepares the cues, the pools, the game configs and a tagged main camera, and only then creates
// the squad and runs one frame, so the squad finds its surroundings in place. The tests then act
// on the squad by damage, shots or electric charge, and read the result from materials, particles,
// trails and the camera. Colours and poses at rest are recorded before the first hit, because they
// are what the effects must return to.
class SquadLooksTest : public combattest::CombatFixture {
protected:
    void SetUp() override {
        CombatFixture::SetUp();
        InstallCues();
        MakePools(40);
        auto* configs =
            static_cast<game::GameConfigs*>(world->CreateAsset(game::GameConfigs::StaticType()));
        game::GameConfigs::SetInstance(configs);
        engine::GameObject* cam = Object("Main Camera", {0, 4, -6});
        cam->SetTag("MainCamera");
        camera = cam->AddComponent<engine::Camera>();
        squad = world
                    ->Instantiate(
                        engine::AssetDatabase::Get().LoadTemplate("templates/player/Squad.json"))
                    ->GetComponent<PlayerController>();
        Step();
    }
    int Cues(const std::string& name) {
        const auto c = PlayingCues();
        return static_cast<int>(std::count(c.begin(), c.end(), name));
    }
    void Hit() {
        squad->ApplyDamage(
            game::AttackData({}, {}, 1, {}, game::AttackData::DamageType::Collision));
    }
    engine::Camera* camera = nullptr;
    PlayerController* squad = nullptr;
};

TEST_F(SquadLooksTest, AHitFlashesTheSquadRedShakesTheCameraAndPlaysItsCue) {
    game::ElectricCharacterController* form = squad->currentCharacterController();
    engine::Material* suit = form->characterMeshRenderer->sharedMaterials()[0].get();
    engine::Material* glow = form->lightMaterial();
    const engine::Color suitAtRest = suit->color();
    const engine::Color glowAtRest = glow->GetColor("_EmissionColor");
    const glm::vec3 cameraAtRest = camera->transform()->localPosition();
    ASSERT_NE(squad->hitFlash.get(), nullptr);
    const engine::Color red = squad->hitFlash->color;

    // The red is checked with no step in between: the hit itself must set the colours, not the
    // next frame's update.
    Hit();
    EXPECT_EQ(Cues("Hurt"), 1);
    EXPECT_EQ(suit->color(), red);
    EXPECT_EQ(suit->GetColor("_EmissionColor"), red);
    EXPECT_EQ(glow->GetColor("_EmissionColor"), glowAtRest);  // the voltage glow is left alone
    Step(6);
    EXPECT_NE(camera->transform()->localPosition(), cameraAtRest);
    EXPECT_NE(suit->color(), suitAtRest);  // still fading back
    Step(2);
    // This hit lands 8 frames into the fade, when the suit is between red and its own colour.
    // Taking that mixed colour as the one at rest would leave the suit tinted for good, which the
    // exact comparison 40 frames later would catch.
    Hit();  // a second hit restarts the flash from the colours at rest
    EXPECT_EQ(suit->color(), red);
    Step(40);
    EXPECT_EQ(suit->color(), suitAtRest);
    EXPECT_EQ(camera->transform()->localPosition(), cameraAtRest);
    // The template's own material never changed: the flash works on this squad's copies.
    auto* tmpl = engine::AssetDatabase::Get().LoadTemplate("templates/player/Squad.json");
    const auto* tmplForm =
        tmpl->transform()->Find("Graphics")->Find(form->gameObject()->name())->gameObject();
    // The search includes inactive children, since a form in the template may be switched off.
    const auto* tmplModel = tmplForm->GetComponentInChildren<engine::Renderer>(true);
    EXPECT_NE(tmplModel->sharedMaterials()[0].get(), suit);
    EXPECT_EQ(tmplModel->sharedMaterials()[0]->color(), suitAtRest);
}

TEST_F(SquadLooksTest, EveryFormsGunFlashesAtTheBarrelThatFired) {
    for (const auto& h : squad->characterControllers) {
        SCOPED_TRACE(h->gameObject()->name());
        h->gameObject()->SetActive(true);
        auto* gun = h->weaponHandler->GetWeapon<game::WeaponWithBulletController>();
        ASSERT_NE(gun->muzzleParticle.get(), nullptr);
        ASSERT_EQ(gun->firePoints.size(), 2u);
        gun->fireRate = 0;
        gun->EnableGun(squad->gameObject());
        // The two shots must leave from fire points 0 and 1 in that order. One muzzle effect
        // serves both barrels, so it has to be moved to the firing barrel on each shot. The
        // barrel's position is read just before firing, because the step in between may move it.
        for (int shot = 0; shot < 2; ++shot) {
            const glm::vec3 barrel = gun->firePoints[static_cast<size_t>(shot)]->position();
            gun->Fire();
            EXPECT_TRUE(gun->muzzleParticle->isPlaying());
            EXPECT_LT(glm::distance(gun->muzzleParticle->transform()->position(), barrel), 1e-4f);
            // The effect is playing as soon as the shot is fired, but its particles are counted
            // only after a frame has run.
            Step();
            EXPECT_GT(gun->muzzleParticle->particleCount(), 0);
        }
        gun->DisableGun();
        h->gameObject()->SetActive(false);
    }
}

TEST_F(SquadLooksTest, TheBallCracklesWithSparksAGlowAndArcsAroundIt) {
    squad->IncreaseTotalElectric(20);
    // Fetched after the charge is added, because the extra electricity may change which form is
    // current.
    game::ElectricCharacterController* form = squad->currentCharacterController();
    ASSERT_EQ(form->characterState, CharacterState::ElectricBall);
    engine::GameObject* ball = form->electricBallCharacterObject.get();
    Step(20);
    int particles = 0, arcs = 0;
    for (auto* p : ball->GetComponentsInChildren<engine::ParticleSystem>()) {
        particles += p->particleCount();
    }
    for (auto* t : ball->GetComponentsInChildren<engine::TrailRenderer>()) {
        // A trail with two points is a single straight segment; three are the least that can bend
        // like an arc.
        if (t->positionCount() >= 3) ++arcs;
    }
    EXPECT_GT(particles, 10);
    EXPECT_GE(arcs, 3);
    EXPECT_TRUE(squad->playerWindParticleObject->activeSelf());
    EXPECT_GT(camera->fieldOfView, 65);  // the view widens (60 to 70)
}

// Straight-line distance in RGB, with alpha left out. It runs from 0 to about 1.73 (black to
// white); a red of 1.0 against a red of 0.8 gives 0.2, which would fail the 0.35 limit below.
float Distance(const engine::Color& a, const engine::Color& b) {
    return glm::distance(glm::vec3(a.r, a.g, a.b), glm::vec3(b.r, b.g, b.b));
}

TEST_F(SquadLooksTest, NoFormWearsAnEnemysColours) {
    const char* enemies[] = {"Monster",  "MonsterEye", "Obstacle", "DangerStripe",
                             "Stickman", "Skeleton",   "Rocket"};
    for (const auto& h : squad->characterControllers) {
        // Only the first material slot is compared, the same one the hit flash colours.
        const engine::Material* suit = h->characterMeshRenderer->sharedMaterials()[0].get();
        for (const char* enemy : enemies) {
            auto* m = engine::AssetDatabase::Get().Load<engine::Material>(
                std::string("templates/track/materials/") + enemy + ".json");
            ASSERT_NE(m, nullptr) << enemy;
            EXPECT_GT(Distance(suit->color(), m->color()), 0.35f)
                << h->gameObject()->name() << " looks like " << enemy;
        }
    }
}

}  // namespace
