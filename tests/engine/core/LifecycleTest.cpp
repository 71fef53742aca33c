// Golden lifecycle traces: frame · phase · object · callback for a table of scenarios.
#include <functional>

#include "engine/core/World.h"
#include "tests/support/WorldFixture.h"

using namespace engine;
using testsupport::Trace;

namespace {

// Records every lifecycle callback as a line of text and compares the whole trace with the
// expected one, so a missing, extra or misplaced call fails. Tracer logs and then runs an optional
// hook, through which a test acts from inside a callback; HookedTracer takes its Awake hook from a
// global. Frames advance only through Step, and lines marked Idle come from calls a test makes
// between steps. The closing test uses a World of its own to check the order in which systems are
// destroyed.
class Tracer : public Behaviour {
    SPARK_OBJECT(Tracer, Behaviour)
    static void Reflect(TypeBuilder<Tracer>& t) { t.Field("other", &Tracer::other); }

    Handle<GameObject> other;
    // Not reflected, so a clone starts with empty hooks; they have to be set on the live object
    // after it is made.
    std::function<void(Tracer&)> onAwake, onStart, onUpdate;

    void Awake() override {
        // Logging comes before the hook, so whatever the hook sets off is listed after the
        // callback that caused it.
        Log("Awake");
        if (onAwake) onAwake(*this);
    }
    void OnEnable() override { Log("OnEnable"); }
    void Start() override {
        Log("Start");
        if (onStart) onStart(*this);
    }
    void Update() override {
        Log("Update");
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override { Log("LateUpdate"); }
    void OnDisable() override { Log("OnDisable"); }
    void OnDestroy() override { Log("OnDestroy"); }
    void Log(const char* cb) { Trace::Add(gameObject()->name(), cb); }
};

// Hooks copied into clones: the behaviour's callbacks come from a global for the scenario.
std::function<void(Tracer&)> g_awakeHook;

class HookedTracer : public Tracer {
    SPARK_OBJECT(HookedTracer, Tracer)
    void Awake() override {
        Log("Awake");
        if (g_awakeHook) g_awakeHook(*this);
    }
};

class LifecycleTest : public testsupport::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        (void)Tracer::StaticType();
        (void)HookedTracer::StaticType();
        // The global outlives a test, and some hooks capture locals of the test by reference; a
        // leftover one would read dead variables.
        g_awakeHook = nullptr;
    }
    // With active = false a test can add and set up components before their first Awake. By
    // default AddComponent awakens the new component before it returns.
    GameObject* Make(const std::string& name, Transform* parent = nullptr, bool active = true) {
        // Built inactive so the tracer is in place before its first Awake.
        GameObject* go = world->CreateObject(name, parent);
        if (!active) go->SetActive(false);
        return go;
    }
};

TEST_F(LifecycleTest, CreatedActiveRunsAwakeEnableStartUpdateInOrder) {
    GameObject* a = Make("A");
    a->AddComponent<Tracer>();
    Step(2);
    // Awake and OnEnable run inside AddComponent, in frame 0. Start waits for frame 1, comes
    // before the first Update and is not repeated in frame 2.
    EXPECT_EQ(Trace::Joined(),
              "0 Idle A Awake\n"
              "0 Idle A OnEnable\n"
              "1 Start A Start\n"
              "1 Update A Update\n"
              "1 LateUpdate A LateUpdate\n"
              "2 Update A Update\n"
              "2 LateUpdate A LateUpdate\n");
}

TEST_F(LifecycleTest, InactiveObjectGetsNothingUntilActivated) {
    GameObject* a = Make("A", nullptr, false);
    a->AddComponent<Tracer>();
    Step(1);
    EXPECT_TRUE(Trace::Lines().empty());
    a->SetActive(true);
    Step(1);
    // Switching off and on again yields OnDisable and OnEnable at once, but no second Awake.
    a->SetActive(false);
    a->SetActive(true);
    EXPECT_EQ(Trace::Joined(),
              "1 Idle A Awake\n"
              "1 Idle A OnEnable\n"
              "2 Start A Start\n"
              "2 Update A Update\n"
              "2 LateUpdate A LateUpdate\n"
              "2 Idle A OnDisable\n"
              "2 Idle A OnEnable\n");
}

TEST_F(LifecycleTest, DisabledBehaviourIsAwakenedButNotEnabledOrStarted) {
    GameObject* a = Make("A", nullptr, false);
    Tracer* t = a->AddComponent<Tracer>();
    // Awake depends on the object being active, while OnEnable, Start and the updates also need
    // the behaviour to be enabled. It is turned off here before the object is activated.
    t->SetEnabled(false);
    a->SetActive(true);
    Step(1);
    EXPECT_EQ(Trace::Joined(), "0 Idle A Awake\n");
    t->SetEnabled(true);
    Step(1);
    t->SetEnabled(false);
    Step(1);
    EXPECT_EQ(Trace::Joined(),
              "0 Idle A Awake\n"
              "1 Idle A OnEnable\n"
              "2 Start A Start\n"
              "2 Update A Update\n"
              "2 LateUpdate A LateUpdate\n"
              "2 Idle A OnDisable\n");
}

