#pragma once
// Steps the particle effects and trails of active objects in the frame's particle phase, after
// LateUpdate, so they start from the poses of the frame.
#include <vector>

#include "engine/core/World.h"

namespace engine {

class ParticleSystem;
class TrailRenderer;

class RenderEffectsSystem : public WorldSystem {
public:
    static RenderEffectsSystem& Get() { return World::Current().GetSystem<RenderEffectsSystem>(); }

    void Add(ParticleSystem* p);
    void Remove(ParticleSystem* p);
    void Add(TrailRenderer* t);
    void Remove(TrailRenderer* t);

    void OnSimulate() override;

private:
    std::vector<Handle<ParticleSystem>> _particles;
    std::vector<Handle<TrailRenderer>> _trails;
};

}  // namespace engine
