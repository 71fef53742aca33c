#pragma once
// A headless world with every engine and game type registered, the project's layers, an
// in-memory save store and recording platform services. Header-only: each game test binary
// includes it.
#include "engine/assets/AssetDatabase.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/PublisherSdk.h"
#include "engine/platform/RecordingHapticsBackend.h"
#include "engine/platform/UrlOpener.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UiTypes.h"
#include "game/GameTypes.h"
#include "tests/support/WorldFixture.h"

namespace gametest {

class GameFixture : public testsupport::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        engine::RegisterRenderTypes();
        engine::RegisterUiTypes();
        engine::RegisterAudioTypes();
        engine::RegisterPhysicsTypes();
        engine::RegisterInputTypes();
        game::RegisterGameTypes();
        engine::PlayerPrefs::OpenInMemory();
        engine::PublisherSdk::Reset();
        engine::Haptics::Reset();
        engine::UrlOpener::Reset();
        engine::UrlOpener::StartRecording();
        engine::AssetDatabase::Get().LoadProjectSettings();
    }
    void TearDown() override {
        WorldFixture::TearDown();
        engine::Input::Reset();
        engine::UrlOpener::Reset();
        engine::PublisherSdk::Reset();
        engine::Haptics::Reset();
    }

    // Steps until the unscaled clock has advanced by `seconds` (frames of dt).
    void StepSeconds(float seconds, float dt = 1.f / 60.f) {
        const int frames = static_cast<int>(seconds / dt + 0.5f);
        Step(frames, dt);
    }
    int HapticCount() const {
        auto* r = engine::Haptics::Recorder();
        return r ? r->TotalCount() : 0;
    }
};

}  // namespace gametest
