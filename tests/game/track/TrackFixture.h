#pragma once
// The game scene up to the menu, plus what the track objects lean on there (the door look, the
// object pool), and helpers to place track templates and the squad in a small test level.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/AudioService.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Haptics.h"
#include "game/combat/ObjectPooler.h"
#include "game/common/SoundManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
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
        // An empty track: the saved level goes (its squad, camera and track objects with it),
        // and each test places what it needs.
        game::LevelManager::Instance()->UnLoadLevel();
        Step();
        ASSERT_EQ(world->FindObjectOfType<game::PlayerController>(true), nullptr);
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
    // How often a cue has started playing in this test (the headless sound log).
    int CuePlays(game::AudioResourceEnum cue) {
        const engine::AudioClip* clip = game::SoundManager::GetAudioClip(cue);
        auto* log =
            world->GetSystem<engine::AudioService>().backendAs<engine::RecordingAudioBackend>();
        if (!clip || !log) return -1;
        return static_cast<int>(std::count_if(log->log().begin(), log->log().end(), [&](auto& e) {
            return e.kind == engine::RecordingAudioBackend::Entry::Kind::Start &&
                   e.clip == clip->name();
        }));
    }
    int HapticsOf(engine::Haptics::Preset preset) {
        auto* r = engine::Haptics::Recorder();
        return r ? r->Count(preset) : 0;
    }
    // Money credited since the test started (coins land 0.7 s after they were spawned).
    float MoneyGained() { return game::PlayerStats::Money() - startMoney; }

    engine::GameObject* level = nullptr;
    game::PlayerController* squad = nullptr;
    float startMoney = 0;
};

}  // namespace tracktest
