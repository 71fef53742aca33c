#pragma once
// Tweens: values and node properties animated over time, with eases, delays, scaled or unscaled
// time and callbacks. A Tween is a small handle (copy it freely, keep it in a field); it reads
// as not playing once its tween has finished or was killed, and Kill or Complete on such a
// handle does nothing.
//
//   _fillTween.Kill();  // not completed: the value stays where it got to
//   _fillTween = Tween::Float(_current, target, 0.5f, [this_ = Handle<FillDoor>(this)](float v) {
//       this_->SetFill(v);
//   }, this);
//   Tween::Scale(transform(), glm::vec3(0), 0.4f).SetEase(Ease::InBack)
//       .OnComplete([go = Handle<GameObject>(gameObject())] { go->SetActive(false); });
//   Tween::CompleteAll(transform(), false);  // land running punches, skip their callbacks
//   Tween::PunchScale(transform(), glm::vec3(0.1f), 0.4f, 10, 1.f);
//
// Target and owner. A node tween's target is its node; a generic tween names its target. The
// owner is the object whose state the callbacks touch: for a tween with a target it is the
// target's game object unless SetOwner names another; a float tween or delayed call names its
// owner when it is made (nullptr for none). The tween is killed without callbacks as soon as its
// target or owner is destroyed; one with neither survives scene loads.
//
// Callbacks are InlineFunctions: capture handles and values (never raw pointers or references
// to locals) and keep captures small (48 bytes) so that starting a tween allocates nothing.
//
// Generic tweens (for other modules and the game): Tween::To drives any float, vec2/3/4 or
// Color through a getter and a setter, with a target object for lifetime. Wrap it next to the
// property, for instance
//   // camera field of view (render)
//   Tween::To(camera, [c = Handle<Camera>(camera)] { return c->fieldOfView(); },
//             [c = Handle<Camera>(camera)](float v) { c->SetFieldOfView(v); }, 60.f, 0.6f)
//       .SetEase(Ease::OutQuart);
//   // image alpha (ui)
//   Tween::To(image, [i = Handle<Image>(image)] { return i->color().a; },
//             [i = Handle<Image>(image)](float a) { i->SetColor(i->color().WithAlpha(a)); },
//             0.f, 0.4f).SetDelay(0.8f);
//   // material colour (render): target the material, owner the object that shows it
//   Tween::To(material, getter, setter, Color::Red(), 0.2f).SetOwner(gameObject());
// The getter runs once, when the tween starts (after its delay); the setter at every step.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "engine/core/Object.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Ease.h"
#include "engine/tween/InlineFunction.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenValue.h"

namespace engine {

class Transform;

class Tween {
public:
    enum class RotateMode {
        Shortest,  // slerp to the target orientation, never more than half a turn
        FullTurn,  // Euler angles interpolated as given: (0, 360, 0) from rest is a whole turn
    };

    using Callback = InlineFunction<void()>;

    Tween() = default;

    // ---- state ----
    // Waiting for its delay or running (also while nested in a running sequence).
    bool IsPlaying() const;
    explicit operator bool() const { return IsPlaying(); }
    // Stops the tween. With `complete`, it first jumps to its end and runs its callbacks.
    void Kill(bool complete = false);
    // Jumps to the end value and finishes; the completion callback runs only `withCallbacks`.
    void Complete(bool withCallbacks = true);
    // Own time since it started, delay included; 0 for a finished tween.
    float Elapsed() const;
    float Duration() const;

    // ---- settings (chainable; ignored on a finished tween) ----
    Tween& SetDelay(float seconds);
    Tween& SetEase(Ease ease);
    // Ease by an authored curve: x is the elapsed fraction mapped onto the curve's key range,
    // y the progress (0 at the start value, 1 at the end value).
    Tween& SetEase(const AnimationCurve& curve);
    // Runs on the unscaled frame time (keeps going while the game is paused).
    Tween& SetUnscaled(bool unscaled = true);
    // The end value is an offset from the start value (read when the tween starts).
    Tween& SetRelative(bool relative = true);
    Tween& SetOwner(Handle<Object> owner);
    Tween& OnComplete(Callback callback);
    // After every step (for a float tween, after its step callback).
    Tween& OnUpdate(Callback callback);

    // ---- values ----
    // `onStep` gets the value at every step (the end value exactly on the last one).
    template <class Step>
    static Tween Float(float from, float to, float duration, Step onStep, Handle<Object> owner);
    static Tween DelayedCall(float delay, Callback callback, Handle<Object> owner);
    template <TweenableValue T, class Getter, class Setter>
    static Tween To(Handle<Object> target, Getter getter, Setter setter, const T& to,
                    float duration);

