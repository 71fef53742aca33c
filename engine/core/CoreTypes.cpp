/*
 * Touches the StaticType of five core types so they can be found by name.
 */
#include "engine/core/CoreTypes.h"

#include "engine/core/GameObject.h"

namespace engine {
void RegisterCoreTypes() {
    (void)Object::StaticType();
    (void)GameObject::StaticType();
    (void)Component::StaticType();
    (void)Behaviour::StaticType();
    (void)Transform::StaticType();
}
}  // namespace engine
