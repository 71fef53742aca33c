#pragma once
// A sequence plays tweens on one timeline: appended one after another, joined to run with the
// last appended one, or inserted at a time; intervals and callbacks go in the same way. The
// sequence's own delay, time mode (scaled or unscaled), owner and callbacks govern the whole;
// the nested tweens keep their own ease, delay and callbacks but not their time mode. Nest a
// tween right after making it, before it has run; a nested tween is controlled through its
// sequence (killing the sequence kills them all).
//
//   Sequence s = Sequence::Create(this);
//   s.Append(Tween::Move(node, a, 0.3f)).Join(Tween::Scale(node, 2.f, 0.3f))
//    .AppendInterval(0.5f).AppendCallback([] { ... }).Append(Tween::Move(node, b, 0.3f));
//
// Sequences are linear unless SetEase says otherwise; the ease warps the whole timeline.
#include "engine/tween/Tween.h"

namespace engine {

class Sequence : public Tween {
public:
    Sequence() = default;
    // `owner` (may be null) is the object whose state the sequence's callbacks touch.
    static Sequence Create(Handle<Object> owner);

    Sequence& Append(Tween tween);
    Sequence& Join(Tween tween);
    Sequence& Insert(float atTime, Tween tween);
    Sequence& AppendInterval(float seconds);
    // Pushes everything already in the sequence later by `seconds`.
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(Callback callback);
    Sequence& InsertCallback(float atTime, Callback callback);

private:
    Sequence(uint32_t id, uint32_t generation) : Tween(id, generation) {}
    bool Editable(const char* operation) const;
};

}  // namespace engine
