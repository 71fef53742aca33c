#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputBackend.h"

namespace {

using Key = engine::Input::Key;

class KeyWatcher : public engine::Behaviour {
    SPARK_OBJECT(KeyWatcher, engine::Behaviour)
    void Update() override { downFrames.push_back(engine::Input::GetKeyDown(Key::C)); }
    std::vector<bool> downFrames;
};

TEST(InputInAWorld, EachScriptedGroupIsOneFrameOfTheWorld) {
    engine::World world;
    auto& script = engine::Input::Install<engine::ScriptedInputBackend>();
    auto* watcher = engine::GameObject::Create("Watcher")->AddComponent<KeyWatcher>();
    script.Then().KeyPress(Key::C);
    for (int i = 0; i < 4; ++i) world.Step(1.f / 60);
    EXPECT_EQ(watcher->downFrames, (std::vector<bool>{false, true, false, false}));
    engine::Statics::ResetAll();
    EXPECT_EQ(engine::Input::backend(), nullptr);
}

// Frame numbers start again in every world, and so does the input: whatever the world before
// sampled (here its frame 1, with the pointer left held and nothing reset), the next world's
// frame 1 is sampled and starts from idle.
TEST(InputInAWorld, ANewWorldSamplesItsOwnFirstFrameFromIdle) {
    {
        engine::World first;
        engine::Input::Install<engine::ScriptedInputBackend>().Press({10, 10}).KeyDown(Key::A);
        first.Step(1.f / 60);
        ASSERT_TRUE(engine::Input::PointerHeld());
    }
    EXPECT_FALSE(engine::Input::PointerHeld());  // outside a world: idle
    engine::World second;
    engine::Input::Install<engine::ScriptedInputBackend>().KeyDown(Key::C);
    second.Step(1.f / 60);
    EXPECT_TRUE(engine::Input::GetKeyDown(Key::C));
    EXPECT_FALSE(engine::Input::GetKey(Key::A));
    EXPECT_FALSE(engine::Input::PointerHeld());
    engine::Input::Reset();
}

}  // namespace
