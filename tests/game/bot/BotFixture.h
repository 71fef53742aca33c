#pragma once
// The game scene up to the menu with the saved level taken away, and a small hand-built track in
// its place: ground, a camera, the squad, a finish far ahead. Tests place track templates on it
// and let the bot play from the menu through the real input path.
#include <functional>
#include <string>

#include "engine/core/Layers.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "game/bot/Autoplay.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/player/PlayerController.h"
#include "tests/game/common/GameTestFixture.h"

namespace bottest {

class BotFixture : public gametest::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        world->LoadSceneNow(1);
        StepUntil([] { return game::GameManager::gameState == game::GameState::Menu; }, 5.f);
        ASSERT_EQ(game::GameManager::gameState, game::GameState::Menu);
        engine::Destroy(game::LevelManager::CurrentLevelObject.get());
        Step();
        level = world->CreateObject("TestLevel");
        Box("Ground", "Ground", {0, -0.1f, 90}, {6, 0.2f, 200}, false);
        auto* finish = Box("Finish", "Area", {0, 1, finishZ}, {6, 2, 1}, true);
        finish->SetTag("Finish");
        engine::GameObject* camera = world->CreateObject("Main Camera", level->transform());
        camera->SetTag("MainCamera");
        camera->AddComponent<engine::Camera>();
        camera->transform()->SetLocalPosition({0, 9, -11});
    }

    engine::GameObject* Box(const std::string& name, const std::string& layer, glm::vec3 position,
                            glm::vec3 size, bool trigger) {
        engine::GameObject* go = world->CreateObject(name, level->transform());
        go->SetLayer(engine::Layers::NameToLayer(layer));
        go->transform()->SetPosition(position);
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->SetSize(size);
        box->SetIsTrigger(trigger);
        box->SetIsStatic(true);
        return go;
    }

    engine::GameObject* Place(const std::string& path, glm::vec3 position,
                              glm::vec3 scale = glm::vec3(1)) {
        engine::GameObject* tmpl = engine::AssetDatabase::Get().LoadTemplate(path);
        const glm::quat none(1, 0, 0, 0);
        engine::GameObject* go = world->Instantiate(tmpl, level->transform(), &position, &none);
        go->transform()->SetLocalScale(scale);
        return go;
    }

    game::PlayerController* Squad() {
        squad =
            Place("templates/player/Squad.json", {0, 0, 0})->GetComponent<game::PlayerController>();
        Step();
        return squad;
    }

    // Lets the bot take the menu (its purchases, the start button) until the run is on.
    game::Autoplay& Start() {
        game::Autoplay& bot = game::Autoplay::Install();
        StepUntil([] { return game::GameManager::gameState == game::GameState::InGame; }, 10.f);
        EXPECT_EQ(game::GameManager::gameState, game::GameState::InGame);
        return bot;
    }
    // Then lets it play until the squad is past `z` or the level ends.
    void RunTo(float z, float seconds = 30.f) {
        StepUntil(
            [&] {
                return squad->transform()->position().z > z || game::GameManager::IsGameFinished();
            },
            seconds);
    }

    void StepUntil(const std::function<bool()>& done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60) && !done(); ++i) Step();
    }

    static constexpr float finishZ = 80;
    engine::GameObject* level = nullptr;
    game::PlayerController* squad = nullptr;
};

}  // namespace bottest
