#pragma once
// The UI's world system. In the input phase it lays the canvases out for the current screen
// size, refreshes the widgets' states and lets the event system dispatch the pointer; in the
// simulate phase it advances colour fades and UI particles (after LateUpdate, so the frame's
// changes are in).
#include <vector>

#include "engine/core/World.h"

namespace engine {

class Graphic;
class UiParticleEmitter;

class UiSystem : public WorldSystem {
public:
    // The current world's UI system, made on first use.
    static UiSystem& Get();

    void OnInput() override;
    void OnSimulate() override;

    void AddFading(Graphic* g);
    void AddEmitter(UiParticleEmitter* e);

    // Lays out every enabled canvas (also useful after changing the screen size in tests).
    static void UpdateLayouts();

private:
    std::vector<Handle<Graphic>> _fading;
    std::vector<Handle<UiParticleEmitter>> _emitters;
};

}  // namespace engine
