#include "engine/render/RenderEffectsSystem.h"

#include <algorithm>

#include "engine/core/Guard.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"

namespace engine {
namespace {
template <class T>
void AddUnique(std::vector<Handle<T>>& list, T* item) {
    for (const auto& h : list) {
        if (h.get() == item) return;
    }
    list.emplace_back(item);
}
template <class T>
void RemoveItem(std::vector<Handle<T>>& list, T* item) {
    std::erase_if(list, [item](const Handle<T>& h) { return h.get() == item; });
}
}  // namespace

void RenderEffectsSystem::Add(ParticleSystem* p) {
    AddUnique(_particles, p);
}
void RenderEffectsSystem::Remove(ParticleSystem* p) {
    RemoveItem(_particles, p);
}
void RenderEffectsSystem::Add(TrailRenderer* t) {
    AddUnique(_trails, t);
}
void RenderEffectsSystem::Remove(TrailRenderer* t) {
    RemoveItem(_trails, t);
}

void RenderEffectsSystem::OnSimulate() {
    std::erase_if(_particles, [](const Handle<ParticleSystem>& h) { return !h; });
    std::erase_if(_trails, [](const Handle<TrailRenderer>& h) { return !h; });
    const float scaled = Time::deltaTime();
    const float unscaled = Time::unscaledDeltaTime();
    // Index loops: a callback may enable another effect while this runs.
    for (size_t i = 0; i < _particles.size(); ++i) {
        ParticleSystem* p = _particles[i].get();
        if (!p || p->IsDestroyMarked()) continue;
        Guarded("ParticleSystem.Simulate", p,
                [&] { p->Simulate(p->useUnscaledTime ? unscaled : scaled); });
    }
    for (size_t i = 0; i < _trails.size(); ++i) {
        TrailRenderer* t = _trails[i].get();
        if (!t || t->IsDestroyMarked()) continue;
        Guarded("TrailRenderer.Simulate", t, [&] { t->Simulate(scaled); });
    }
}

}  // namespace engine
