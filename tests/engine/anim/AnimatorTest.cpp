/*
 * Checks the animator against a small state machine written as JSON text: which state a step ends
 * in, how clips pose a child node, and when state hooks run. The fixture builds the controller for
 * each test, and MakeAnimator puts it on an object with a Body child. A test then sets parameters,
 * steps the world and reads the state back. Animators made in one test share the controller, but
 * each has its own parameters and hook copies. The parameterised cases build faulty controllers
 * and compare the field path carried by the error.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/anim/AnimTypes.h"
#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "tests/support/WorldFixture.h"

using namespace engine;

namespace {

// A state hook as game code writes one: records its calls and picks a random variant.
class PickVariant : public StateMachineBehaviour {
    SPARK_OBJECT(PickVariant, StateMachineBehaviour)
public:
    // Exposes the two fields that the controller JSON fills in; the counters and enterPhase stay
    // out, being results of a run.
    static void Reflect(TypeBuilder<PickVariant>& t) {
        t.Field("length", &PickVariant::length);
        t.Field("keyName", &PickVariant::keyName);
    }
    int length = 1;
    std::string keyName;
    int enters = 0, exits = 0;
    // Starts at a value other than the expected Animators, so the test can tell that the hook
    // wrote it.
    Phase enterPhase = Phase::Idle;
    void OnStateEnter(Animator& a, const AnimatorStateInfo&) override {
        ++enters;
        enterPhase = World::Current().phase();
        // The upper bound is excluded: with length 3 the parameter named by keyName becomes 0, 1
        // or 2.
        a.SetFloat(keyName, static_cast<float>(Random::Range(0, length)));
    }
    void OnStateExit(Animator&, const AnimatorStateInfo&) override { ++exits; }
};

// Idle moves Body up by 2 in a second, and Fire doubles its scale in a quarter of a second without
// looping. Shocked has no clip, only the hook, and must stay second in the list because a test
// reads states[1]. Curve paths name the child node, so MakeAnimator has to create one called Body.
constexpr const char* kController =
    R"({"type": "AnimatorController", "name": "Stickman", "fields": {
    "parameters": [{"name": "isShocked", "type": "Bool"}, {"name": "Fire", "type": "Trigger"},
                   {"name": "Variant", "type": "Float"}, {"name": "hp", "type": "Int", "defaultInt": 3}],
    "defaultState": "Idle",
    "states": [
        {"name": "Idle", "clip": {"type": "AnimationClip", "fields": {"curves": [
            {"path": "Body", "property": "position",
             "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 2, 0]}]}]}}},
        {"name": "Shocked", "behaviours": [{"type": "PickVariant", "fields": {"length": 3, "keyName": "Variant"}}]},
        {"name": "Fire", "clip": {"type": "AnimationClip", "fields": {"loop": false, "curves": [
            {"path": "Body", "property": "scale",
             "keys": [{"time": 0, "value": [1, 1, 1]}, {"time": 0.25, "value": [2, 2, 2]}]}]}}},
        {"name": "Dead"}],
    "transitions": [
        {"from": "Any", "to": "Dead", "conditions": [{"parameter": "hp", "mode": "Less", "threshold": 1}]},
        {"from": "Idle", "to": "Shocked", "conditions": [{"parameter": "isShocked", "mode": "If"}]},
        {"from": "Shocked", "to": "Idle", "conditions": [{"parameter": "isShocked", "mode": "IfNot"}]},
        {"from": "Idle", "to": "Fire", "conditions": [{"parameter": "Fire", "mode": "If"}]},
        {"from": "Fire", "to": "Idle", "hasExitTime": true, "exitTime": 1}]}})";

class AnimatorTest : public testsupport::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        RegisterAnimTypes();
        (void)PickVariant::StaticType();
        // A fixed seed gives the random hook the same sequence on each run.
        Random::InitState(7);
        controller = static_cast<AnimatorController*>(AssetDatabase::Get().BuildAssetFromJson(
            Json::parse(kController), "anim/Stickman.json"));
    }
    Animator* MakeAnimator(bool keepState = false) {
        GameObject* go = world->CreateObject("Stickman");
        world->CreateObject("Body", go->transform());
        // The object is inactive while the component is added and filled in, so the animator
        // already has its controller and keep flag when it becomes active.
        go->SetActive(false);
        auto* a = go->AddComponent<Animator>();
        a->controller = controller;
        a->keepAnimatorStateOnDisable = keepState;
        go->SetActive(true);
        return a;
    }
    AnimatorController* controller = nullptr;
};

// Walks through Idle, Shocked, Idle and Dead by parameters alone. After 30 frames the y curve, 0
// to 2 over one second, should read 1; the 0.02 tolerance is less than the 2/60 that Body rises in
// one frame.
TEST_F(AnimatorTest, BoolTransitionsSwitchStatesAndClipsPoseChildNodes) {
    Animator* a = MakeAnimator();
    Transform* body = a->transform()->Find("Body");
    Step(1);
    EXPECT_TRUE(a->IsInState("Idle"));
    Step(30);  // half a second into the looping clip
    EXPECT_NEAR(body->localPosition().y, 1.f, 0.02f);
    a->SetBool("isShocked", true);
    Step(1);
    EXPECT_EQ(a->currentStateName(), "Shocked");
    a->SetBool("isShocked", false);
    Step(1);
    EXPECT_TRUE(a->IsInState("Idle"));
    // The default of 3 keeps the "less than 1" condition false until this line; 0 makes it true.
    a->SetInteger("hp", 0);  // from any state
    Step(1);
    EXPECT_TRUE(a->IsInState("Dead"));
    Step(5);
    EXPECT_TRUE(a->IsInState("Dead"));  // Any does not re-enter the state it is in
}

TEST_F(AnimatorTest, TriggersAreConsumedOnceByTheTransitionThatFires) {
    Animator* a = MakeAnimator();
    Transform* body = a->transform()->Find("Body");
    Step(1);
    a->SetTrigger("Fire");
    Step(1);
    EXPECT_TRUE(a->IsInState("Fire"));
    // Ten frames are 0.167 s of a 0.25 s clip, so the scale is about 1.67, past the 1.5 checked.
    Step(10);
    EXPECT_GT(body->localScale().x, 1.5f);
    // The exit time of 1 counts in clip lengths, not seconds: the state is left after about 15
    // frames, where a whole second would take 60.
    Step(10);  // the one-shot clip ends after 0.25 s and leaves by exit time
    EXPECT_TRUE(a->IsInState("Idle"));
    Step(30);
    EXPECT_TRUE(a->IsInState("Idle"));  // the trigger did not fire a second time
    a->SetTrigger("Fire");
    Step(1);
    EXPECT_TRUE(a->IsInState("Fire"));
}

// With keep, both the state and the bool survive being switched off; without it, the animator is
// back in its default state and the bool is false again. hp reads 3 either way because nothing
// changed its default.
TEST_F(AnimatorTest, KeepStateOnDisableDecidesWhatReenablingFinds) {
    for (bool keep : {true, false}) {
        Animator* a = MakeAnimator(keep);
        Step(1);
        a->SetBool("isShocked", true);
        Step(1);
        ASSERT_TRUE(a->IsInState("Shocked"));
        a->gameObject()->SetActive(false);
        Step(3);
        a->gameObject()->SetActive(true);
        Step(1);
        EXPECT_EQ(a->IsInState("Shocked"), keep) << "keep " << keep;
        EXPECT_EQ(a->GetBool("isShocked"), keep) << "keep " << keep;
        EXPECT_EQ(a->GetInteger("hp"), 3);
    }
}

TEST_F(AnimatorTest, StateEnterHooksRunInTheAnimatorPhaseOnEachAnimatorsOwnCopy) {
    Animator* a = MakeAnimator();
    Animator* b = MakeAnimator();
    // The hook copies can be fetched before the first step, as soon as the object is active.
    PickVariant* hookA = a->GetBehaviour<PickVariant>();
    PickVariant* hookB = b->GetBehaviour<PickVariant>();
    ASSERT_NE(hookA, nullptr);
    ASSERT_NE(hookA, hookB);
    Step(1);
    // Enter and leave three times: one enter and one exit per visit, on a's copy only.
    for (int round = 0; round < 3; ++round) {
        a->SetBool("isShocked", true);
        Step(1);
        ASSERT_TRUE(a->IsInState("Shocked"));
        const float v = a->GetFloat("Variant");
        EXPECT_TRUE(v == 0 || v == 1 || v == 2) << v;
        a->SetBool("isShocked", false);
        Step(1);
    }
    EXPECT_EQ(hookA->enters, 3);
    EXPECT_EQ(hookA->exits, 3);
    EXPECT_EQ(hookA->enterPhase, Phase::Animators);
    EXPECT_EQ(hookB->enters, 0);
    const auto* authored =
        static_cast<const PickVariant*>(controller->states[1].behaviours[0].get());
    EXPECT_EQ(authored->enters, 0);  // the controller's own instance is never run
}

// A wrong upper bound would show as a missing or an extra value in the set. With three equally
// likely values, 60 draws miss one with a chance of about 3 * (2/3)^60, and the fixed seed keeps
// the outcome the same from run to run.
TEST_F(AnimatorTest, RandomVariantCoversEveryIndexBelowLength) {
    Animator* a = MakeAnimator();
    Step(1);
    std::set<float> seen;
    for (int round = 0; round < 60; ++round) {
        a->SetBool("isShocked", true);
        Step(1);
        seen.insert(a->GetFloat("Variant"));
        a->SetBool("isShocked", false);
        Step(1);
    }
    EXPECT_EQ(seen, (std::set<float>{0, 1, 2}));
}

// The transitions array as JSON text, and the path to the field that the error must name.
struct BadControllerCase {
    const char* transitions;
    const char* path;
};
class BadControllerTest : public AnimatorTest,
                          public ::testing::WithParamInterface<BadControllerCase> {};

TEST_P(BadControllerTest, ErrorNamesTheBadField) {
    const std::string json = std::string(R"({"type": "AnimatorController", "fields": {
        "parameters": [{"name": "on", "type": "Bool"}, {"name": "go", "type": "Trigger"}],
        "states": [{"name": "A"}, {"name": "B"}], "transitions": )") +
                             GetParam().transitions + "}}";
    // Building the asset is outside the try block: the faults must surface in compiled(), not
    // while the JSON is read. The JSON gives no name, so the "Bad" looked for in the message has
    // to come from the path passed here.
    auto* c = static_cast<AnimatorController*>(
        AssetDatabase::Get().BuildAssetFromJson(Json::parse(json), "anim/Bad.json"));
    try {
        c->compiled();
        FAIL() << "no error";
    } catch (const DataError& e) {
        EXPECT_EQ(e.path, GetParam().path) << e.what();
        EXPECT_NE(std::string(e.what()).find("Bad"), std::string::npos) << e.what();
    }
}

// Each case has one fault. The first two set hasExitTime so that only the state name is wrong; the
// last has neither a condition nor an exit time, so the error points at the whole transition.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadControllerTest,
    ::testing::Values(
        BadControllerCase{R"([{"from": "A", "to": "C", "hasExitTime": true}])",
                          "/transitions/0/to"},
        BadControllerCase{R"([{"from": "X", "to": "B", "hasExitTime": true}])",
                          "/transitions/0/from"},
        BadControllerCase{R"([{"from": "A", "to": "B", "conditions": [{"parameter": "off"}]}])",
                          "/transitions/0/conditions/0/parameter"},
        BadControllerCase{
            R"([{"from": "A", "to": "B", "conditions": [{"parameter": "on", "mode": "Greater"}]}])",
            "/transitions/0/conditions/0/mode"},
        BadControllerCase{R"([{"from": "A", "to": "B"}])", "/transitions/0"}));

// Setting a parameter that is unknown or of another type only logs a warning, one per call at
// least, and isShocked keeps its value. Playing an unknown state is stricter and throws.
TEST_F(AnimatorTest, UnknownParametersWarnAndChangeNothing) {
    Animator* a = MakeAnimator();
    a->SetBool("isMove", true);
    a->SetFloat("isShocked", 2);  // wrong type
    EXPECT_FALSE(a->GetBool("isShocked"));
    EXPECT_GE(Log::CountCaptured(LogLevel::Warning), 2);
    EXPECT_EQ(ErrorCount(), 0);
    EXPECT_THROW(a->Play("Nowhere"), std::out_of_range);
}

}  // namespace
