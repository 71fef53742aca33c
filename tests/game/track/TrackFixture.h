#pragma once
// The game scene up to the menu, plus what the track objects lean on there (the door look, the
// object pool), and helpers to place track templates and the squad in a small test level.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "game/combat/ObjectPooler.h"
#include "game/flow/GameManager.h"
#include "game/flow/PlayerStats.h"
#include "game/player/PlayerController.h"
#include "game/track/ResourceManager.h"
#include "tests/game/common/GameTestFixture.h"

namespace tracktest {

class TrackFixture : public gametest::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        world->LoadSceneNow(1);
        StepSeconds(2.f);
        ASSERT_EQ(game::GameManager::gameState, game::GameState::Menu);
        // The saved level may bring its own squad: the tests place theirs where they need it.
        for (auto* other : world->FindObjectsOfType<game::PlayerController>(true)) {
            engine::Destroy(other->gameObject());
        }
        Step();
        Place("templates/track/ResourceManager.json");
        world->CreateObject("Pooler")->AddComponent<game::G_Pooler::ObjectPooler>();
        level = world->CreateObject("TestLevel");
        startMoney = game::PlayerStats::Money();
    }

    engine::GameObject* Place(const std::string& path, glm::vec3 position = glm::vec3(0),
                              engine::Transform* parent = nullptr) {
        engine::GameObject* tmpl = engine::AssetDatabase::Get().LoadTemplate(path);
        const glm::quat none(1, 0, 0, 0);
        return world->Instantiate(tmpl, parent ? parent : (level ? level->transform() : nullptr),
                                  &position, &none);
    }
    template <class T>
    T* PlaceComponent(const std::string& path, glm::vec3 position = glm::vec3(0)) {
        return Place(path, position)->GetComponent<T>();
    }
    game::PlayerController* Squad(glm::vec3 position = glm::vec3(0)) {
        squad = PlaceComponent<game::PlayerController>("templates/player/Squad.json", position);
        Step();
        return squad;
    }
    // Puts the squad somewhere at once; contacts follow at the next physics step.
    void Teleport(glm::vec3 position, int frames = 2) {
        squad->transform()->SetPosition(position);
        Step(frames);
    }
    int ActiveInPool(const std::string& key) {
        const auto& pools = game::G_Pooler::ObjectPooler::pools();
        const auto it = pools.find(key);
        if (it == pools.end()) return 0;
        return static_cast<int>(
            std::count_if(it->second.poolObjects.begin(), it->second.poolObjects.end(),
                          [](const auto& h) { return h && h->gameObject()->activeInHierarchy(); }));
    }
    static bool Logged(const std::string& part) {
        for (const auto& r : engine::Log::Captured()) {
            if (r.text.find(part) != std::string::npos) return true;
        }
        return false;
    }
    // Money credited since the test started (coins land 0.7 s after they were spawned).
    float MoneyGained() { return game::PlayerStats::Money() - startMoney; }

    engine::GameObject* level = nullptr;
    game::PlayerController* squad = nullptr;
    float startMoney = 0;
};

}  // namespace tracktest
