// Cloning remaps references inside the cloned hierarchy and keeps the others; handles read as
// missing once their object is freed at the end of the frame.
#include "engine/core/World.h"
#include "tests/support/WorldFixture.h"

using namespace engine;

namespace {

// Builds small hierarchies and assets in a live World, clones or destroys them, and reads the
// outcome back through handles. Holder carries several kinds of reference, and its Reflect list
// decides what reaches a clone; Config does the same for data assets. Destruction shows in two
// stages: finds drop the object at once, while handles turn false only after Step(1) has ended the
// frame. The templates made here are freed by the test that made them.
class Holder : public Behaviour {
    SPARK_OBJECT(Holder, Behaviour)
    static void Reflect(TypeBuilder<Holder>& t) {
        t.Field("self", &Holder::self)
            .Field("child", &Holder::child)
            .Field("childTransform", &Holder::childTransform)
            .Field("outside", &Holder::outside)
            .Field("asset", &Holder::asset)
            .Field("list", &Holder::list)
            .Field("value", &Holder::value);
    }
    Handle<Holder> self;
    Handle<Holder> child;
    Handle<Transform> childTransform;
    Handle<GameObject> outside;
    Handle<Object> asset;
    std::vector<Handle<GameObject>> list;
    int value = 0;
    // Not listed in Reflect, so a clone keeps the default 0 even though the source holds 9.
    int notAField = 0;
};

class Config : public DataAsset {
    SPARK_OBJECT(Config, DataAsset)
    static void Reflect(TypeBuilder<Config>& t) {
        t.Field("speed", &Config::speed).Field("other", &Config::other);
    }
    float speed = 1;
    Handle<Config> other;
};

class CloneTest : public testsupport::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        (void)Holder::StaticType();
        (void)Config::StaticType();
    }
};

TEST_F(CloneTest, InnerReferencesRemapAndOuterOnesStay) {
    GameObject* outside = world->CreateObject("Outside");
    auto* cfg = static_cast<Config*>(world->CreateAsset(Config::StaticType()));
    GameObject* root = world->CreateTemplateObject("Root");
    GameObject* kid = world->CreateTemplateObject("Kid", root->transform());
    auto* h = root->AddComponent<Holder>();
    auto* hk = kid->AddComponent<Holder>();
    // self, child and childTransform point inside the hierarchy under root and must be remapped;
    // outside and asset point elsewhere and must come through unchanged.
    h->self = h;
    h->child = hk;
    h->childTransform = kid->transform();
    h->outside = outside;
    h->asset = cfg;
    // One list mixes both kinds, so each element is judged by itself: {kid, outside} becomes
    // {cloneKid, outside}.
    h->list = {Handle<GameObject>(kid), Handle<GameObject>(outside)};
    h->value = 7;
    h->notAField = 9;

    GameObject* clone = world->Instantiate(root);
    auto* ch = clone->GetComponent<Holder>();
    GameObject* cloneKid = clone->transform()->GetChild(0)->gameObject();
    // The suffix goes on the root of the clone alone, so code that looks up a child by name still
    // finds it.
    EXPECT_EQ(clone->name(), "Root (Clone)");
    EXPECT_EQ(cloneKid->name(), "Kid");
    EXPECT_EQ(ch->self.get(), ch);
    EXPECT_EQ(ch->child.get(), cloneKid->GetComponent<Holder>());
    EXPECT_EQ(ch->childTransform.get(), cloneKid->transform());
    EXPECT_EQ(ch->outside.get(), outside);
    EXPECT_EQ(ch->asset.get(), cfg);
    ASSERT_EQ(ch->list.size(), 2u);
    EXPECT_EQ(ch->list[0].get(), cloneKid);
    EXPECT_EQ(ch->list[1].get(), outside);
    EXPECT_EQ(ch->value, 7);
    EXPECT_EQ(ch->notAField, 0);  // only authored fields are copied
    // The template itself is untouched.
    EXPECT_EQ(h->child.get(), hk);
    EXPECT_FALSE(root->activeInHierarchy());
    EXPECT_EQ(world->FindObjectOfType<Holder>(), ch);  // templates are not findable
    world->FreeTemplate(root);
}

