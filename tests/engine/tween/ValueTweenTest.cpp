// The generic tween other modules wrap (field of view, alpha, fill amount, material colours):
// a target for lifetime and a getter and setter.
#include "engine/core/Color.h"
#include "tests/engine/tween/TweenFixture.h"

using namespace engine;

namespace {

class Tint : public Component {
    SPARK_OBJECT(Tint, Component)
public:
    Color color = Color::Red();
    int writes = 0;
};

class ValueTween : public tweentest::TweenFixture {
protected:
    void SetUp() override {
        TweenFixture::SetUp();
        (void)Tint::StaticType();
    }
    // The handle is captured by value in both lambdas, so neither holds the raw pointer. Each
    // write also raises the counter, which lets a test tell how many steps ran.
    Tween FadeTo(Tint* tint, float alpha, float duration) {
        Handle<Tint> h(tint);
        return Tween::To(
            h, [h] { return h->color.a; },
            [h](float a) {
                h->color = h->color.WithAlpha(a);
                ++h->writes;
            },
            alpha, duration);
    }
};

TEST_F(ValueTween, AColourTweenReadsItsStartAfterTheDelayAndWritesEveryStep) {
    Tint* tint = world->CreateObject("Sign")->AddComponent<Tint>();
    Handle<Tint> h(tint);
    Tween::To(
        h, [h] { return h->color; }, [h](const Color& c) { h->color = c; }, Color::Blue(), 0.25f)
        .SetDelay(0.125f)
        .SetEase(Ease::Linear);
    tint->color = Color::Green();  // changed before the tween starts: it starts from green
    // These frames last 0.125 s. The first uses up the delay and the second is half of the 0.25 s,
    // so green and blue both stand at 0.5. Had red been read as the start when the tween was made,
    // r would be 0.5 here.
    Frames(2);
    EXPECT_FLOAT_EQ(tint->color.g, 0.5f);
    EXPECT_FLOAT_EQ(tint->color.b, 0.5f);
    EXPECT_FLOAT_EQ(tint->color.r, 0.f);
    Frames(1);
    EXPECT_EQ(tint->color, Color::Blue());
}

TEST_F(ValueTween, ItIsOwnedByItsTargetsObjectAndKilledWithIt) {
    GameObject* go = world->CreateObject("Popup");
    Tint* tint = go->AddComponent<Tint>();
    bool completed = false;
    Tween t = FadeTo(tint, 0.f, 0.5f).OnComplete([&] { completed = true; });
    Frames(1);
    // Read before the Destroy, because tint goes away with its object.
    const int writes = tint->writes;
    EXPECT_EQ(writes, 1);
    Destroy(go);
    // Six more frames pass the 0.5 s duration, so a tween that had survived would have completed
    // by now.
    Frames(6);
    EXPECT_FALSE(t.IsPlaying());
    EXPECT_FALSE(completed);
}

TEST_F(ValueTween, PerTargetCompletionAndAMissingTarget) {
    Tint* tint = world->CreateObject("Logo")->AddComponent<Tint>();
    FadeTo(tint, 0.f, 1.f);
    // Returns how many tweens it completed and writes the end value at once, with no frame run.
    EXPECT_EQ(Tween::CompleteAll(tint), 1);
    EXPECT_EQ(tint->color.a, 0.f);
    // The creating call itself throws; no frame is needed to notice the missing target.
    EXPECT_THROW(FadeTo(nullptr, 1.f, 1.f), MissingReferenceError);
}

}  // namespace
