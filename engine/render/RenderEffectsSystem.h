#pragma once
// Steps the particle effects and trails of active objects in the frame's particle phase, after
// LateUpdate, so they start from the poses of the frame.
#include <unordered_map>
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

    // Effects being simulated.
    int particleSystemCount() const { return static_cast<int>(_particles.slots.size()); }

private:
    // Effects in the order they were enabled. Adding and removing take constant time (a pool
    // enables and disables thousands while it is built); a removed entry is emptied in place, so
    // an effect that a callback disables during the loop leaves the others where they are, and
    // the list is compacted before the next pass.
    template <class T>
    struct List {
        std::vector<Handle<T>> items;
        std::unordered_map<const T*, size_t> slots;
        void Add(T* item);
        void Remove(T* item);
        void Compact();
    };
    List<ParticleSystem> _particles;
    List<TrailRenderer> _trails;
};

}  // namespace engine
