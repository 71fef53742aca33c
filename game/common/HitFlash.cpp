/*
 * Keeps each flashed material's colours at rest in _flashed and blends from them with a tween
 * running from 1 to 0. Flash records the colours, Apply writes the blend, and Restore puts the
 * colours back and empties the list. A new flash and disabling both go through Restore.
 */
#include "game/common/HitFlash.h"

#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"

namespace game {

void HitFlash::Flash() {
    // Has to run before the colours are read, or a second flash would record half-faded colours as
    // the ones at rest.
    Restore();
    for (engine::Renderer* r : gameObject()->GetComponentsInChildren<engine::Renderer>(false)) {
        if (!r->enabled() || r->sharedMaterials().empty()) continue;
        engine::Material* m = r->materials().front().get();
        if (!m) continue;
        _flashed.push_back(
            {engine::Handle<engine::Material>(m), m->color(), m->GetColor("_EmissionColor")});
    }
    // The callbacks hold a handle, not a bare pointer, so they do nothing once the component is
    // gone.
    const engine::Handle<HitFlash> self(this);
    _tween = engine::Tween::Float(
        1.f, 0.f, duration,
        [self](float amount) {
            if (HitFlash* f = self.get()) f->Apply(amount);
        },
        self);
    _tween.SetEase(engine::Ease::InQuad).OnComplete([self] {
        if (HitFlash* f = self.get()) f->_flashed.clear();
    });
    Apply(1.f);
}

void HitFlash::Apply(float amount) {
    // Exact at both ends: the flash colour at its peak, the very colours at rest afterwards.
    const auto mix = [&](const engine::Color& rest) {
        if (amount <= 0.f) return rest;
        if (amount >= 1.f) return color;
        return engine::Color::Lerp(rest, color, amount);
    };
    for (const Flashed& f : _flashed) {
        engine::Material* m = f.material.get();
        if (!m) continue;
        m->SetColor(mix(f.albedo));
        m->SetColor("_EmissionColor", mix(f.emission));
    }
}

void HitFlash::Restore() {
    _tween.Kill();
    Apply(0.f);
    _flashed.clear();
}

void HitFlash::OnDisable() {
    Restore();
}

}  // namespace game