TEST_F(LifecycleTest, RootWhoseAwakeDeactivatesChildLeavesChildAsleep) {
    // Build as a template so the hierarchy exists before the first Awake, then clone it.
    GameObject* root = world->CreateTemplateObject("Root");
    GameObject* child = world->CreateTemplateObject("Child", root->transform());
    root->AddComponent<HookedTracer>();
    child->AddComponent<HookedTracer>();
    g_awakeHook = [](Tracer& t) {
        // The hook is still set when Child awakens further down; the name check keeps it from
        // asking a leaf for a child.
        if (t.gameObject()->name() == "Root (Clone)")
            t.transform()->GetChild(0)->gameObject()->SetActive(false);
    };
    GameObject* clone = world->Instantiate(root);
    Step(1);
    EXPECT_EQ(Trace::Joined(),
              "0 Idle Root (Clone) Awake\n"
              "0 Idle Root (Clone) OnEnable\n"
              "1 Start Root (Clone) Start\n"
              "1 Update Root (Clone) Update\n"
              "1 LateUpdate Root (Clone) LateUpdate\n");
    Trace::Clear();
    // Activating the child runs its delayed Awake and OnEnable inside this call, with no Step
    // needed.
    clone->transform()->GetChild(0)->gameObject()->SetActive(true);
    EXPECT_EQ(Trace::Joined(), "1 Idle Child Awake\n1 Idle Child OnEnable\n");
    world->FreeTemplate(root);
}

TEST_F(LifecycleTest, ParentAwakeSeesItsActiveChildrenBeforeTheirAwake) {
    GameObject* root = world->CreateTemplateObject("Root");
    GameObject* on = world->CreateTemplateObject("On", root->transform());
    GameObject* off = world->CreateTemplateObject("Off", root->transform());
    off->SetActive(false);
    root->AddComponent<HookedTracer>();
    on->AddComponent<Tracer>();
    off->AddComponent<Tracer>();
    // Both start at the opposite of what is expected, so the test also fails if the hook never
    // runs.
    int found = -1;
    bool childAwakeYet = true;
    g_awakeHook = [&](Tracer& t) {
        if (t.gameObject()->name() != "Root (Clone)") return;
        // HookedTracer derives from Tracer and is counted too: the root and On make 2, and Off is
        // left out as inactive.
        found = static_cast<int>(t.gameObject()->GetComponentsInChildren<Tracer>().size());
        childAwakeYet =
            t.transform()->GetChild(0)->gameObject()->GetComponent<Tracer>()->awakened();
    };
    world->Instantiate(root);
    EXPECT_EQ(found, 2);  // itself and the active child, not the inactive one
    EXPECT_FALSE(childAwakeYet);
    world->FreeTemplate(root);
}

TEST_F(LifecycleTest, DestroyDuringAnotherUpdateTakesEffectAtEndOfFrame) {
    GameObject* a = Make("A");
    GameObject* b = Make("B");
    Tracer* ta = a->AddComponent<Tracer>();
    b->AddComponent<Tracer>();
    ta->other = b;
    Step(1);
    Trace::Clear();
    // A handle is kept because the raw pointer b dangles once the frame has ended.
    Handle<GameObject> hb = b;
    ta->onUpdate = [&](Tracer& t) {
        Destroy(t.other.get());
        EXPECT_TRUE(hb);                       // still readable this frame
        EXPECT_EQ(world->Find("B"), nullptr);  // but gone from finds at once
    };
    Step(1);
    EXPECT_FALSE(hb);  // missing after the end of the frame
    // B gets no Update in frame 2 although it is not freed yet: destruction stops its callbacks at
    // once, and only OnDisable and OnDestroy remain for the end of the frame.
    EXPECT_EQ(Trace::Joined(),
              "2 Update A Update\n"
              "2 LateUpdate A LateUpdate\n"
              "2 EndOfFrame B OnDisable\n"
              "2 EndOfFrame B OnDestroy\n");
}

