/*
 * Builds a timeline by editing a sequence's record and nesting tweens into it through the manager.
 * The builders first ask Editable, then place the new item by the sequence's current length, the
 * last appended start or a given time, and return the sequence for chaining.
 */
#include "engine/tween/Sequence.h"

#include "engine/core/Log.h"

namespace engine {

Sequence Sequence::Create(Handle<Object> owner) {
    uint32_t id;
    TweenRecord& r = TweenManager::Get().Acquire(true, id);
    r.owner = owner;
    return Sequence(id, r.generation);
}

bool Sequence::Editable(const char* operation) const {
    const TweenRecord* r = Record();
    if (!r) return false;
    // Time spent in the sequence's own delay counts as having run.
    if (r->started || r->elapsed > 0.f) {
        Log::Error("Sequence::{}: the sequence has already run", operation);
        return false;
    }
    return true;
}

Sequence& Sequence::Append(Tween tween) {
    if (!Editable("Append") || !tween.Record()) return *this;
    TweenRecord* r = Record();
    // Read before Nest, which lengthens the sequence. After a 0.3 s tween and a 0.5 s interval,
    // this one starts at 0.8.
    const float at = r->duration;
    if (TweenManager::Get().Nest(_id, tween._id, at)) r->lastAppended = at;
    return *this;
}

Sequence& Sequence::Join(Tween tween) {
    if (!Editable("Join") || !tween.Record()) return *this;
    TweenManager::Get().Nest(_id, tween._id, Record()->lastAppended);
    return *this;
}

Sequence& Sequence::Insert(float atTime, Tween tween) {
    if (!Editable("Insert") || !tween.Record()) return *this;
    TweenManager::Get().Nest(_id, tween._id, atTime);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (!Editable("AppendInterval")) return *this;
    if (seconds > 0.f) Record()->duration += seconds;
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    if (!Editable("PrependInterval")) return *this;
    if (seconds > 0.f) TweenManager::Get().ShiftChildren(_id, seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(Callback callback) {
    // InsertCallback checks again, but without this test Record() could be null below.
    if (!Editable("AppendCallback")) return *this;
    return InsertCallback(Record()->duration, std::move(callback));
}

Sequence& Sequence::InsertCallback(float atTime, Callback callback) {
    // Checked before the call is made, since a delayed call that is not nested would fire by
    // itself.
    if (!Editable("InsertCallback")) return *this;
    // A callback is a nested delayed call of no length; a sequence's owner governs it.
    Tween call = Tween::DelayedCall(0.f, std::move(callback), nullptr);
    TweenManager::Get().Nest(_id, call._id, atTime);
    return *this;
}

}  // namespace engine
