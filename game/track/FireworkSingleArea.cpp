/*
 * Fire does everything for a plate in one call: it pays, brightens the material and starts one
 * jump tween per rocket. The tweens then call back by rocket index, OnRocketStep to steer along
 * the path and OnRocketBurst to swap the rocket for a pooled effect. Fire has no guard of its own,
 * so the caller must ensure it runs once.
 */
#include "game/track/FireworkSingleArea.h"

#include "engine/core/Random.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tween.h"
#include "game/combat/ObjectPooler.h"
#include "game/common/SoundManager.h"
#include "game/track/TrackMoney.h"

namespace game {

void FireworkSingleArea::Awake() {
    if (engine::MeshRenderer* plate = plateRenderer.get()) _plateMaterialArray = plate->materials();
}

void FireworkSingleArea::Fire() {
    TrackMoney::Pay(PlateMoney, transform()->position());

    // The glow material is the third slot, so a plate with fewer materials keeps its look. A
    // filled array also implies that plateRenderer was set in Awake.
    if (_plateMaterialArray.size() > static_cast<size_t>(GlowSlot)) {
        if (engine::Material* glow = _plateMaterialArray[GlowSlot].get()) {
            // The factor multiplies the current colour, so a second call would brighten it 18
            // times again.
            glow->SetColor("_EmissionColor", glow->GetColor("_EmissionColor") * GlowFactor);
        }
        plateRenderer->SetMaterials(_plateMaterialArray);
    }

    if (!fireworkTransforms.empty() && fireworkTransforms[0]) {
        SoundManager::PlaySound(AudioResourceEnum::FireworkStart, 1.f, false,
                                fireworkTransforms[0].get());
    }
    // Sized before any tween starts, because OnRocketStep reads and writes this array by the same
    // index. Empty rocket slots keep a zero entry so the indices stay aligned.
    _lastPositions.assign(fireworkTransforms.size(), glm::vec3(0));
    for (size_t i = 0; i < fireworkTransforms.size(); ++i) {
        engine::Transform* rocket = fireworkTransforms[i].get();
        if (!rocket) continue;
        _lastPositions[i] = rocket->position();
        const float r = static_cast<float>(engine::Random::Range(-10, 10));
        const engine::Handle<FireworkSingleArea> self(this);
        // The target is relative to where the rocket stands, and r varies its sideways drift
        // between rockets.
        engine::Tween::Jump(rocket, glm::vec3(r, 6, 40), 2.f, 1, 2.f)
            .SetRelative()
            .SetEase(engine::Ease::InQuad)
            .SetOwner(engine::Handle<engine::Object>(this))
            .OnUpdate([self, i] { self->OnRocketStep(i); })
            .OnComplete([self, i] { self->OnRocketBurst(i); });
    }
}

void FireworkSingleArea::OnRocketStep(size_t index) {
    engine::Transform* rocket = fireworkTransforms[index].get();
    if (!rocket) return;
    const glm::vec3 current = rocket->position();
    // This mirrors the last position through the current one: moving from z 10 to z 12 aims at z
    // 14.
    const glm::vec3 ahead = 2.f * current - _lastPositions[index];
    // A rocket that has not moved gives no direction to look in, so it keeps its heading.
    if (ahead != current) rocket->LookAt(ahead);
    _lastPositions[index] = current;
}

void FireworkSingleArea::OnRocketBurst(size_t index) {
    engine::Transform* rocket = fireworkTransforms[index].get();
    if (!rocket) return;
    rocket->gameObject()->SetActive(false);
    auto* burst = G_Pooler::ObjectPooler::GetPoolObject<engine::ParticleSystem>(
        "Firework", rocket->position(), glm::vec3(0));
    if (!burst) return;
    burst->Play();
    SoundManager::PlaySound(AudioResourceEnum::FireworkExplosion, 1.f, false, burst->transform());
}

}  // namespace game