TEST_F(CloneTest, ComponentFormReturnsMatchingComponentAndPoseForms) {
    GameObject* root = world->CreateTemplateObject("Root");
    root->transform()->SetLocalPosition({1, 2, 3});
    GameObject* kid = world->CreateTemplateObject("Kid", root->transform());
    root->AddComponent<Holder>();
    auto* kidHolder = kid->AddComponent<Holder>();
    // The clone starts at Kid rather than at Root, which is why the suffix lands on Kid's name.
    Holder* cloned = Instantiate(kidHolder);  // a component of a child: its clone's match
    EXPECT_EQ(cloned->gameObject()->name(), "Kid (Clone)");

    GameObject* parent = world->CreateObject("Parent");
    // Off the origin, so that local and world poses differ: the kept local (1, 2, 3) lies at x =
    // 11 in the world.
    parent->transform()->SetPosition({10, 0, 0});
    GameObject* under = world->Instantiate(root, parent->transform());
    EXPECT_EQ(under->transform()->localPosition(), glm::vec3(1, 2, 3));  // keeps local pose
    const glm::vec3 at{5, 5, 5};
    const glm::quat rot = glm::angleAxis(glm::radians(90.f), glm::vec3(0, 1, 0));
    // A pose passed in is a world pose: position() reads (5, 5, 5) although the parent stands at x
    // = 10. The quarter turn about y takes forward from +z to +x.
    GameObject* placed = world->Instantiate(root, parent->transform(), &at, &rot);
    EXPECT_NEAR(glm::distance(placed->transform()->position(), at), 0.f, 1e-5f);
    EXPECT_NEAR(glm::distance(placed->transform()->forward(), glm::vec3(1, 0, 0)), 0.f, 1e-5f);
    world->FreeTemplate(root);
}

TEST_F(CloneTest, AssetCopyKeepsNameAndSharesReferences) {
    auto* a = static_cast<Config*>(world->CreateAsset(Config::StaticType()));
    auto* b = static_cast<Config*>(world->CreateAsset(Config::StaticType()));
    a->SetName("Configs");
    a->speed = 4;
    a->other = b;
    auto* copy = static_cast<Config*>(world->CloneAsset(a));
    EXPECT_EQ(copy->name(), "Configs");
    EXPECT_EQ(copy->speed, 4);
    EXPECT_EQ(copy->other.get(), b);
    // A write to the copy must not reach the source, so a->speed stays 4.
    copy->speed = 9;
    EXPECT_EQ(a->speed, 4);
    Handle<Config> hc = copy;
    world->Destroy(copy);
    // Between Destroy and the end of the frame the handle still tests true, and IsAlive() is what
    // tells that the object is on its way out.
    EXPECT_TRUE(hc);
    EXPECT_FALSE(hc.IsAlive());
    Step(1);
    EXPECT_FALSE(hc);
}

TEST_F(CloneTest, HandlesOfDestroyedObjectsAndComponents) {
    GameObject* a = world->CreateObject("A");
    GameObject* kid = world->CreateObject("Kid", a->transform());
    auto* h = a->AddComponent<Holder>();
    Handle<GameObject> ha = a, hk = kid;
    Handle<Holder> hh = h;
    Handle<Holder> never;
    EXPECT_FALSE(never);
    // A handle that was never set throws on access, the same error as one whose object has been
    // freed.
    EXPECT_THROW((void)never->value, MissingReferenceError);

    world->Destroy(h);  // a single component
    EXPECT_TRUE(hh);
    EXPECT_EQ(world->FindObjectsOfType<Holder>().size(), 0u);
    Step(1);
    EXPECT_FALSE(hh);
    EXPECT_TRUE(ha);
    EXPECT_EQ(a->GetComponent<Holder>(), nullptr);

    world->Destroy(a);
    EXPECT_EQ(world->Find("Kid"), nullptr);  // children leave finds with the parent
    EXPECT_EQ(a->transform()->childCount(),
              1);  // still in the child list until the end of the frame
    Step(1);
    EXPECT_FALSE(ha);
    // Kid was never passed to Destroy itself; it is freed along with its parent.
    EXPECT_FALSE(hk);
    EXPECT_THROW((void)ha->name(), MissingReferenceError);
}

TEST_F(CloneTest, FindsFollowSceneOrderDepthFirstAndSkipInactive) {
    GameObject* r1 = world->CreateObject("R1");
    GameObject* r1c = world->CreateObject("Same", r1->transform());
    GameObject* r2 = world->CreateObject("Same");
    r1c->AddComponent<Holder>()->value = 1;
    r2->AddComponent<Holder>()->value = 2;
    // The whole subtree of R1 is searched before R2, so the nested "Same" wins over the root of
    // that name.
    EXPECT_EQ(world->Find("Same"), r1c);
    EXPECT_EQ(world->FindObjectOfType<Holder>()->value, 1);
    r1->SetActive(false);
    EXPECT_EQ(world->Find("Same"), r2);
    EXPECT_EQ(world->FindObjectOfType<Holder>()->value, 2);
    // Passing true lets inactive objects in again, and scene order then puts the Holder with value
    // 1 first.
    EXPECT_EQ(world->FindObjectOfType<Holder>(true)->value, 1);
    EXPECT_EQ(r1->GetComponentInChildren<Holder>(), nullptr);
    EXPECT_NE(r1->GetComponentInChildren<Holder>(true), nullptr);
}

}  // namespace
