/*
 * Steps particle systems and a trail through frames of 1/60 s and checks what is alive after each
 * stretch. Effect builds an object from JSON fields, and its system plays on activation unless the
 * fields say otherwise; Step then advances it, while RenderEffectsSystem counts the active ones.
 * The expected counts rest on the frames stepped so far, so an extra Step in the middle of a test
 * shifts all the times after it.
 */
#include <gtest/gtest.h>

#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderEffectsSystem.h"
#include "engine/render/TrailRenderer.h"
#include "tests/engine/render/RenderTestFixture.h"

using namespace engine;

namespace {

class EffectsTest : public RenderTest {
protected:
    // An inactive object still hands back its component, so a test can hold an effect that has not
    // played yet.
    ParticleSystem* Effect(const std::string& fields, bool active = true) {
        GameObject* go =
            Live(R"({"name": "Fx", "active": )" + std::string(active ? "true" : "false") +
                 R"(, "components": [{"type": "ParticleSystem", "fields": )" + fields + "}]}");
        return go->GetComponent<ParticleSystem>();
    }
};

TEST_F(EffectsTest, BurstParticlesLiveTheirLifetimeThenTheOneShotStops) {
    ParticleSystem* fx = Effect(R"({"loop": false, "duration": 0.2, "rateOverTime": 0,
        "startLifetime": [0.5, 0.5], "bursts": [{"time": 0, "count": 12}, {"time": 0.1, "count": 3}]})");
    EXPECT_TRUE(fx->isPlaying());  // played on activation
    Step(1);
    EXPECT_EQ(fx->particleCount(), 12);
    Step(6);  // past 0.1 s
    EXPECT_EQ(fx->particleCount(), 15);
    Step(20);  // 0.45 s: the first burst is still alive
    EXPECT_EQ(fx->particleCount(), 15);
    EXPECT_FALSE(fx->isEmitting());
    Step(6);  // 0.55 s: the first burst has died, the second not yet
    EXPECT_EQ(fx->particleCount(), 3);
    EXPECT_TRUE(fx->isPlaying());
    // Now at 39 frames, 0.65 s: the second burst, born at about 0.1 s, has outlived its 0.5 s too,
    // and only with the last particle gone does the effect stop playing.
    Step(6);
    EXPECT_EQ(fx->particleCount(), 0);
    EXPECT_FALSE(fx->isPlaying());
}

TEST_F(EffectsTest, RateEmitsPerSecondAndLoopingRepeatsBursts) {
    ParticleSystem* fx = Effect(R"({"duration": 0.5, "rateOverTime": 30, "startLifetime": [10, 10],
        "bursts": [{"time": 0, "count": 5}]})");
    Step(54);  // 0.9 s: two cycles begun
    // 30 a second for 0.9 s gives 27, and the bursts at 0 and 0.5 s add 5 each, 37 in all; the
    // margin of 1 allows for rounding at a frame's edge.
    EXPECT_NEAR(fx->particleCount(), 27 + 2 * 5, 1);
    EXPECT_TRUE(fx->isPlaying());
}

TEST_F(EffectsTest, StopLetsParticlesFinishClearAndRestartStartOver) {
    ParticleSystem* fx = Effect(R"({"rateOverTime": 60, "startLifetime": [0.5, 0.5]})");
    Step(10);
    const int alive = fx->particleCount();
    ASSERT_GT(alive, 0);
    fx->Stop();
    EXPECT_FALSE(fx->isPlaying());
    Step(1);
    EXPECT_TRUE(fx->IsAlive());  // the particles already out fly on
    EXPECT_LE(fx->particleCount(), alive);
    // With the step above this makes 41 frames, 0.68 s, longer than the 0.5 s that the youngest
    // particle can live.
    Step(40);
    EXPECT_EQ(fx->particleCount(), 0);

    fx->Play();
    Step(10);
    EXPECT_GT(fx->particleCount(), 0);
    // Unlike a plain Stop, Restart drops the live particles at once and begins again from time 0.
    fx->Restart();
    EXPECT_EQ(fx->particleCount(), 0);
    EXPECT_TRUE(fx->isPlaying());
    EXPECT_FLOAT_EQ(fx->time(), 0);
}

TEST_F(EffectsTest, SizeAndColourChangeOverLife) {
    ParticleSystem* fx = Effect(R"({"rateOverTime": 0, "startLifetime": [1, 1], "startSize": [2, 2],
        "sizeOverLifetime": [1, 0], "colorOverLifetimeEnd": [1, 1, 1, 0], "startSpeed": [0, 0],
        "bursts": [{"time": 0, "count": 1}]})");
    Step(1);
    // The burst appears in the first step with age 0, so 30 more frames make it 0.5 s old: size 2
    // * 0.5 = 1, and alpha halfway from 1 to 0. The tolerance is far tighter than one frame of
    // ageing.
    Step(30);  // half its life
    ASSERT_EQ(fx->particleCount(), 1);
    EXPECT_NEAR(fx->particles()[0].size, 1.f, 1e-3f);
    EXPECT_NEAR(fx->particles()[0].color.a, 0.5f, 1e-3f);
}