TEST_F(LifecycleTest, ClonesMadeInAwakeStartAndUpdateAreAwakenedBeforeTheCallReturns) {
    GameObject* tmpl = world->CreateTemplateObject("T");
    tmpl->AddComponent<Tracer>();
    struct Case {
        const char* when;
        const char* expected;  // two frames, Update/LateUpdate lines left out
    };
    const Case cases[] = {
        // The clone is enabled before M, so it also starts first.
        {"Awake",
         "0 Idle M (Clone) Awake\n0 Idle T (Clone) Awake\n0 Idle T (Clone) OnEnable\n0 Idle M "
         "OnEnable\n"
         "1 Start T (Clone) Start\n1 Start M Start\n"},
        // Made while the start queue drains: it starts in the same drain.
        {"Start",
         "0 Idle M (Clone) Awake\n0 Idle M OnEnable\n1 Start M Start\n1 Start T (Clone) Awake\n"
         "1 Start T (Clone) OnEnable\n1 Start T (Clone) Start\n"},
        // Made in Update: awake at once, started the next frame.
        {"Update",
         "0 Idle M (Clone) Awake\n0 Idle M OnEnable\n1 Start M Start\n1 Update T (Clone) Awake\n"
         "1 Update T (Clone) OnEnable\n2 Start T (Clone) Start\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        // A fresh scene and a frame count of 0 give every case the same starting point, so the
        // frame numbers in the table hold for each.
        world->CreateEmptyScene();
        world->time().frameCount = 0;
        Trace::Clear();
        const std::string when = c.when;
        auto clone = [](Tracer& t) {
            GameObject* made = World::Current().Instantiate(t.other.get());
            // Checked right after Instantiate, inside the callback, to show that the clone's Awake
            // is not put off until later.
            EXPECT_TRUE(made->GetComponent<Tracer>()->awakened());
        };
        GameObject* m = world->CreateTemplateObject("M");
        // tmpl lies outside the hierarchy of m, so the clone's `other` still points at the
        // template and can be instantiated.
        m->AddComponent<HookedTracer>()->other = tmpl;
        g_awakeHook = [&](Tracer& t) {
            // Awake has already been logged when the name changes, which is why the first expected
            // line says "M (Clone)" and later ones say "M".
            t.gameObject()->SetName("M");
            if (when == "Awake") clone(t);
        };
        GameObject* live = world->Instantiate(m);
        auto* lt = live->GetComponent<Tracer>();
        // Start and Update have not run yet when Instantiate returns, so their hooks can be set
        // here. Awake is already over by then and has to go through the global.
        if (when == "Start") lt->onStart = clone;
        if (when == "Update")
            lt->onUpdate = [&](Tracer& t) {
                // Without this check frame 2 would make a second clone and add lines to the trace.
                if (Time::frameCount() == 1) clone(t);
            };
        Step(2);
        std::string got;
        for (const auto& l : Trace::Lines()) {
            // The leading space matters: " Update" does not match a line ending in "LateUpdate",
            // so both are tested. A line such as "1 Update T (Clone) Awake" is kept, as only its
            // end is looked at.
            const bool perFrame = l.ends_with(" Update") || l.ends_with(" LateUpdate");
            if (!perFrame) got += l + "\n";
        }
        EXPECT_EQ(got, c.expected);
        // The hook refers to `when` and `clone`, which end with this pass of the loop.
        g_awakeHook = nullptr;
        world->FreeTemplate(m);
    }
    world->FreeTemplate(tmpl);
}

TEST_F(LifecycleTest, ThrowingAwakeIsLoggedAndTheRestGoesOn) {
    GameObject* tmpl = world->CreateTemplateObject("T");
    tmpl->AddComponent<HookedTracer>();
    tmpl->AddComponent<Tracer>();
    GameObject* child = world->CreateTemplateObject("C", tmpl->transform());
    child->AddComponent<Tracer>();
    // The hook throws after the line is logged, so the failing Awake still shows in the trace, and
    // OnEnable follows it all the same.
    g_awakeHook = [](Tracer&) { throw std::runtime_error("boom"); };
    world->Instantiate(tmpl);
    EXPECT_EQ(Trace::Joined(),
              "0 Idle T (Clone) Awake\n"
              "0 Idle T (Clone) OnEnable\n"
              "0 Idle T (Clone) Awake\n"
              "0 Idle T (Clone) OnEnable\n"
              "0 Idle C Awake\n"
              "0 Idle C OnEnable\n");
    // This must stop the test on failure, since back() on an empty log would be undefined.
    ASSERT_EQ(ErrorCount(), 1);
    EXPECT_NE(engine::Log::Captured().back().text.find("boom"), std::string::npos);
    EXPECT_NE(engine::Log::Captured().back().text.find("T (Clone)"), std::string::npos);
    world->FreeTemplate(tmpl);
}

}  // namespace

namespace {

// Systems torn down with the world look each other up from their destructors: one made first
// (an older one) asks for one made later, which the world destroys before it.
struct LaterSystem : WorldSystem {
    int value = 7;
};
struct EarlierSystem : WorldSystem {
    World* world = nullptr;
    int* seenOnTeardown = nullptr;
    ~EarlierSystem() override {
        // The world is partly torn down at this point, so the lookup must give null for a system
        // already destroyed; that is recorded as -1, and a found one as 7.
        LaterSystem* later = world->FindSystem<LaterSystem>();
        *seenOnTeardown = later ? later->value : -1;
    }
};

}  // namespace

TEST(WorldTeardown, ASystemGoneBeforeAnotherIsNotFoundByIt) {
    // Starts at neither -1 nor 7, so a destructor that never ran is noticed as well. It is
    // declared outside the block because the destructor writes to it when the world ends.
    int seen = 0;
    {
        World world;
        EarlierSystem& earlier = world.GetSystem<EarlierSystem>();
        earlier.world = &world;
        earlier.seenOnTeardown = &seen;
        // Made second and therefore destroyed first, which is the order the check relies on.
        world.GetSystem<LaterSystem>();
    }
    EXPECT_EQ(seen, -1) << "the later system was destroyed first and must not be found";
}
