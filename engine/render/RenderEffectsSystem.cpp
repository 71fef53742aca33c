#include "engine/render/RenderEffectsSystem.h"

#include <algorithm>

#include "engine/core/Guard.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"

namespace engine {

template <class T>
void RenderEffectsSystem::List<T>::Add(T* item) {
    const auto [it, added] = slots.emplace(item, items.size());
    if (!added) {
        if (items[it->second].get() == item) return;  // already in
        it->second = items.size();  // the entry of a freed effect at the same address
    }
    items.emplace_back(item);
}

template <class T>
void RenderEffectsSystem::List<T>::Remove(T* item) {
    const auto it = slots.find(item);
    if (it == slots.end()) return;
    items[it->second].Reset();
    slots.erase(it);
}

template <class T>
void RenderEffectsSystem::List<T>::Compact() {
    // Empty entries: removed effects, and effects freed without being removed.
    const auto empty = [](const Handle<T>& h) { return !h; };
    if (std::find_if(items.begin(), items.end(), empty) == items.end()) return;
    std::erase_if(items, empty);
    slots.clear();
    for (size_t i = 0; i < items.size(); ++i) slots.emplace(items[i].get(), i);
}

void RenderEffectsSystem::Add(ParticleSystem* p) {
    _particles.Add(p);
}
void RenderEffectsSystem::Remove(ParticleSystem* p) {
    _particles.Remove(p);
}
void RenderEffectsSystem::Add(TrailRenderer* t) {
    _trails.Add(t);
}
void RenderEffectsSystem::Remove(TrailRenderer* t) {
    _trails.Remove(t);
}

void RenderEffectsSystem::OnSimulate() {
    _particles.Compact();
    _trails.Compact();
    const float scaled = Time::deltaTime();
    const float unscaled = Time::unscaledDeltaTime();
    // Index loops: a callback may enable another effect while this runs (it takes its turn in
    // this pass) or disable one (its entry is emptied, not removed).
    for (size_t i = 0; i < _particles.items.size(); ++i) {
        ParticleSystem* p = _particles.items[i].get();
        if (!p || p->IsDestroyMarked()) continue;
        Guarded("ParticleSystem.Simulate", p,
                [&] { p->Simulate(p->useUnscaledTime ? unscaled : scaled); });
    }
    for (size_t i = 0; i < _trails.items.size(); ++i) {
        TrailRenderer* t = _trails.items[i].get();
        if (!t || t->IsDestroyMarked()) continue;
        Guarded("TrailRenderer.Simulate", t, [&] { t->Simulate(scaled); });
    }
}

}  // namespace engine