    // ---- nodes (targets must be set: a null node throws MissingReferenceError) ----
    static Tween Move(Transform* node, const glm::vec3& to, float duration);
    static Tween LocalMove(Transform* node, const glm::vec3& to, float duration);
    static Tween MoveX(Transform* node, float to, float duration) {
        return MoveAxis(node, 0, to, duration, false);
    }
    static Tween MoveY(Transform* node, float to, float duration) {
        return MoveAxis(node, 1, to, duration, false);
    }
    static Tween MoveZ(Transform* node, float to, float duration) {
        return MoveAxis(node, 2, to, duration, false);
    }
    static Tween LocalMoveX(Transform* node, float to, float duration) {
        return MoveAxis(node, 0, to, duration, true);
    }
    static Tween LocalMoveY(Transform* node, float to, float duration) {
        return MoveAxis(node, 1, to, duration, true);
    }
    static Tween LocalMoveZ(Transform* node, float to, float duration) {
        return MoveAxis(node, 2, to, duration, true);
    }
    static Tween Scale(Transform* node, const glm::vec3& to, float duration);
    static Tween Scale(Transform* node, float to, float duration) {
        return Scale(node, glm::vec3(to), duration);
    }
    // Euler angles in degrees (roll, then pitch, then yaw), or a quaternion (always the short way).
    static Tween Rotate(Transform* node, const glm::vec3& eulerDegrees, float duration,
                        RotateMode mode = RotateMode::Shortest);
    static Tween Rotate(Transform* node, const glm::quat& to, float duration);
    static Tween LocalRotate(Transform* node, const glm::vec3& eulerDegrees, float duration,
                             RotateMode mode = RotateMode::Shortest);
    static Tween LocalRotate(Transform* node, const glm::quat& to, float duration);
    // Moves to `to` (eased) while hopping `jumps` times `power` high (in the node's up: world y,
    // or the parent's y for a local jump); each hop is a parabola in time. Ends exactly at `to`.
    static Tween Jump(Transform* node, const glm::vec3& to, float power, int jumps, float duration);
    static Tween LocalJump(Transform* node, const glm::vec3& to, float power, int jumps,
                           float duration);
    // Shakes the local position (or scale) out towards start + punch and back, swinging
    // `vibrato` times a second (at least out and back once) with a shrinking amplitude; a swing
    // back goes `elasticity` (0..1) as far past the start as the swing out. Ends exactly at the
    // start value.
    static Tween PunchPosition(Transform* node, const glm::vec3& punch, float duration,
                               int vibrato = 10, float elasticity = 1.f);
    static Tween PunchScale(Transform* node, const glm::vec3& punch, float duration,
                            int vibrato = 10, float elasticity = 1.f);

    // ---- per target (exact object: a node tween's target is the Transform) ----
    // Returns how many tweens were killed or completed. Completing without callbacks lands a
    // punch at its start and a move at its end, silently.
    static int KillAll(const Object* target, bool complete = false);
    static int CompleteAll(const Object* target, bool withCallbacks = true);

    // ---- library settings (of the current world's TweenManager) ----
    static void SetCapacity(int tweens, int sequences);
    static void SetDefaultEase(Ease ease);
    static Ease DefaultEase();

    uint32_t id() const { return _id; }
    uint32_t generation() const { return _generation; }
    friend bool operator==(const Tween& a, const Tween& b) {
        return a._id == b._id && a._generation == b._generation;
    }

protected:
    Tween(uint32_t id, uint32_t generation) : _id(id), _generation(generation) {}
    TweenRecord* Record() const;
    // A tween on a component is owned by the component's game object; on anything else, by the
    // target itself.
    void DefaultOwnerFromTarget();
    static Tween Make(TweenRecord::Kind kind, Transform* node, float duration);
    static Tween MoveAxis(Transform* node, int axis, float to, float duration, bool local);
    static Tween RotateTo(Transform* node, const glm::quat& q, const glm::vec3& euler, bool local,
                          bool fullTurn, float duration);
    static Tween Punch(TweenRecord::Kind kind, Transform* node, const glm::vec3& punch,
                       float duration, int vibrato, float elasticity);

    uint32_t _id = TweenRecord::kNone;
    uint32_t _generation = 0;

    friend class Sequence;
};

template <class Step>
Tween Tween::Float(float from, float to, float duration, Step onStep, Handle<Object> owner) {
    static_assert(std::is_invocable_v<Step&, float>, "the step callback must take the float value");
    uint32_t id;
    TweenRecord& r = TweenManager::Get().Acquire(false, id);
    r.kind = TweenRecord::Kind::Value;
    r.duration = duration > 0.f ? duration : 0.f;
    r.owner = owner;
    r.start = glm::vec4(from, 0.f, 0.f, 0.f);
    r.end = glm::vec4(to, 0.f, 0.f, 0.f);
    r.apply = [s = std::move(onStep)](const glm::vec4& v) mutable { s(v.x); };
    return Tween(id, r.generation);
}

template <TweenableValue T, class Getter, class Setter>
Tween Tween::To(Handle<Object> target, Getter getter, Setter setter, const T& to, float duration) {
    static_assert(std::is_convertible_v<std::invoke_result_t<Getter&>, T>,
                  "the getter must return the tweened value type");
    static_assert(std::is_invocable_v<Setter&, const T&>, "the setter must take the tweened value");
    if (!target) throw MissingReferenceError("Tween::To: the target is missing");
    uint32_t id;
    TweenRecord& r = TweenManager::Get().Acquire(false, id);
    r.kind = TweenRecord::Kind::Value;
    r.duration = duration > 0.f ? duration : 0.f;
    r.target = target;
    r.owner = target;
    r.readStart = true;
    r.end = TweenValue<T>::Pack(to);
    r.read = [g = std::move(getter)]() mutable -> glm::vec4 { return TweenValue<T>::Pack(g()); };
    r.apply = [s = std::move(setter)](const glm::vec4& v) mutable { s(TweenValue<T>::Unpack(v)); };
    Tween t(id, r.generation);
    t.DefaultOwnerFromTarget();
    return t;
}

}  // namespace engine
