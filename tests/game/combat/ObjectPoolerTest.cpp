// The pool hands out its earliest free clone; exhausted pools follow their expand rule.
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "engine/core/MathUtil.h"
#include "engine/render/ParticleSystem.h"
#include "game/combat/ObjectPooler.h"
#include "game/combat/PoolObject.h"
#include "tests/engine/platform/TempDir.h"
#include "tests/game/combat/CombatFixture.h"

using game::G_Pooler::ExpandType;
using game::G_Pooler::ObjectPooler;
using game::G_Pooler::ObjectPoolItem;
using game::G_Pooler::PoolObject;

namespace {

// A component with a single reflected number. The id comes from the template's JSON, so a test can
// tell which template a clone was made from.
class Spark : public engine::Behaviour {
    SPARK_OBJECT(Spark, engine::Behaviour)
    static void Reflect(engine::TypeBuilder<Spark>& t) { t.Field("id", &Spark::id); }

public:
    int id = 0;
};

// Holds one inactive-pool recipe: a Spark template with id 1, and helpers that build a pool from
// it, take from it and look at its list. Pools are reached through static calls on ObjectPooler,
// so no pooler instance is kept here.
class ObjectPoolerTest : public combattest::CombatFixture {
protected:
    void SetUp() override {
        CombatFixture::SetUp();
        (void)Spark::StaticType();
        source = TemplateFromJson(
                     R"({"name": "Spark", "components": [{"type": "Spark", "fields": {"id": 1}}]})")
                     ->GetComponent<Spark>();
    }
    // Calling this twice in one test reuses the tag, so the second definition goes to the pool
    // that already exists.
    void MakePool(ExpandType rule, int amount = 3) {
        ObjectPoolItem<Spark> item;
        item.tag = "Spark";
        item.objectToPool = source;
        item.amountToPool = amount;
        item.expandType = rule;
        ObjectPooler::CreatePoolObject(item, Spark::StaticType());
    }
    // Gives null when a pool with the None rule has nothing free, and throws when no pool has the
    // tag.
    Spark* Take() { return ObjectPooler::GetPoolObject<Spark>("Spark", {1, 2, 3}, {0, 90, 0}); }
    // Refers to the pool's live list, so each call shows the current order and size. The order
    // matters because searching and recycling both start at the front.
    const std::vector<engine::Handle<engine::Component>>& List() {
        return ObjectPooler::pools().at("Spark").poolObjects;
    }
    Spark* source = nullptr;
};

TEST_F(ObjectPoolerTest, ClonesStartInactiveAndAreNamedByTag) {
    MakePool(ExpandType::None);
    ASSERT_EQ(List().size(), 3u);
    for (const auto& h : List()) {
        EXPECT_FALSE(h->gameObject()->activeSelf());
        EXPECT_EQ(h->gameObject()->name(), "Spark");
    }
}

TEST_F(ObjectPoolerTest, HandsOutActivatedAndPlacedObjects) {
    MakePool(ExpandType::None);
    Spark* s = Take();
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->gameObject()->activeInHierarchy());
    const glm::vec3 p = s->transform()->position();
    EXPECT_NEAR(p.x, 1, 1e-5f);
    EXPECT_NEAR(p.z, 3, 1e-5f);
    EXPECT_NEAR(engine::AngleBetween(s->transform()->rotation(), engine::EulerToQuat({0, 90, 0})),
                0, 1e-3f);
}

TEST_F(ObjectPoolerTest, ExhaustedPoolsFollowTheirRule) {
    MakePool(ExpandType::None);
    // The comma operator runs these from left to right, which empties the pool of 3 before the
    // fourth request.
    Take(), Take(), Take();
    EXPECT_EQ(Take(), nullptr);
}

TEST_F(ObjectPoolerTest, UseLastRecyclesOldestFirst) {
    MakePool(ExpandType::UseLast);
    Spark* first = Take();
    Spark* second = Take();
    Take();
    // With the list at 1, 2, 3 and all in use, this request reuses 1 and moves it to the back: 2,
    // 3, 1. The next one takes 2 and leaves 3, 1, 2, so the back is the second object and the size
    // is still 3.
    EXPECT_EQ(Take(), first);
    EXPECT_EQ(Take(), second);
    EXPECT_EQ(List().back().get(), second);
    EXPECT_EQ(List().size(), 3u);
}

