#pragma once
// Type tests on the UI's hot paths (ray-casts, layout, drawing) through the type registry's
// base chain: a few pointer compares instead of dynamic_cast's name comparisons.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {

template <class T>
T* UiCast(Component* c) {
    return c && c->GetType().IsA(T::StaticType()) ? static_cast<T*>(c) : nullptr;
}

template <class T>
T* UiGetComponent(const GameObject* go) {
    for (Component* c : go->components()) {
        if (T* t = UiCast<T>(c)) return t;
    }
    return nullptr;
}

}  // namespace engine
