#pragma once
// AnimatorController: the state machine an Animator runs, as a data asset.
//
//   {"type": "AnimatorController", "name": "Stickman", "fields": {
//       "parameters": [{"name": "isShocked", "type": "Bool"}, {"name": "Death", "type": "Trigger"},
//                      {"name": "Variant", "type": "Float"}],
//       "defaultState": "Idle",
//       "states": [{"name": "Idle", "clip": {"asset": "anim/Idle.json"}},
//                  {"name": "Shocked", "clip": {...}, "speed": 2},
//                  {"name": "Dead", "behaviours": [{"type": "PlayRandomAnimationWithIndex",
//                                                    "fields": {"length": 3, "keyName":
//                                                    "Variant"}}]}],
//       "transitions": [
//           {"from": "Idle", "to": "Shocked", "conditions": [{"parameter": "isShocked", "mode":
//           "If"}]},
//           {"from": "Shocked", "to": "Idle", "conditions": [{"parameter": "isShocked", "mode":
//           "IfNot"}]},
//           {"from": "Any", "to": "Dead", "conditions": [{"parameter": "Death", "mode": "If"}]},
//           {"from": "Hit", "to": "Idle", "hasExitTime": true, "exitTime": 1}]}}
//
// Transitions switch at once (no cross-fade). Each frame at most one transition fires: those
// from "Any" first, then the current state's, in authored order. A transition fires when all
// its conditions hold and, with hasExitTime, once the state's normalised time has reached
// exitTime. Triggers are consumed by the transition that fires on them.
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/assets/DataAsset.h"

namespace engine {

class AnimatorController : public DataAsset {
    SPARK_OBJECT(AnimatorController, DataAsset)
public:
    struct Parameter {
        enum class Type { Bool, Trigger, Float, Int };
        std::string name;
        Type type = Type::Bool;
        bool defaultBool = false;
        float defaultFloat = 0;
        int defaultInt = 0;
        static void Reflect(TypeBuilder<Parameter>& t);
    };
    struct Condition {
        enum class Mode { If, IfNot, Greater, Less, Equals, NotEqual };
        std::string parameter;
        Mode mode = Mode::If;
        float threshold = 0;
        static void Reflect(TypeBuilder<Condition>& t);
    };
    struct State {
        std::string name;
        Handle<AnimationClip> clip;  // may be none: the state only waits
        float speed = 1;
        std::vector<Handle<StateMachineBehaviour>> behaviours;
        static void Reflect(TypeBuilder<State>& t);
    };
    struct Transition {
        std::string from;  // a state's name, or "Any"
        std::string to;
        std::vector<Condition> conditions;
        bool hasExitTime = false;
        float exitTime = 1;
        bool canTransitionToSelf = false;  // for "Any" transitions
        static void Reflect(TypeBuilder<Transition>& t);
    };

    static void Reflect(TypeBuilder<AnimatorController>& t);

    std::vector<Parameter> parameters;
    std::string defaultState;  // empty: the first state
    std::vector<State> states;
    std::vector<Transition> transitions;

    // Names resolved to indices; built on first use.
    struct CompiledCondition {
        int parameter;
        Condition::Mode mode;
        float threshold;
    };
    struct CompiledTransition {
        int from;  // -1 for Any
        int to;
        std::vector<CompiledCondition> conditions;
        bool hasExitTime;
        float exitTime;
        bool canTransitionToSelf;
    };
    struct Compiled {
        int defaultState = 0;
        std::vector<CompiledTransition> transitions;
    };
    // Checks every name and mode; throws DataError naming the controller and the bad field.
    const Compiled& compiled() const;
    int FindState(std::string_view name) const;      // -1 when none
    int FindParameter(std::string_view name) const;  // -1 when none

private:
    mutable Compiled _compiled;
    mutable bool _isCompiled = false;
};

template <>
struct EnumNames<AnimatorController::Parameter::Type> {
    using T = AnimatorController::Parameter::Type;
    static constexpr std::pair<const char*, T> entries[] = {
        {"Bool", T::Bool}, {"Trigger", T::Trigger}, {"Float", T::Float}, {"Int", T::Int}};
};
template <>
struct EnumNames<AnimatorController::Condition::Mode> {
    using M = AnimatorController::Condition::Mode;
    static constexpr std::pair<const char*, M> entries[] = {
        {"If", M::If},     {"IfNot", M::IfNot},   {"Greater", M::Greater},
        {"Less", M::Less}, {"Equals", M::Equals}, {"NotEqual", M::NotEqual}};
};

inline void AnimatorController::Parameter::Reflect(TypeBuilder<Parameter>& t) {
    t.Field("name", &Parameter::name);
    t.Field("type", &Parameter::type);
    t.Field("defaultBool", &Parameter::defaultBool);
    t.Field("defaultFloat", &Parameter::defaultFloat);
    t.Field("defaultInt", &Parameter::defaultInt);
}
inline void AnimatorController::Condition::Reflect(TypeBuilder<Condition>& t) {
    t.Field("parameter", &Condition::parameter);
    t.Field("mode", &Condition::mode);
    t.Field("threshold", &Condition::threshold);
}
inline void AnimatorController::State::Reflect(TypeBuilder<State>& t) {
    t.Field("name", &State::name);
    t.Field("clip", &State::clip);
    t.Field("speed", &State::speed);
    t.Field("behaviours", &State::behaviours);
}
inline void AnimatorController::Transition::Reflect(TypeBuilder<Transition>& t) {
    t.Field("from", &Transition::from);
    t.Field("to", &Transition::to);
    t.Field("conditions", &Transition::conditions);
    t.Field("hasExitTime", &Transition::hasExitTime);
    t.Field("exitTime", &Transition::exitTime);
    t.Field("canTransitionToSelf", &Transition::canTransitionToSelf);
}
inline void AnimatorController::Reflect(TypeBuilder<AnimatorController>& t) {
    t.Field("parameters", &AnimatorController::parameters);
    t.Field("defaultState", &AnimatorController::defaultState);
    t.Field("states", &AnimatorController::states);
    t.Field("transitions", &AnimatorController::transitions);
}

}  // namespace engine
