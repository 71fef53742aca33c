#pragma once
#include <vector>

#include "engine/core/ComponentCallbacks.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

class GameObject;
class Transform;
class Routine;
class RoutineHandle;

// Anything attached to a game object. Lifecycle (see World.h for the order): Awake once when
// the object is first active in hierarchy (enabled or not), OnEnable/OnDisable on every change
// of "active and enabled", Start once before the first FixedUpdate/Update/LateUpdate, OnDestroy
// only after an Awake.
class Component : public Object, public ComponentCallbacks {
    SPARK_OBJECT(Component, Object)
    static void Reflect(TypeBuilder<Component>& t) { t.Field("enabled", &Component::_enabled); }

    GameObject* gameObject() const { return _gameObject; }
    Transform* transform() const;

    bool enabled() const { return _enabled; }
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const;
    bool awakened() const { return _awakened; }
    bool started() const { return _started; }

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    bool CompareTag(std::string_view tag) const;

    // Starts a routine hosted by this component; the first segment runs inside this call.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle& handle);
    void StopAllCoroutines();

    // Called by the engine the moment Destroy marks this component or its object (colliders
    // leave the physics world here). Not a game callback.
    virtual void OnDestroyMarked() {}

private:
    friend class GameObject;
    friend class World;
    GameObject* _gameObject = nullptr;
    bool _enabled = true;
    bool _awakened = false;
    bool _started = false;
    bool _enabledCalled = false;  // OnEnable delivered and no OnDisable since
    bool _startQueued = false;
    int _updateIndex[3] = {-1, -1, -1};  // positions in the World's per-frame lists
};

// Base of game scripts.
class Behaviour : public Component {
    SPARK_OBJECT(Behaviour, Component)
};

}  // namespace engine
