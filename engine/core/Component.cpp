/*
 * Connects a component to its object and the current World: enabled changes and coroutines are
 * handed to the World, while queries read the component's own flags and its game object.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

Transform* Component::transform() const {
    return _gameObject ? _gameObject->transform() : nullptr;
}

void Component::SetEnabled(bool value) {
    // Setting the same value again is not reported, and in a template or without an object the
    // flag is just stored.
    if (_enabled == value) return;
    _enabled = value;
    if (_gameObject && !_gameObject->isTemplate()) World::Current().OnEnabledChanged(this);
}

bool Component::isActiveAndEnabled() const {
    return _enabled && _gameObject && _gameObject->activeInHierarchy() && !IsDestroyMarked();
}

bool Component::CompareTag(std::string_view tag) const {
    return _gameObject->CompareTag(tag);
}

RoutineHandle Component::StartCoroutine(Routine routine) {
    return World::Current().StartRoutine(this, std::move(routine));
}
void Component::StopCoroutine(RoutineHandle& handle) {
    World::Current().StopRoutine(handle);
}
void Component::StopAllCoroutines() {
    World::Current().StopRoutinesOf(this);
}

}  // namespace engine
