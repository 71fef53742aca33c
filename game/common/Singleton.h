#pragma once
// Base of the behaviours that exist once per scene. Instance finds the first active object that
// carries a T on first use, and again once the cached one has been destroyed (a new scene). It
// never creates one, never registers itself and never carries its object into the next scene.
// The base is invisible to the type registry: a T registers with Behaviour as its base.
#include "engine/core/Component.h"
#include "engine/core/World.h"

namespace game {

template <class T>
class Singleton : public engine::Behaviour {
public:
    static T* Instance() {
        if (!instance.IsAlive()) {
            engine::World* w = engine::World::FindCurrent();
            instance = w ? engine::Handle<T>(w->FindObjectOfType<T>()) : engine::Handle<T>();
        }
        return instance.get();
    }

private:
    static inline engine::Handle<T> instance;
};

}  // namespace game