TEST_F(EffectsTest, PlayOnAwakeWaitsForActivationAndNotForPlay) {
    ParticleSystem* idle = Effect(R"({"playOnAwake": false, "rateOverTime": 60})");
    ParticleSystem* pooled = Effect(R"({"rateOverTime": 60})", false);
    Step(5);
    EXPECT_FALSE(idle->isPlaying());
    EXPECT_EQ(idle->particleCount(), 0);
    EXPECT_FALSE(pooled->isPlaying());
    // The switch to active is what starts it, and at once, before another frame is stepped.
    pooled->gameObject()->SetActive(true);
    EXPECT_TRUE(pooled->isPlaying());
    Step(5);
    EXPECT_GT(pooled->particleCount(), 0);
}

TEST_F(EffectsTest, AOneShotReportsOnceThatItFinishedAndStopReportsNothing) {
    ParticleSystem* fx = Effect(R"({"loop": false, "duration": 0.1, "rateOverTime": 0,
        "startLifetime": [0.2, 0.2], "bursts": [{"time": 0, "count": 4}]})");
    // A looping effect never reaches an end of its own, so its count must stay 0.
    ParticleSystem* looping = Effect(R"({"duration": 0.1, "startLifetime": [0.05, 0.05]})");
    int finished = 0, loopFinished = 0;
    fx->finished.Add(nullptr, [&] { ++finished; });
    looping->finished.Add(nullptr, [&] { ++loopFinished; });
    Step(12);  // 0.2 s: the burst's particles still live
    EXPECT_EQ(finished, 0);
    Step(10);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(fx->isPlaying());
    Step(30);
    EXPECT_EQ(finished, 1);  // once per play
    fx->Play();
    Step(30);
    EXPECT_EQ(finished, 2);
    fx->Play();
    Step(2);
    fx->Stop(true);  // stopped from outside: not finished by itself
    Step(30);
    EXPECT_EQ(finished, 2);
    EXPECT_EQ(loopFinished, 0);
}

TEST_F(EffectsTest, AnEffectSwitchedOffWhileTheOthersRunLeavesThemRunning) {
    // The first effect's end switches off its own object during the particle phase; the
    // effects after it are still simulated in that pass, and every effect counted stays so.
    ParticleSystem* first = Effect(R"({"loop": false, "duration": 0.05, "rateOverTime": 0,
        "startLifetime": [0.05, 0.05], "bursts": [{"time": 0, "count": 1}]})");
    const Handle<GameObject> firstObject(first->gameObject());
    first->finished.Add(first, [firstObject] { firstObject->SetActive(false); });
    std::vector<ParticleSystem*> others;
    for (int i = 0; i < 3; ++i) others.push_back(Effect(R"({"rateOverTime": 60})"));
    auto& effects = RenderEffectsSystem::Get();
    EXPECT_EQ(effects.particleSystemCount(), 4);
    for (int frame = 0; frame < 12; ++frame) {
        std::vector<float> before;
        // Times are sampled every frame so that a skipped update shows up in the very frame in
        // which the first effect ends.
        for (ParticleSystem* o : others) before.push_back(o->time());
        Step(1);
        for (size_t i = 0; i < others.size(); ++i) EXPECT_GT(others[i]->time(), before[i]) << frame;
    }
    EXPECT_FALSE(firstObject->activeSelf());
    EXPECT_EQ(effects.particleSystemCount(), 3);
    // On and off many times: still one entry each.
    for (int i = 0; i < 100; ++i) {
        others[0]->gameObject()->SetActive(false);
        others[0]->gameObject()->SetActive(true);
    }
    Step(1);
    EXPECT_EQ(effects.particleSystemCount(), 3);
}

TEST_F(EffectsTest, TrailLeavesPointsThatFadeAfterItsTimeAndClears) {
    GameObject* go = Live(R"({"name": "Bullet", "components": [{"type": "TrailRenderer",
        "fields": {"time": 0.25, "minVertexDistance": 0.5}}]})");
    auto* trail = go->GetComponent<TrailRenderer>();
    // Each move of 1 unit exceeds the 0.5 minimum, so every frame adds a point; ten frames take
    // 0.17 s, within the trail's 0.25 s, so none has faded yet.
    for (int i = 0; i < 10; ++i) {
        go->transform()->SetPosition({0, 0, i * 1.f});
        Step(1);
    }
    // Points older than 0.25 s (15 frames) are gone; the rest follow the path.
    EXPECT_EQ(trail->positionCount(), 10);
    EXPECT_EQ(trail->points().back().position, glm::vec3(0, 0, 9));
    go->transform()->SetPosition({0, 0, 9.2f});  // too close for a new point
    Step(1);
    EXPECT_EQ(trail->positionCount(), 10);
    Step(15);
    EXPECT_EQ(trail->positionCount(), 1);  // only the point where it stands now
    trail->Clear();
    EXPECT_EQ(trail->positionCount(), 0);
    // 0.125 s is half of the trail's 0.25 s, and the width is answered even with no points left.
    EXPECT_FLOAT_EQ(trail->WidthAt(0.125f), 0.5f);
}

}  // namespace
