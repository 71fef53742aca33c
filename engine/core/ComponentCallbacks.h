#pragma once
// The callbacks the engine makes on components. They sit in their own base so the type
// registry can tell at compile time which of them a class overrides, and keep per-frame lists
// only of the components that need them.
namespace engine {

class Collider;    // defined by the physics module
struct Collision;  // defined by the physics module

class ComponentCallbacks {
public:
    virtual ~ComponentCallbacks() = default;
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Contacts reach every component of both objects, enabled or not.
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
};

enum CallbackBits : unsigned {
    kCallsUpdate = 1u << 0,
    kCallsLateUpdate = 1u << 1,
    kCallsFixedUpdate = 1u << 2,
};

}  // namespace engine
