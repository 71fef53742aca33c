#include "game/flow/LogoSceneController.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/PublisherSdk.h"
#include "engine/tween/Tween.h"

namespace game {

namespace {
engine::Tween FadeLogo(engine::Image* image, float to) {
    const engine::Handle<engine::Image> h(image);
    return engine::Tween::To(
        engine::Handle<engine::Object>(image), [h] { return h->color.a; },
        [h](float a) { h->color = h->color.WithAlpha(a); }, to, 1.f);
}
}  // namespace

void LogoSceneController::Awake() {
    engine::Time::SetTargetFrameRate(60);
    engine::Time::SetVSyncCount(0);
    engine::Tween::SetCapacity(250, 25);
    // Registered before the SDK starts, so a readiness reported during its start is not missed.
    const engine::Handle<LogoSceneController> self(this);
    engine::PublisherSdk::SetReadyCallback([self] {
        if (self.IsAlive()) self->OnOrbeluneReady();
    });
    engine::PublisherSdk::Initialize();
}

void LogoSceneController::OnOrbeluneReady() {
    const engine::Handle<engine::Image> logo = logoImage;
    const auto loadNext = [] {
        engine::World& world = engine::World::Current();
        world.LoadScene(world.activeScene().buildIndex() + 1);
    };
    if (!logo) {
        // Without a logo the timing stays the same: four seconds, then the game scene.
        engine::Tween::DelayedCall(4.f, loadNext, engine::Handle<engine::Object>(this));
        return;
    }
    FadeLogo(logo.get(), 1.f)
        .SetDelay(1.f)
        .SetEase(engine::Ease::Linear)
        .OnComplete([logo, loadNext] {
            if (!logo) return;
            FadeLogo(logo.get(), 0.f)
                .SetDelay(1.f)
                .SetEase(engine::Ease::OutQuad)
                .OnComplete(loadNext);
        });
}

}  // namespace game
