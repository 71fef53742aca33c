#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputBackend.h"

namespace {

class KeyWatcher : public engine::Behaviour {
    SPARK_OBJECT(KeyWatcher, engine::Behaviour)
    void Update() override {
        downFrames.push_back(engine::Input::GetKeyDown(engine::Input::Key::C));
    }
    std::vector<bool> downFrames;
};

TEST(InputInAWorld, EachScriptedGroupIsOneFrameOfTheWorld) {
    engine::World world;
    auto& script = engine::Input::Install<engine::ScriptedInputBackend>();
    auto* watcher = engine::GameObject::Create("Watcher")->AddComponent<KeyWatcher>();
    script.Then().KeyPress(engine::Input::Key::C);
    for (int i = 0; i < 4; ++i) world.Step(1.f / 60);
    EXPECT_EQ(watcher->downFrames, (std::vector<bool>{false, true, false, false}));
    engine::Statics::ResetAll();
    EXPECT_EQ(engine::Input::backend(), nullptr);
}

}  // namespace
