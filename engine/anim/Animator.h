#pragma once
// Animator: runs an AnimatorController on its node, posing the nodes its clips name. It is
// evaluated in the animator phase of the frame (after tweens, before LateUpdate); state-enter
// hooks of the controller's state behaviours fire there.
//
// Disabling the animator (or deactivating its object) resets it to the default state and the
// parameters to their defaults when it is next enabled, unless keepAnimatorStateOnDisable is
// set, in which case it carries on where it was, parameters included.
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

class Animator : public Behaviour {
    SPARK_OBJECT(Animator, Behaviour)
public:
    static void Reflect(TypeBuilder<Animator>& t) {
        t.Field("controller", &Animator::controller);
        t.Field("speed", &Animator::speed);
        t.Field("keepAnimatorStateOnDisable", &Animator::keepAnimatorStateOnDisable);
        t.Field("useUnscaledTime", &Animator::useUnscaledTime);
    }

    Handle<AnimatorController> controller;
    float speed = 1;
    bool keepAnimatorStateOnDisable = false;
    bool useUnscaledTime = false;

    // Unknown names and parameters of another type are logged as warnings and ignored.
    void SetBool(std::string_view name, bool value);
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetFloat(std::string_view name, float value);
    void SetInteger(std::string_view name, int value);
    bool GetBool(std::string_view name) const;
    float GetFloat(std::string_view name) const;
    int GetInteger(std::string_view name) const;
    bool HasParameter(std::string_view name) const;

    // Jumps to a state now (its enter hooks fire in the next animator phase). std::out_of_range
    // ("stateName") when the controller has no such state.
    void Play(std::string_view stateName);
    AnimatorStateInfo GetCurrentStateInfo() const;
    bool IsInState(std::string_view stateName) const;
    const std::string& currentStateName() const;  // empty before the first evaluation

    // This animator's own copy of the first state hook of type T (null when none).
    template <class T>
    T* GetBehaviour() const {
        Controller();
        for (const auto& list : _behaviours) {
            for (const auto& b : list) {
                if (auto* t = dynamic_cast<T*>(b.get())) return t;
            }
        }
        return nullptr;
    }

    // One evaluation step; the animator phase calls it with the frame time.
    void Evaluate(float dt);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct Binding {
        Handle<Transform> node;
        const AnimationClip::Curve* curve;
    };
    const AnimatorController* Controller() const;
    int ParameterIndex(std::string_view name, AnimatorController::Parameter::Type want,
                       const char* op) const;
    void ResetToDefaults();
    void EnterState(int state);
    bool ConditionsHold(const AnimatorController::CompiledTransition& t) const;
    void ApplyPose();
    void BindClip();
    void MakeBehaviourCopies();

    std::vector<float> _values;  // one per parameter (bools and triggers as 0 / 1)
    int _state = -1;
    int _pendingEnter = -1;  // a state entered but whose hooks have not run yet
    float _stateTime = 0;
    std::vector<Binding> _bindings;
    std::vector<std::vector<Handle<StateMachineBehaviour>>> _behaviours;  // per state, own copies
    const AnimatorController* _boundController = nullptr;
};

}  // namespace engine
