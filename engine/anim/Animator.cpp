/*
 * Advances a state machine by one step per call and writes the resulting pose to transforms.
 * Controller() is the gate: it notices a swapped asset and rebuilds the parameter values and hook
 * copies, so code that indexes them has to call it first. Entering a state is split in two:
 * EnterState() runs the old state's exit hooks and marks the new one pending, and Evaluate() later
 * runs its enter hooks. Parameters, whatever their type, are held as floats, indexed like the
 * controller's parameter list.
 */
#include "engine/anim/Animator.h"

#include <cmath>
#include <stdexcept>

#include "engine/anim/AnimatorSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {
namespace {
using PType = AnimatorController::Parameter::Type;
const char* TypeName(PType t) {
    switch (t) {
        case PType::Bool:
            return "bool";
        case PType::Trigger:
            return "trigger";
        case PType::Float:
            return "float";
        case PType::Int:
            return "int";
    }
    return "?";
}
// currentStateName() returns a reference, so its empty answer needs an object that outlives the
// call.
const std::string kNoState;
}  // namespace

// Compares the handle's target with the one last bound, so assigning `controller` at run time
// takes effect on the next call. The const getters come through here too, hence the const_cast.
const AnimatorController* Animator::Controller() const {
    const AnimatorController* c = controller.get();
    if (c != _boundController) {
        // A new controller (or a first one): start over with its defaults.
        auto* self = const_cast<Animator*>(this);
        // Set before the calls below, which read it.
        self->_boundController = c;
        self->ResetToDefaults();
        self->_bindings.clear();
        self->_behaviours.clear();
        if (c) {
            // Checks the asset before any hooks are cloned; throws DataError when it is malformed.
            c->compiled();
            self->MakeBehaviourCopies();
        }
    }
    return c;
}

// Adds one list per state, even an empty one, so that a state's index also finds its hooks.
// Cloning keeps data held in a hook separate between animators that share the controller.
void Animator::MakeBehaviourCopies() {
    World& w = World::Current();
    for (const auto& s : _boundController->states) {
        auto& list = _behaviours.emplace_back();
        for (const auto& b : s.behaviours) {
            if (b) list.emplace_back(static_cast<StateMachineBehaviour*>(w.CloneAsset(b.get())));
        }
    }
}

// Leaves no current state, so the next Evaluate() enters the default one. Exit hooks do not run.
void Animator::ResetToDefaults() {
    _values.clear();
    _state = -1;
    _pendingEnter = -1;
    _stateTime = 0;
    const AnimatorController* c = _boundController;
    if (!c) return;
    for (const auto& p : c->parameters) {
        switch (p.type) {
            case PType::Bool:
                _values.push_back(p.defaultBool ? 1.f : 0.f);
                break;
            case PType::Trigger:
                _values.push_back(0.f);
                break;
            case PType::Float:
                _values.push_back(p.defaultFloat);
                break;
            case PType::Int:
                _values.push_back(static_cast<float>(p.defaultInt));
                break;
        }
    }
}

// Setters and getters index _values only after this returns, by which time Controller() has filled
// it for the current controller.
int Animator::ParameterIndex(std::string_view n, PType want, const char* op) const {
    const AnimatorController* c = Controller();
    const int i = c ? c->FindParameter(n) : -1;
    if (i < 0) {
        Log::Warning("{}: {}(\"{}\"): the animator has no such parameter",
                     gameObject() ? gameObject()->name() : name(), op, n);
        return -1;
    }
    const PType have = c->parameters[i].type;
    if (have != want) {
        Log::Warning("{}: {}(\"{}\"): the parameter is a {}", gameObject()->name(), op, n,
                     TypeName(have));
        return -1;
    }
    return i;
}