TEST_F(ObjectPoolerTest, ExpandAddsAnObjectThatStays) {
    MakePool(ExpandType::Expand);
    Take(), Take(), Take();
    Spark* fourth = Take();
    ASSERT_NE(fourth, nullptr);
    EXPECT_EQ(List().size(), 4u);
    EXPECT_EQ(List().back().get(), fourth);
    // Switching the object off is enough to free it, with no call to AddPool. The three earlier
    // ones are still in use, so the next request must find this one and not clone a fifth.
    fourth->gameObject()->SetActive(false);
    EXPECT_EQ(Take(), fourth);
    EXPECT_EQ(List().size(), 4u);
}

TEST_F(ObjectPoolerTest, EarliestFreeObjectComesFirstNotTheLastFreed) {
    MakePool(ExpandType::None);
    Spark* a = Take();
    Spark* b = Take();
    // Returned in the order b, a. A pool that worked as a stack or a queue of returns could not be
    // told apart by size, but the list position decides here: a stands before b and is handed out
    // first.
    ObjectPooler::AddPool(b);
    ObjectPooler::AddPool(a);
    EXPECT_EQ(Take(), a);
}

TEST_F(ObjectPoolerTest, AnObjectUnderAnInactiveParentCountsAsFreeAndKeepsItsParent) {
    MakePool(ExpandType::None, 1);
    engine::GameObject* holder = Object("Holder");
    Spark* a = ObjectPooler::GetPoolObject<Spark>("Spark", holder->transform());
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->transform()->parent(), holder->transform());
    EXPECT_NEAR(glm::length(a->transform()->position()), 0, 1e-5f);
    // The object's own active flag is untouched here; what changes is that it is no longer active
    // in the hierarchy. As the pool holds one object and cannot grow, getting it back proves that
    // it counted as free.
    holder->SetActive(false);
    EXPECT_EQ(Take(), a);
    // Taking by position and rotation leaves the parent alone, so the object is still under the
    // inactive holder.
    EXPECT_EQ(a->transform()->parent(), holder->transform());
}

TEST_F(ObjectPoolerTest, UnknownTagIsANotFoundError) {
    // No pool was made in this test, so the tag lookup itself fails. This differs from an
    // exhausted pool, which returns null.
    EXPECT_THROW(Take(), std::out_of_range);
}

TEST_F(ObjectPoolerTest, DelayedReturnAndItsCancellation) {
    engine::GameObject* host = Object("Pooler");
    host->AddComponent<ObjectPooler>();  // no resources here: an empty table
    MakePool(ExpandType::None, 2);
    Spark* a = Take();
    Spark* b = Take();
    ObjectPooler::AddPoolWithDelay(a->gameObject(), 0.5f);
    // Both returns have the same delay, so b staying active at the end can come from the
    // cancellation alone.
    engine::RoutineHandle h = ObjectPooler::AddPoolWithDelay(b->gameObject(), 0.5f);
    ObjectPooler::StopAddPool(h);
    // The half-second delay must still be running after these 20 steps and be over after 20 more.
    // The first check guards against a return that happens at once.
    Step(20);
    EXPECT_TRUE(a->gameObject()->activeSelf());
    Step(20);
    EXPECT_FALSE(a->gameObject()->activeSelf());
    EXPECT_TRUE(b->gameObject()->activeSelf());
    // A handle that was never given a routine is accepted by StopAddPool.
    engine::RoutineHandle none;
    ObjectPooler::StopAddPool(none);  // ignored
}

