#pragma once
// A hook attached to an animator state (not to a scene object). Game code subclasses it and
// authors instances inside a controller's state:
//   "behaviours": [{"type": "PlayRandomAnimationWithIndex", "fields": {"length": 3}}]
// Each animator works on its own copies, so a hook may keep per-animator state. The hooks run
// in the animator phase of the frame.
#include "engine/assets/DataAsset.h"

namespace engine {

class Animator;

struct AnimatorStateInfo {
    int stateIndex = -1;
    const std::string* name = nullptr;
    float time = 0;            // seconds in the state
    float normalizedTime = 0;  // loops counted: 2.5 = the middle of the third loop
    float length = 0;          // the clip's duration in seconds
    bool loop = false;
    bool IsName(std::string_view n) const { return name && *name == n; }
};

class StateMachineBehaviour : public DataAsset {
    SPARK_OBJECT(StateMachineBehaviour, DataAsset)
public:
    virtual void OnStateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*state*/) {}
    virtual void OnStateUpdate(Animator& /*animator*/, const AnimatorStateInfo& /*state*/) {}
    virtual void OnStateExit(Animator& /*animator*/, const AnimatorStateInfo& /*state*/) {}
};

}  // namespace engine
