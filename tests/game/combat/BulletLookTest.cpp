// The shipped bullets can be seen: a body and a short trail each, the squad's and the enemies'
// in clearly different colours, and a pooled bullet that is reused starts a fresh trail instead
// of a streak from where it ended.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/MeshRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "game/common/ClearTrailRendererWhenDisable.h"
#include "game/track/TrackTypes.h"
#include "tests/game/combat/CombatFixture.h"

namespace {

// The enemies' bullet template belongs to the track set, so the track types are registered before
// a test loads it.
class BulletLookTest : public combattest::CombatFixture {
protected:
    void SetUp() override {
        CombatFixture::SetUp();
        game::RegisterTrackTypes();
    }
    // Returns the template itself, whose components can be read without placing a copy in the
    // world.
    engine::GameObject* Template(const std::string& path) {
        return engine::AssetDatabase::Get().LoadTemplate(path);
    }
};

// The order matters: index 0 is the squad's bullet and index 1 the enemies'.
const char* const kBullets[] = {"templates/combat/Bullet.json", "templates/track/EnemyBullet.json"};

TEST_F(BulletLookTest, EachBulletHasABodyAndAShortTrailThatItClearsWhenPutAway) {
    for (const char* path : kBullets) {
        SCOPED_TRACE(path);
        engine::GameObject* bullet = Template(path);
        auto* body = bullet->GetComponent<engine::MeshRenderer>();
        ASSERT_NE(body, nullptr);
        EXPECT_TRUE(body->enabled());
        ASSERT_NE(body->mesh.get(), nullptr);
        // Measured on the mesh's own bounds, which do not include the object's scale.
        EXPECT_GT(body->mesh->boundsMax().x - body->mesh->boundsMin().x, 0.2f);
        ASSERT_NE(body->sharedMaterial(), nullptr);
        auto* trail = bullet->GetComponent<engine::TrailRenderer>();
        ASSERT_NE(trail, nullptr);
        EXPECT_GT(trail->time, 0.f);
        EXPECT_LE(trail->time, 0.2f);  // short: a streak, not a line across the track
        EXPECT_GT(trail->startWidth, 0.1f);
        EXPECT_GT(trail->startColor.a, 0.5f);
        auto* clear = bullet->GetComponent<game::ClearTrailRendererWhenDisable>();
        ASSERT_NE(clear, nullptr);
        // The clearing component must point at this very trail, or putting the bullet away would
        // leave the trail's points in place.
        EXPECT_EQ(clear->trailRenderer.get(), trail);
    }
}

// Compared as a distance in RGB with alpha left out, where pure red and pure green would be about
// 1.41 apart.
TEST_F(BulletLookTest, TheSquadsAndTheEnemiesBulletsDifferInColour) {
    const auto colour = [&](const char* path) {
        const engine::Color c =
            Template(path)->GetComponent<engine::MeshRenderer>()->sharedMaterial()->color();
        return glm::vec3(c.r, c.g, c.b);
    };
    EXPECT_GT(glm::distance(colour(kBullets[0]), colour(kBullets[1])), 0.6f);
}

TEST_F(BulletLookTest, AFlyingBulletDrawsItsTrailAndAReusedOneStartsAfresh) {
    // With one bullet and the UseLast rule, the second shot has to reuse the first one's object,
    // so the trail pointer taken below stays the one to check.
    Pool<game::BulletController>("DefaultBullet", Template(kBullets[0]), 1,
                                 game::G_Pooler::ExpandType::UseLast);
    // The shipped effect is pooled under its own key here, unlike the Hit pool that MakePools
    // creates.
    Pool<engine::ParticleSystem>("BulletHit", Template("templates/combat/BulletHit.json"), 2,
                                 game::G_Pooler::ExpandType::Expand);
    auto fire = [&](glm::vec3 from) {
        auto* b = game::G_Pooler::ObjectPooler::GetPoolObject<game::BulletController>(
            "DefaultBullet", from, glm::vec3(0));
        b->Initialize(0.5f, 1, false, {0, 0, 1}, nullptr);
        return b;
    };
    game::BulletController* b = fire({0, 1, 0});
    auto* trail = b->GetComponent<engine::TrailRenderer>();
    Step(3);
    ASSERT_GE(trail->positionCount(), 2);
    // The front point is the oldest, so it lies behind the flying bullet.
    EXPECT_LT(trail->points().front().position.z, b->transform()->position().z);
    b->DisableBullet();
    EXPECT_EQ(trail->positionCount(), 0);
    fire({0, 1, 50});
    Step();
    ASSERT_GE(trail->positionCount(), 1);
    // A point kept from the first flight would lie near z = 0, where that flight began, far below
    // 49.
    EXPECT_GT(trail->points().front().position.z, 49.f);  // nothing left from the first flight
}

}  // namespace