void Animator::SetBool(std::string_view n, bool v) {
    if (int i = ParameterIndex(n, PType::Bool, "SetBool"); i >= 0) _values[i] = v ? 1.f : 0.f;
}
void Animator::SetTrigger(std::string_view n) {
    if (int i = ParameterIndex(n, PType::Trigger, "SetTrigger"); i >= 0) _values[i] = 1.f;
}
void Animator::ResetTrigger(std::string_view n) {
    if (int i = ParameterIndex(n, PType::Trigger, "ResetTrigger"); i >= 0) _values[i] = 0.f;
}
void Animator::SetFloat(std::string_view n, float v) {
    if (int i = ParameterIndex(n, PType::Float, "SetFloat"); i >= 0) _values[i] = v;
}
void Animator::SetInteger(std::string_view n, int v) {
    if (int i = ParameterIndex(n, PType::Int, "SetInteger"); i >= 0) {
        _values[i] = static_cast<float>(v);
    }
}
bool Animator::GetBool(std::string_view n) const {
    const int i = ParameterIndex(n, PType::Bool, "GetBool");
    return i >= 0 && _values[i] != 0;
}
float Animator::GetFloat(std::string_view n) const {
    const int i = ParameterIndex(n, PType::Float, "GetFloat");
    return i >= 0 ? _values[i] : 0.f;
}
int Animator::GetInteger(std::string_view n) const {
    const int i = ParameterIndex(n, PType::Int, "GetInteger");
    return i >= 0 ? static_cast<int>(_values[i]) : 0;
}
bool Animator::HasParameter(std::string_view n) const {
    const AnimatorController* c = Controller();
    return c && c->FindParameter(n) >= 0;
}

void Animator::Play(std::string_view stateName) {
    const AnimatorController* c = Controller();
    const int s = c ? c->FindState(stateName) : -1;
    if (s < 0) throw std::out_of_range("stateName: no state \"" + std::string(stateName) + "\"");
    EnterState(s);
}

AnimatorStateInfo Animator::GetCurrentStateInfo() const {
    AnimatorStateInfo info;
    const AnimatorController* c = Controller();
    if (!c || _state < 0) return info;
    const auto& s = c->states[_state];
    info.stateIndex = _state;
    info.name = &s.name;
    info.time = _stateTime;
    const AnimationClip* clip = s.clip.get();
    info.length = clip ? clip->duration() : 0;
    info.loop = clip && clip->loop;
    // Not wrapped for loops: 5 s into a 2 s clip gives 2.5. A state without a clip reads 1 at
    // once, so an exit time of up to 1 passes on the first test.
    info.normalizedTime = info.length > 0 ? _stateTime / info.length : 1.f;
    return info;
}

bool Animator::IsInState(std::string_view n) const {
    return GetCurrentStateInfo().IsName(n);
}

const std::string& Animator::currentStateName() const {
    const AnimatorController* c = Controller();
    return c && _state >= 0 ? c->states[_state].name : kNoState;
}

void Animator::EnterState(int s) {
    // A state still pending has not had its enter hooks, so it gets no exit hooks either. Two
    // Play() calls before a step skip the first state's hooks altogether.
    if (_state >= 0 && _pendingEnter < 0 && static_cast<size_t>(_state) < _behaviours.size()) {
        const AnimatorStateInfo info = GetCurrentStateInfo();
        for (auto& b : _behaviours[_state]) {
            if (b) b->OnStateExit(*this, info);
        }
    }
    _state = s;
    _stateTime = 0;
    _pendingEnter = s;
    // Bindings point into the old clip's curves.
    _bindings.clear();
}

bool Animator::ConditionsHold(const AnimatorController::CompiledTransition& t) const {
    using M = AnimatorController::Condition::Mode;
    for (const auto& cond : t.conditions) {
        const float v = _values[cond.parameter];
        bool ok = false;
        switch (cond.mode) {
            case M::If:
                ok = v != 0;
                break;
            case M::IfNot:
                ok = v == 0;
                break;
            case M::Greater:
                ok = v > cond.threshold;
                break;
            case M::Less:
                ok = v < cond.threshold;
                break;
            case M::Equals:
                ok = v == cond.threshold;
                break;
            case M::NotEqual:
                ok = v != cond.threshold;
                break;
        }
        if (!ok) return false;
    }
    if (t.hasExitTime) {
        const AnimatorStateInfo info = GetCurrentStateInfo();
        // On a looping clip, an exit time of 2.5 waits for two and a half plays.
        if (info.normalizedTime < t.exitTime) return false;
    }
    return true;
}

void Animator::BindClip() {
    _bindings.clear();
    const AnimatorController* c = Controller();
    if (!c || _state < 0) return;
    const AnimationClip* clip = c->states[_state].clip.get();
    if (!clip) return;
    for (const auto& curve : clip->curves) {
        Transform* node = curve.path.empty() ? transform() : transform()->Find(curve.path);
        // A missing node is skipped: the clip may be shared by rigs that lack a part.
        if (node) _bindings.push_back({Handle<Transform>(node), &curve});
    }
}

