/*
 * Resolves the names in an authored state machine to indices and rejects what does not fit, so
 * that the animator can run on plain integers. The first successful pass is cached; finding by
 * name is a linear search that gives the first match.
 */
#include "engine/anim/AnimatorController.h"

#include "engine/core/Serialization.h"

namespace engine {

int AnimatorController::FindState(std::string_view n) const {
    for (size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == n) return static_cast<int>(i);
    }
    return -1;
}

int AnimatorController::FindParameter(std::string_view n) const {
    for (size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].name == n) return static_cast<int>(i);
    }
    return -1;
}

const AnimatorController::Compiled& AnimatorController::compiled() const {
    // Edits to the public lists after this point are not picked up. A failed pass caches nothing,
    // so the next call checks again.
    if (_isCompiled) return _compiled;
    // The asset's name is its file's stem unless the file names it otherwise.
    auto fail = [this](const std::string& path, const std::string& msg) -> void {
        throw DataError("animator controller \"" + name() + "\"", path, msg);
    };
    if (states.empty()) fail("/states", "a controller needs at least one state");
    for (size_t i = 0; i < states.size(); ++i) {
        // With states Idle, Hit, Idle, the search for entry 2 finds 0, so entry 2 is reported as
        // the duplicate.
        if (FindState(states[i].name) != static_cast<int>(i)) {
            fail("/states/" + std::to_string(i) + "/name",
                 "duplicate state \"" + states[i].name + "\"");
        }
        if (const AnimationClip* clip = states[i].clip.get()) {
            // The clip's own error is turned into a DataError that points at the state using it.
            try {
                clip->Validate();
            } catch (const std::out_of_range& e) {
                fail("/states/" + std::to_string(i) + "/clip", e.what());
            }
        }
    }
    Compiled c;
    // An empty name keeps index 0, the first state.
    if (!defaultState.empty()) {
        c.defaultState = FindState(defaultState);
        if (c.defaultState < 0) fail("/defaultState", "no state named \"" + defaultState + "\"");
    }
    for (size_t ti = 0; ti < transitions.size(); ++ti) {
        const Transition& t = transitions[ti];
        const std::string at = "/transitions/" + std::to_string(ti);
        CompiledTransition ct{-1, -1, {}, t.hasExitTime, t.exitTime, t.canTransitionToSelf};
        if (t.from != "Any") {
            ct.from = FindState(t.from);
            if (ct.from < 0) fail(at + "/from", "no state named \"" + t.from + "\"");
        }
        ct.to = FindState(t.to);
        if (ct.to < 0) fail(at + "/to", "no state named \"" + t.to + "\"");
        for (size_t ci = 0; ci < t.conditions.size(); ++ci) {
            const Condition& cond = t.conditions[ci];
            const std::string cat = at + "/conditions/" + std::to_string(ci);
            const int p = FindParameter(cond.parameter);
            if (p < 0) fail(cat + "/parameter", "no parameter named \"" + cond.parameter + "\"");
            using T = Parameter::Type;
            using M = Condition::Mode;
            const T type = parameters[p].type;
            const bool flag = type == T::Bool || type == T::Trigger;
            // Flags take If or IfNot, numbers Greater or Less. Exact tests are left to Int, so
            // Equals on a Float fails.
            const bool ok =
                flag ? (cond.mode == M::If || cond.mode == M::IfNot)
                     : (cond.mode == M::Greater || cond.mode == M::Less ||
                        ((cond.mode == M::Equals || cond.mode == M::NotEqual) && type == T::Int));
            if (!ok) fail(cat + "/mode", "mode does not suit parameter \"" + cond.parameter + "\"");
            if (type == T::Trigger && cond.mode == M::IfNot) {
                fail(cat + "/mode", "a trigger can only be waited for (If)");
            }
            ct.conditions.push_back({p, cond.mode, cond.threshold});
        }
        // It would otherwise fire the first time it was tested.
        if (ct.conditions.empty() && !ct.hasExitTime) {
            fail(at, "a transition needs a condition or an exit time");
        }
        // Kept in authored order, which decides which of several ready transitions fires first.
        c.transitions.push_back(std::move(ct));
    }
    _compiled = std::move(c);
    _isCompiled = true;
    return _compiled;
}

}  // namespace engine
