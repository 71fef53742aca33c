/*
 * Sets the process-wide frame and tween settings, starts the publisher SDK and waits for its ready
 * callback, which starts the chain of fades that ends in loading the next scene. Each fade drives
 * SetLogoAlpha, so the logo and the graphics under it change together. Callbacks hold handles
 * instead of raw pointers, since they can fire after the scene's objects are gone.
 */
#include "game/flow/LogoSceneController.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/PublisherSdk.h"
#include "engine/tween/Tween.h"

namespace game {

namespace {
engine::Tween FadeLogo(engine::Image* image, LogoSceneController* owner, float to) {
    const engine::Handle<engine::Image> h(image);
    const engine::Handle<LogoSceneController> self(owner);
    return engine::Tween::To(
        engine::Handle<engine::Object>(image), [h] { return h->color.a; },
        [self](float a) {
            if (self) self->SetLogoAlpha(a);
        },
        to, 1.f);
}
}  // namespace

void LogoSceneController::SetLogoAlpha(float alpha) {
    if (engine::Image* logo = logoImage.get()) logo->color = logo->color.WithAlpha(alpha);
    for (const Follower& f : _followers) {
        // A follower authored at 0.5 is drawn at 0.2 while the logo is at 0.4.
        if (engine::Graphic* g = f.graphic.get())
            g->color = g->color.WithAlpha(alpha * f.authoredAlpha);
    }
}

void LogoSceneController::Awake() {
    if (engine::Image* logo = logoImage.get()) {
        for (engine::Graphic* g :
             logo->gameObject()->GetComponentsInChildren<engine::Graphic>(true)) {
            // The authored alpha is recorded before the first SetLogoAlpha; read afterwards, it
            // would already be scaled by the logo's alpha and the follower would stay too faint.
            if (g != logo) _followers.push_back({engine::Handle<engine::Graphic>(g), g->color.a});
        }
        SetLogoAlpha(logo->color.a);
    }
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
    // One second of delay and one of fading, twice over, make up the four seconds. The second fade
    // is created only when the first completes, so it starts from full alpha.
    FadeLogo(logo.get(), this, 1.f)
        .SetDelay(1.f)
        .SetEase(engine::Ease::Linear)
        .OnComplete([logo, self = engine::Handle<LogoSceneController>(this), loadNext] {
            // If either object has gone by now, the chain stops here and loadNext is not called.
            if (!logo || !self) return;
            FadeLogo(logo.get(), self.get(), 0.f)
                .SetDelay(1.f)
                .SetEase(engine::Ease::OutQuad)
                .OnComplete(loadNext);
        });
}

}  // namespace game