// An effect handed out and never switched off by its user (explosions, fireworks) goes back to
// its pool once it has played: a thousand uses of an Expand pool of 3 clone nothing.
TEST_F(ObjectPoolerTest, FinishedEffectsGoBackToTheirPool) {
    // A short effect that ends by itself: it does not loop, emits 5 particles at time 0 and
    // nothing afterwards, and each particle lives 0.1 s.
    auto* burst = TemplateFromJson(R"({"name": "Boom", "components": [{"type": "ParticleSystem",
        "fields": {"loop": false, "duration": 0.1, "rateOverTime": 0, "startLifetime": [0.1, 0.1],
        "bursts": [{"time": 0, "count": 5}]}}]})")
                      ->GetComponent<engine::ParticleSystem>();
    ObjectPoolItem<engine::ParticleSystem> item;
    item.tag = "Boom";
    item.objectToPool = burst;
    item.amountToPool = 3;
    item.expandType = ExpandType::Expand;
    ObjectPooler::CreatePoolObject(item, engine::ParticleSystem::StaticType());
    for (int use = 0; use < 1000; ++use) {
        auto* fx = ObjectPooler::GetPoolObject<engine::ParticleSystem>("Boom", {0, 0, 1}, {});
        ASSERT_NE(fx, nullptr);
        EXPECT_TRUE(fx->isPlaying());
        // Uses 0, 7, 14 and so on wait 20 steps, the rest wait 2, so the pool sees both finished
        // effects and several playing at the same time.
        Step(use % 7 == 0 ? 20 : 2);  // some finish before the next use, most overlap
    }
    Step(20);
    const auto& effects = ObjectPooler::pools().at("Boom").poolObjects;
    // Overlapping effects may expand the pool of 3 a little. If finished effects were not
    // returned, a thousand uses would push it far beyond 8.
    EXPECT_LE(effects.size(), 8u);
    for (const auto& h : effects) EXPECT_FALSE(h->gameObject()->activeSelf());
    // The search includes inactive objects, so a clone that existed outside the pool's list would
    // make the two counts differ.
    EXPECT_EQ(world->FindObjectsOfType<engine::ParticleSystem>(true).size(), effects.size());
}

// No pool grows past its cap: a definition asking for more is filled to the cap, and an Expand
// pool at the cap recycles its oldest object.
TEST_F(ObjectPoolerTest, PoolsStopAtTheirCap) {
    const int cap = ObjectPooler::kMaxPoolSize;
    MakePool(ExpandType::Expand, cap + 50);
    EXPECT_EQ(List().size(), static_cast<size_t>(cap));
    // This take and the cap - 1 in the loop use up the whole pool. The next request would normally
    // expand it, but at the cap it falls back to reusing the front of the list.
    Spark* oldest = Take();
    for (int i = 1; i < cap; ++i) Take();
    EXPECT_EQ(Take(), oldest);
    EXPECT_EQ(List().size(), static_cast<size_t>(cap));
    MakePool(ExpandType::Expand, 10);  // a second definition of the same tag adds nothing more
    EXPECT_EQ(List().size(), static_cast<size_t>(cap));
}

// Definitions read from the resources folder: two of the same tag share one pool, the first
// one's template and rule stay those of the pool, and clones carry no definition.
TEST_F(ObjectPoolerTest, DefinitionsComeFromResources) {
    engine::test::TempDir dir;
    std::filesystem::create_directories(dir.path() / "resources" / "pools");
    // Writes a prefab whose PoolObject points at the Spark on the same object through the
    // reference ".". The id marks the file that a clone came from.
    auto write = [&](const char* file, int id, int amount, const char* rule) {
        std::ofstream(dir.path() / "resources" / "pools" / file)
            << R"({"name": "S", "components": [{"type": "Spark", "fields": {"id": )" << id
            << R"(}}, {"type": "PoolObject", "fields": {"poolTag": "Spark", "objectToPool": )"
            << R"({"ref": ".", "component": "Spark"}, "amountToPool": )" << amount
            << R"(, "expandType": ")" << rule << R"("}}]})";
    };
    write("a.json", 1, 5, "Expand");
    write("b.json", 2, 3, "None");
    // The root has to point at the temporary folder before the reset, because the reset is what
    // reads the definitions.
    engine::AssetDatabase::Get().SetRoot(dir.path().string());
    ObjectPooler::ResetPoolObjects(false);
    // 5 from a.json and 3 from b.json. Index 0 has id 1 and index 7 has id 2, so each definition
    // fills its share from its own template, in file order.
    ASSERT_EQ(List().size(), 8u);
    EXPECT_EQ(static_cast<Spark*>(List()[0].get())->id, 1);
    EXPECT_EQ(static_cast<Spark*>(List()[7].get())->id, 2);
    Step();
    EXPECT_EQ(List()[0]->gameObject()->GetComponent<PoolObject>(), nullptr);
    // Uses up all 8. The ninth request succeeds because the first file's Expand rule applies and
    // not the None of the second.
    for (int i = 0; i < 8; ++i) Take();
    EXPECT_EQ(Take()->id, 1);  // expansion clones the first template

    // Rebuilds from the definitions, so the ninth clone made by expansion is not carried over. The
    // step lets the destruction of the old clones take effect before the world is searched.
    ObjectPooler::ResetPoolObjects(true);
    Step();
    EXPECT_EQ(List().size(), 8u);
    EXPECT_EQ(world->FindObjectsOfType<Spark>(true).size(), 8u);  // the old clones are gone
}

}  // namespace
