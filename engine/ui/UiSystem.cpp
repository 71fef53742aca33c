/*
 * Drives the UI once per phase: input handles layout, widget states and pointer events, and
 * simulate advances fades and particles. Graphics and emitters add themselves to lists of handles
 * and are dropped when finished or gone. Most calls into them run through Guarded, labelled with
 * the step and the object.
 */
#include "engine/ui/UiSystem.h"

#include "engine/core/Guard.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiParticleEmitter.h"

namespace engine {

UiSystem& UiSystem::Get() {
    return World::Current().GetSystem<UiSystem>();
}

void UiSystem::UpdateLayouts() {
    for (const Handle<Canvas>& h : Canvas::enabledCanvases()) {
        if (Canvas* c = h.get(); c && c->isActiveAndEnabled() && c->isRootCanvas())
            Guarded("canvas layout", c, [&] { c->UpdateLayout(); });
    }
}

void UiSystem::OnInput() {
    // Layout comes first, so that the state refresh and pointer handling see current rectangles.
    UpdateLayouts();
    static thread_local std::vector<Selectable*> selectables;
    Selectable::AllSelectables(selectables);
    for (Selectable* s : selectables) Guarded("selectable state", s, [&] { s->RefreshState(); });
    if (EventSystem* es = EventSystem::Find()) Guarded("event system", es, [&] { es->Process(); });
}

void UiSystem::AddFading(Graphic* g) {
    // A second entry would advance the same fade twice per frame.
    for (const Handle<Graphic>& h : _fading) {
        if (h.get() == g) return;
    }
    _fading.emplace_back(g);
}

void UiSystem::AddEmitter(UiParticleEmitter* e) {
    for (const Handle<UiParticleEmitter>& h : _emitters) {
        if (h.get() == e) return;
    }
    _emitters.emplace_back(e);
}

void UiSystem::OnSimulate() {
    const float dt = Time::deltaTime(), udt = Time::unscaledDeltaTime();
    std::erase_if(_fading, [&](const Handle<Graphic>& h) {
        Graphic* g = h.get();
        // The handle yields null once its graphic is gone, so the entry is dropped.
        if (!g) return true;
        g->AdvanceFade(dt, udt);
        return !g->fading();
    });
    std::erase_if(_emitters, [&](const Handle<UiParticleEmitter>& h) {
        UiParticleEmitter* e = h.get();
        if (!e || e->IsDestroyMarked()) return true;
        Guarded("ui particles", e, [&] { e->Simulate(dt, udt); });
        // A finished emitter leaves the list here; its next Play adds it again.
        return !e->IsAlive();
    });
}

}  // namespace engine