void Animator::ApplyPose() {
    const AnimatorController* c = Controller();
    if (!c || _state < 0) return;
    const AnimationClip* clip = c->states[_state].clip.get();
    if (!clip) return;
    // EnterState() empties the list, so the first pose of a state resolves its paths. If no path
    // matched, the list stays empty and the search repeats each step.
    if (_bindings.empty()) BindClip();
    const float len = clip->duration();
    float t = _stateTime;
    // 5 s into a 2 s clip samples at 1 s when looping and holds at 2 s otherwise.
    if (len > 0) t = clip->loop ? std::fmod(_stateTime, len) : std::min(_stateTime, len);
    for (const Binding& b : _bindings) {
        Transform* node = b.node.get();
        if (!node) continue;
        switch (b.curve->property) {
            case AnimationClip::Property::Position:
                node->SetLocalPosition(AnimationClip::SampleVector(*b.curve, t));
                break;
            case AnimationClip::Property::Rotation:
                node->SetLocalRotation(AnimationClip::SampleRotation(*b.curve, t));
                break;
            case AnimationClip::Property::Scale:
                node->SetLocalScale(AnimationClip::SampleVector(*b.curve, t));
                break;
        }
    }
}

void Animator::Evaluate(float dt) {
    const AnimatorController* c = Controller();
    if (!c) return;
    const auto& compiled = c->compiled();
    if (_state < 0) EnterState(compiled.defaultState);
    // A freshly entered state, from the line above or from Play(), spends this step at time 0 with
    // no transition tested, so its enter hooks run before a transition can leave it.
    if (_pendingEnter < 0) {
        _stateTime += dt * speed * c->states[_state].speed;
        // One transition a frame: from Any first, then from the current state.
        for (int pass = 0; pass < 2; ++pass) {
            bool fired = false;
            for (const auto& t : compiled.transitions) {
                if ((pass == 0) != (t.from < 0)) continue;
                if (pass == 1 && t.from != _state) continue;
                // Otherwise a Bool that stays true would restart the state again and again.
                if (pass == 0 && t.to == _state && !t.canTransitionToSelf) continue;
                if (!ConditionsHold(t)) continue;
                // Reset only once the whole transition holds, so a trigger stays set until a
                // transition can use it. Done before EnterState(), so a trigger set by an exit
                // hook survives.
                for (const auto& cond : t.conditions) {
                    if (c->parameters[cond.parameter].type == PType::Trigger) {
                        _values[cond.parameter] = 0;
                    }
                }
                EnterState(t.to);
                fired = true;
                break;
            }
            if (fired) break;
        }
    }
    if (_pendingEnter >= 0) {
        const int s = _pendingEnter;
        // Cleared before the hooks run: an enter hook may call Play(), which then runs this
        // state's exit hooks and leaves the new state pending for the next step.
        _pendingEnter = -1;
        const AnimatorStateInfo info = GetCurrentStateInfo();
        if (static_cast<size_t>(s) < _behaviours.size()) {
            for (auto& b : _behaviours[s]) {
                if (b) b->OnStateEnter(*this, info);
            }
        }
    } else if (static_cast<size_t>(_state) < _behaviours.size()) {
        const AnimatorStateInfo info = GetCurrentStateInfo();
        for (auto& b : _behaviours[_state]) {
            if (b) b->OnStateUpdate(*this, info);
        }
    }
    // Posed last, so a Play() made by a hook already shows the new state at time 0.
    ApplyPose();
}

void Animator::Awake() {
    // Binds early so that a malformed controller fails here rather than in the first step.
    Controller();
}

void Animator::OnEnable() {
    AnimatorSystem::Get().Add(this);
}

void Animator::OnDisable() {
    AnimatorSystem::Get().Remove(this);
    if (!keepAnimatorStateOnDisable) {
        // The hook copies are kept, as the bound controller has not changed.
        ResetToDefaults();
        _bindings.clear();
    }
}

void Animator::OnDestroy() {
    if (World* w = World::FindCurrent()) {
        // The clones were made for this animator alone, so they are destroyed with it.
        for (auto& list : _behaviours) {
            for (auto& b : list) {
                if (b) w->Destroy(b.get());
            }
        }
    }
    _behaviours.clear();
}

}  // namespace engine
