/*
 * Turns the public calls into edits of pooled records. A factory takes a record from the manager,
 * fills in its kind, length, goal and owner, and returns the id and generation as the handle. The
 * node's values are not read or changed yet; that waits until the tween starts. Settings and
 * controls look the record up again through Record(), so a call on a handle whose tween has ended
 * falls through quietly.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Transform.h"

namespace engine {

using Kind = TweenRecord::Kind;

// Null when there is no current world or manager, or when the record has ended or now carries
// another generation. Look it up again after anything that may run callbacks, as they can end the
// tween.
TweenRecord* Tween::Record() const {
    TweenManager* m = TweenManager::Find();
    return m ? m->Find(_id, _generation) : nullptr;
}

bool Tween::IsPlaying() const {
    return Record() != nullptr;
}

void Tween::Kill(bool complete) {
    if (Record()) TweenManager::Get().Kill(_id, complete);
}

void Tween::Complete(bool withCallbacks) {
    if (Record()) TweenManager::Get().Complete(_id, withCallbacks);
}

float Tween::Elapsed() const {
    const TweenRecord* r = Record();
    return r ? r->elapsed : 0.f;
}

float Tween::Duration() const {
    const TweenRecord* r = Record();
    return r ? r->duration : 0.f;
}

Tween& Tween::SetDelay(float seconds) {
    // Nest reads the delay when it measures the sequence, so set it before nesting; a later change
    // does not lengthen the sequence.
    if (TweenRecord* r = Record()) r->delay = seconds > 0.f ? seconds : 0.f;
    return *this;
}

Tween& Tween::SetEase(Ease ease) {
    if (TweenRecord* r = Record()) {
        r->ease = ease;
        // EasedFraction prefers the curve while this flag is set, so choosing a named ease has to
        // clear it.
        r->useCurve = false;
    }
    return *this;
}

Tween& Tween::SetEase(const AnimationCurve& curve) {
    if (TweenRecord* r = Record()) {
        r->curve = curve;  // reuses the record's reserved key storage
        r->useCurve = true;
    }
    return *this;
}

Tween& Tween::SetUnscaled(bool unscaled) {
    if (TweenRecord* r = Record()) r->unscaled = unscaled;
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    // Startup reads this once to turn the offset into an end value; changing it after the start
    // has no effect.
    if (TweenRecord* r = Record()) r->relative = relative;
    return *this;
}

Tween& Tween::SetOwner(Handle<Object> owner) {
    if (TweenRecord* r = Record()) r->owner = owner;
    return *this;
}

Tween& Tween::OnComplete(Callback callback) {
    if (TweenRecord* r = Record()) r->onComplete = std::move(callback);
    return *this;
}

Tween& Tween::OnUpdate(Callback callback) {
    if (TweenRecord* r = Record()) r->onUpdate = std::move(callback);
    return *this;
}

void Tween::DefaultOwnerFromTarget() {
    TweenRecord* r = Record();
    if (!r) return;
    Object* target = r->target.get();
    // A component that has no game object takes the other branch and is itself the owner.
    if (auto* c = dynamic_cast<Component*>(target); c && c->gameObject()) {
        r->owner = Handle<Object>(c->gameObject());
    } else {
        r->owner = r->target;
    }
}

// ---------------------------------------------------------------- values

Tween Tween::DelayedCall(float delay, Callback callback, Handle<Object> owner) {
    uint32_t id;
    TweenRecord& r = TweenManager::Get().Acquire(false, id);
    // This kind has no value to apply: once the delay is over, Run goes straight to Finish, which
    // fires onComplete.
    r.kind = Kind::Callback;
    r.delay = delay > 0.f ? delay : 0.f;
    r.owner = owner;
    r.onComplete = std::move(callback);
    return Tween(id, r.generation);
}

// ---------------------------------------------------------------- nodes

Tween Tween::Make(Kind kind, Transform* node, float duration) {
    if (!node) throw MissingReferenceError("tween: the target node is missing");
    uint32_t id;
    TweenRecord& r = TweenManager::Get().Acquire(false, id);
    r.kind = kind;
    // Negative and NaN lengths become 0, and such a tween lands on its end at its first step.
    r.duration = duration > 0.f ? duration : 0.f;
    r.target = Handle<Object>(node);
    r.owner = Handle<Object>(node->gameObject());
    return Tween(id, r.generation);
}

Tween Tween::Move(Transform* node, const glm::vec3& to, float duration) {
    Tween t = Make(Kind::Position, node, duration);
    // The record cannot be missing here: it was just acquired and nothing has run since.
    t.Record()->end = glm::vec4(to, 0.f);
    return t;
}

Tween Tween::LocalMove(Transform* node, const glm::vec3& to, float duration) {
    Tween t = Make(Kind::LocalPosition, node, duration);
    t.Record()->end = glm::vec4(to, 0.f);
    return t;
}

Tween Tween::MoveAxis(Transform* node, int axis, float to, float duration, bool local) {
    Tween t = Make(local ? Kind::LocalPosition : Kind::Position, node, duration);
    TweenRecord* r = t.Record();
    r->axis = static_cast<int8_t>(axis);
    // Just this component is a goal; Startup fills in the others from the node's position at that
    // time.
    r->end[axis] = to;
    return t;
}

Tween Tween::Scale(Transform* node, const glm::vec3& to, float duration) {
    Tween t = Make(Kind::LocalScale, node, duration);
    t.Record()->end = glm::vec4(to, 0.f);
    return t;
}

Tween Tween::RotateTo(Transform* node, const glm::quat& q, const glm::vec3& euler, bool local,
                      bool fullTurn, float duration) {
    Tween t = Make(local ? Kind::LocalRotation : Kind::Rotation, node, duration);
    TweenRecord* r = t.Record();
    // The goal is stored in both forms. A full turn interpolates the Euler angles, the shortest
    // way slerps to the quaternion, and Startup and Apply choose by this flag.
    r->fullTurn = fullTurn;
    r->end = glm::vec4(euler, 0.f);
    r->endRotation = q;
    return t;
}

Tween Tween::Rotate(Transform* node, const glm::vec3& euler, float duration, RotateMode mode) {
    return RotateTo(node, EulerToQuat(euler), euler, false, mode == RotateMode::FullTurn, duration);
}

Tween Tween::Rotate(Transform* node, const glm::quat& to, float duration) {
    return RotateTo(node, to, QuatToEuler(to), false, false, duration);
}

Tween Tween::LocalRotate(Transform* node, const glm::vec3& euler, float duration, RotateMode mode) {
    return RotateTo(node, EulerToQuat(euler), euler, true, mode == RotateMode::FullTurn, duration);
}

Tween Tween::LocalRotate(Transform* node, const glm::quat& to, float duration) {
    return RotateTo(node, to, QuatToEuler(to), true, false, duration);
}

Tween Tween::Jump(Transform* node, const glm::vec3& to, float power, int jumps, float duration) {
    Tween t = Make(Kind::Jump, node, duration);
    TweenRecord* r = t.Record();
    r->end = glm::vec4(to, 0.f);
    r->jumpPower = power;
    // JumpArc multiplies by this count, so 0 would flatten the path; at least one hop is kept.
    r->jumps = std::max(1, jumps);
    return t;
}

Tween Tween::LocalJump(Transform* node, const glm::vec3& to, float power, int jumps,
                       float duration) {
    Tween t = Make(Kind::LocalJump, node, duration);
    TweenRecord* r = t.Record();
    r->end = glm::vec4(to, 0.f);
    r->jumpPower = power;
    r->jumps = std::max(1, jumps);
    return t;
}

Tween Tween::Punch(Kind kind, Transform* node, const glm::vec3& punch, float duration, int vibrato,
                   float elasticity) {
    Tween t = Make(kind, node, duration);
    TweenRecord* r = t.Record();
    r->end = glm::vec4(punch, 0.f);
    // Swings are counted over the whole length: vibrato 10 for 0.4 s gives 4. Vibrato 1 for 0.5 s
    // rounds to 1 and is raised to 2, one swing out and one back. PunchWave divides by this count,
    // so it must not be 0.
    const float swings = std::round(static_cast<float>(std::max(vibrato, 0)) * t.Duration());
    r->jumps = std::max(2, static_cast<int>(swings));
    r->elasticity = std::clamp(elasticity, 0.f, 1.f);
    return t;
}

Tween Tween::PunchPosition(Transform* node, const glm::vec3& punch, float duration, int vibrato,
                           float elasticity) {
    return Punch(Kind::PunchPosition, node, punch, duration, vibrato, elasticity);
}

Tween Tween::PunchScale(Transform* node, const glm::vec3& punch, float duration, int vibrato,
                        float elasticity) {
    return Punch(Kind::PunchScale, node, punch, duration, vibrato, elasticity);
}

// ---------------------------------------------------------------- per target, settings

int Tween::KillAll(const Object* target, bool complete) {
    TweenManager* m = TweenManager::Find();
    return m ? m->KillAll(target, complete) : 0;
}

int Tween::CompleteAll(const Object* target, bool withCallbacks) {
    TweenManager* m = TweenManager::Find();
    return m ? m->CompleteAll(target, withCallbacks) : 0;
}

void Tween::SetCapacity(int tweens, int sequences) {
    TweenManager::Get().SetCapacity(tweens, sequences);
}

void Tween::SetDefaultEase(Ease ease) {
    TweenManager::Get().SetDefaultEase(ease);
}

Ease Tween::DefaultEase() {
    return TweenManager::Get().defaultEase();
}

}  // namespace engine
