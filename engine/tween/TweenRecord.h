#pragma once
// The state of one tween or sequence, as the TweenManager stores it in its pools. Game code
// never sees a record: it holds a Tween handle (an index and a generation into the pool).
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Object.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Ease.h"
#include "engine/tween/InlineFunction.h"

namespace engine {

struct TweenRecord {
    enum class Kind : uint8_t {
        Value,          // float or generic value through apply (and read for the start value)
        Position,       // world position (all axes, or one when axis >= 0)
        LocalPosition,  // local position (all axes, or one when axis >= 0)
        LocalScale,
        Rotation,  // world rotation
        LocalRotation,
        Jump,  // world-space jump
        LocalJump,
        PunchPosition,  // local position
        PunchScale,     // local scale
        Callback,       // a delayed call, or a callback inside a sequence
        Sequence,
    };
    enum class State : uint8_t {
        Free,    // in the pool's free list
        Active,  // waiting for its delay or running
        Dead,    // finished or killed; freed by the manager when it is safe
    };
    static constexpr uint32_t kNone = 0xffffffffu;

    // --- hot: read every frame ---
    float elapsed = 0.f;  // own time since start, delay included
    float delay = 0.f;
    float duration = 0.f;
    uint32_t generation = 0;
    State state = State::Free;
    Kind kind = Kind::Value;
    Ease ease = Ease::OutQuad;
    bool unscaled = false;
    bool started = false;  // start values captured (after the delay)
    bool relative = false;
    bool useCurve = false;
    bool fullTurn = false;    // rotations: Euler interpolation that may turn beyond 360
    bool readStart = false;   // Value: the start value comes from `read` at start-up
    bool inSequence = false;  // owned by the sequence in `parent`
    int8_t axis = -1;         // single-axis moves
    Handle<Object> target;
    Handle<Object> owner;

    glm::vec4 start{0.f};
    glm::vec4 end{0.f};
    glm::quat startRotation{1, 0, 0, 0};
    glm::quat endRotation{1, 0, 0, 0};
    float jumpPower = 0.f;
    int jumps = 1;  // jumps; for punches the number of swings
    float elasticity = 1.f;

    InlineFunction<void(const glm::vec4&)> apply;
    InlineFunction<void()> onUpdate;
    InlineFunction<void()> onComplete;
    InlineFunction<glm::vec4()> read;
    AnimationCurve curve;

    // --- sequences: children form a list ordered by start position ---
    uint32_t parent = kNone;
    uint32_t nextSibling = kNone;
    uint32_t firstChild = kNone;
    float position = 0.f;      // start inside the parent sequence
    float lastAppended = 0.f;  // sequences: start of the last appended child (for Join)

    void ResetForReuse() {
        elapsed = delay = duration = 0.f;
        state = State::Free;
        kind = Kind::Value;
        unscaled = started = relative = useCurve = fullTurn = readStart = inSequence = false;
        axis = -1;
        target.Reset();
        owner.Reset();
        jumpPower = 0.f;
        jumps = 1;
        elasticity = 1.f;
        apply = nullptr;
        onUpdate = nullptr;
        onComplete = nullptr;
        read = nullptr;
        curve.Clear();
        parent = nextSibling = firstChild = kNone;
        position = lastAppended = 0.f;
    }
};

}  // namespace engine
