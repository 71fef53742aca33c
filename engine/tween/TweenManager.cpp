/*
 * Runs the tweens: hands out pooled records, steps them from OnTweens and takes them back when
 * they end. The active list holds id and generation pairs; Advance or AdvanceSequence moves time
 * on, Startup reads start values, Apply writes the eased value, and Finish ends the record and
 * fires its callback. Callbacks can start, kill or complete tweens in the middle of this, so
 * ending has two steps: a record is first marked dead, and is released once no code up the stack
 * may still use it. Nested tweens are stepped and released through their sequence.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/Easing.h"

namespace engine {

namespace {

using Kind = TweenRecord::Kind;
using State = TweenRecord::State;

// Displacement of a punch at eased fraction x: `swings` half-waves, the k-th with amplitude
// 1 - k / swings, the backward ones scaled by the elasticity. Exactly 0 at both ends.
float PunchWave(float x, int swings, float elasticity) {
    if (!(x > 0.f) || x >= 1.f) return 0.f;
    // Position counted in half-waves. With 2 swings, x = 0.25 gives s = 0.5, k = 0 and the full
    // height 1; x = 0.75 gives s = 1.5, k = 1, amplitude 0.5 and so -0.5 times the elasticity.
    const float s = x * static_cast<float>(swings);
    const float k = std::floor(s);
    const float amplitude = 1.f - k / static_cast<float>(swings);
    const float wave = std::sin(std::numbers::pi_v<float> * (s - k));
    const bool back = (static_cast<int>(k) & 1) != 0;
    return amplitude * wave * (back ? -elasticity : 1.f);
}

// Height of a jump at linear fraction u of its time: one parabola per hop, 1 at each apex.
float JumpArc(float u, int jumps) {
    if (!(u > 0.f) || u >= 1.f) return 0.f;
    // With 2 jumps, u = 0.25 gives f = 0.5 and height 1, and u = 0.5 gives f = 0, back on the
    // ground between the hops.
    const float phase = u * static_cast<float>(jumps);
    const float f = phase - std::floor(phase);
    return 4.f * f * (1.f - f);
}

// Holds releases back while records may be on the stack, also if something unexpected throws.
class BusyScope {
public:
    // A count, not a flag, because scopes nest: completing a sequence completes its children, and
    // a completion callback may complete other tweens.
    explicit BusyScope(int& busy) : _busy(busy) { ++_busy; }
    ~BusyScope() { --_busy; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    int& _busy;
};

glm::vec3 Xyz(const glm::vec4& v) {
    return {v.x, v.y, v.z};
}

// Valid just for the node kinds, whose target Make sets from a Transform. A Value tween may target
// another type of object, which this cast would not notice.
Transform* NodeOf(const TweenRecord& r) {
    return static_cast<Transform*>(r.target.get());
}

}  // namespace

// ---------------------------------------------------------------- pool

void TweenManager::Pool::Grow(int newCapacity) {
    // Records live in blocks that are not moved, so references to them stay good when a callback
    // starts a tween that makes the pool grow. The pool does not shrink: a smaller request is
    // ignored.
    const int old = capacity();
    if (newCapacity <= old) return;
    const int added = newCapacity - old;
    auto block = std::make_unique<TweenRecord[]>(static_cast<size_t>(added));
    _records.reserve(static_cast<size_t>(newCapacity));
    for (int i = 0; i < added; ++i) {
        block[i].curve.Reserve(kReservedCurveKeys);
        _records.push_back(&block[i]);
    }
    _blocks.push_back(std::move(block));
    // The free list is a stack: new indices go underneath the free ones already there, highest
    // first, so that low indices are handed out first.
    std::vector<uint32_t> fresh;
    fresh.reserve(static_cast<size_t>(newCapacity));
    for (int i = newCapacity - 1; i >= old; --i) fresh.push_back(static_cast<uint32_t>(i));
    // Growing from 4 to 8 with just index 2 free gives 7, 6, 5, 4, 2: Take hands out 2 first, then
    // 4.
    fresh.insert(fresh.end(), _free.begin(), _free.end());
    _free = std::move(fresh);
}

uint32_t TweenManager::Pool::Take() {
    // The pool must have a free slot; Acquire grows a full one beforehand.
    const uint32_t index = _free.back();
    _free.pop_back();
    ++_live;
    return index;
}

void TweenManager::Pool::Give(uint32_t index) {
    _free.push_back(index);
    --_live;
}

// ---------------------------------------------------------------- set-up

// The pools are sized on first use, so that a SetCapacity made before any tween decides them.
TweenManager::TweenManager() = default;

TweenManager::~TweenManager() = default;

TweenManager& TweenManager::Get() {
    return World::Current().GetSystem<TweenManager>();
}

TweenManager* TweenManager::Find() {
    World* w = World::FindCurrent();
    return w ? w->FindSystem<TweenManager>() : nullptr;
}

uint32_t TweenManager::NextGeneration() {
    // Process-wide and never reset: a handle kept from an earlier world can never match a
    // record of a later one.
    static uint32_t generation = 0;
    // Zero is skipped on wrap-around, since Find takes generation 0 as no tween.
    if (++generation == 0) ++generation;
    return generation;
}

void TweenManager::SetCapacity(int tweens, int sequences) {
    GrowPool(0, tweens, false);
    GrowPool(1, sequences, false);
}

void TweenManager::GrowPool(int which, int newCapacity, bool logIt) {
    Pool& pool = _pools[which];
    if (newCapacity <= pool.capacity()) return;
    if (logIt) {
        Log::Warning("Tweens: all {} {} slots are in use; growing to {}", pool.capacity(),
                     which == 0 ? "tween" : "sequence", newCapacity);
    }
    pool.Grow(newCapacity);
    ReserveActive();
}

void TweenManager::ReserveActive() {
    // Room for stale entries too (tweens killed and restarted within a frame).
    const size_t want = 2 * static_cast<size_t>(_pools[0].capacity() + _pools[1].capacity());
    if (_active.capacity() < want) _active.reserve(want);
}

void TweenManager::CompactActive() {
    size_t w = 0;
    for (const ActiveEntry& e : _active) {
        const TweenRecord& r = RecordOf(e.id);
        // Dead records keep their entry, because a later pass finds them through it to release
        // them. Nested tweens lose theirs: their sequence drives and releases them.
        if (r.generation != e.generation || r.state == State::Free || r.inSequence) continue;
        _active[w++] = e;
    }
    _active.resize(w);
}

TweenRecord& TweenManager::Acquire(bool sequence, uint32_t& id) {
    const int which = sequence ? 1 : 0;
    if (_pools[which].capacity() == 0) {
        GrowPool(which, which == 0 ? kDefaultTweenCapacity : kDefaultSequenceCapacity, false);
    }
    if (_pools[which].Full()) {
        // Doubles, but to no fewer than 8: a capacity of 3 grows to 8, and 20 to 40.
        GrowPool(which, std::max(8, _pools[which].capacity() * 2), true);
    }
    const uint32_t index = _pools[which].Take();
    id = sequence ? (index | kSequenceBit) : index;
    TweenRecord& r = RecordOf(id);
    r.state = State::Active;
    r.generation = NextGeneration();
    r.kind = sequence ? Kind::Sequence : Kind::Value;
    r.ease = sequence ? Ease::Linear : _defaultEase;
    // Compacting moves entries, so never while a pass over the list is running.
    if (_active.size() == _active.capacity() && CanReleaseNow()) CompactActive();
    _active.push_back({id, r.generation});
    return r;
}

TweenRecord* TweenManager::Find(uint32_t id, uint32_t generation) {
    if (id == TweenRecord::kNone || generation == 0) return nullptr;
    const Pool& pool = _pools[IsSequenceId(id) ? 1 : 0];
    // An id kept from an earlier world can lie beyond this world's pool, so its index is checked
    // before the record is touched.
    if ((id & ~kSequenceBit) >= static_cast<uint32_t>(pool.capacity())) return nullptr;
    TweenRecord& r = RecordOf(id);
    return (r.generation == generation && r.state == State::Active) ? &r : nullptr;
}

TweenRecord& TweenManager::Get(uint32_t id) {
    return RecordOf(id);
}

int TweenManager::ActiveCount() const {
    int n = 0;
    for (int p = 0; p < 2; ++p) {
        for (int i = 0; i < _pools[p].capacity(); ++i) {
            if (_pools[p][static_cast<uint32_t>(i)].state == State::Active) ++n;
        }
    }
    return n;
}

// ---------------------------------------------------------------- death and release

void TweenManager::MarkDead(uint32_t id) {
    TweenRecord& r = RecordOf(id);
    // Does nothing for a record already dead or free, so Kill can call this after CompleteRecord
    // has released it.
    if (r.state != State::Active) return;
    r.state = State::Dead;
    if (r.kind == Kind::Sequence) {
        for (uint32_t c = r.firstChild; c != TweenRecord::kNone; c = RecordOf(c).nextSibling) {
            if (RecordOf(c).state == State::Active) RecordOf(c).state = State::Dead;
        }
    }
    // A nested tween stays linked until its sequence is released, because the sequence walks its
    // children by nextSibling. While busy, the release is left to OnTweens or to the code that
    // opened the scope.
    if (!r.inSequence && CanReleaseNow()) Release(id);
}

void TweenManager::Release(uint32_t id) {
    TweenRecord& r = RecordOf(id);
    if (r.state == State::Free) return;
    if (r.kind == Kind::Sequence) {
        uint32_t c = r.firstChild;
        while (c != TweenRecord::kNone) {
            const uint32_t next = RecordOf(c).nextSibling;
            Release(c);
            c = next;
        }
    }
    r.ResetForReuse();
    _pools[IsSequenceId(id) ? 1 : 0].Give(id & ~kSequenceBit);
}

void TweenManager::KillAll() {
    {
        // Held so that MarkDead does not release records during the walk; the second loop does
        // that. If a pass is running further up the stack, they stay dead and OnTweens releases
        // them.
        BusyScope busy(_busy);
        for (const ActiveEntry& e : _active) {
            if (Find(e.id, e.generation) && !RecordOf(e.id).inSequence) MarkDead(e.id);
        }
    }
    for (const ActiveEntry& e : _active) {
        TweenRecord& r = RecordOf(e.id);
        if (r.generation == e.generation && r.state == State::Dead && !r.inSequence &&
            CanReleaseNow()) {
            Release(e.id);
        }
    }
}

// ---------------------------------------------------------------- per handle

void TweenManager::Kill(uint32_t id, bool complete) {
    if (complete) CompleteRecord(id, true);
    MarkDead(id);
}

void TweenManager::Complete(uint32_t id, bool withCallbacks) {
    CompleteRecord(id, withCallbacks);
}

void TweenManager::CompleteRecord(uint32_t id, bool withCallbacks) {
    TweenRecord& r = RecordOf(id);
    if (r.state != State::Active) return;
    {
        BusyScope busy(_busy);
        // A tween whose target or owner is gone is killed silently instead.
        const bool alive = CheckAlive(id);
        if (alive && r.kind == Kind::Sequence) {
            // Set at once, so that a child's callback cannot add tweens to a sequence that is
            // being completed; Editable and Nest refuse it.
            r.started = true;
            // Children complete in start order, so one that reads its start value sees where the
            // earlier ones left the node. The walk stops if a callback kills the sequence.
            for (uint32_t c = r.firstChild; c != TweenRecord::kNone && r.state == State::Active;
                 c = RecordOf(c).nextSibling) {
                CompleteRecord(c, withCallbacks);
            }
            if (r.state == State::Active) Finish(id, withCallbacks);
        } else if (alive && (r.started || Startup(id))) {
            Run(id, r.duration, true, withCallbacks);
        }
    }
    // Tested after the scope has closed; inside it the release would still be held back.
    if (r.state == State::Dead && !r.inSequence && CanReleaseNow()) Release(id);
}

int TweenManager::KillAll(const Object* target, bool complete) {
    if (!target) return 0;
    int n = 0;
    const size_t count = _active.size();  // tweens started by callbacks are not affected
    // By index and by copy, because a callback may start a tween and so reallocate the list.
    for (size_t i = 0; i < count; ++i) {
        const ActiveEntry e = _active[i];
        TweenRecord* r = Find(e.id, e.generation);
        if (!r || r->inSequence || r->target.object() != target) continue;
        ++n;
        Kill(e.id, complete);
    }
    return n;
}

int TweenManager::CompleteAll(const Object* target, bool withCallbacks) {
    if (!target) return 0;
    int n = 0;
    const size_t count = _active.size();
    for (size_t i = 0; i < count; ++i) {
        const ActiveEntry e = _active[i];
        TweenRecord* r = Find(e.id, e.generation);
        if (!r || r->inSequence || r->target.object() != target) continue;
        ++n;
        CompleteRecord(e.id, withCallbacks);
    }
    return n;
}

// ---------------------------------------------------------------- sequences

bool TweenManager::Nest(uint32_t sequenceId, uint32_t childId, float position) {
    TweenRecord& s = RecordOf(sequenceId);
    TweenRecord& c = RecordOf(childId);
    if (c.kind == Kind::Sequence) {
        Log::Error("Sequence: a sequence cannot be nested in another sequence");
        return false;
    }
    if (c.inSequence || c.started || c.elapsed > 0.f) {
        Log::Error("Sequence: a tween can be nested only before it has run and only once");
        return false;
    }
    if (s.started || s.elapsed > 0.f) {
        Log::Error("Sequence: tweens can be added only before the sequence has run");
        return false;
    }
    c.inSequence = true;
    c.parent = sequenceId;
    c.position = position < 0.f ? 0.f : position;
    // Keep the children ordered by start; equal starts keep the order they were added in.
    uint32_t* link = &s.firstChild;
    // The link points at the field to change, the head or a sibling's link, so inserting first
    // needs no special case. With children at 0 and 0.3, a new one at 0 goes between them.
    while (*link != TweenRecord::kNone && RecordOf(*link).position <= c.position) {
        link = &RecordOf(*link).nextSibling;
    }
    c.nextSibling = *link;
    *link = childId;
    // The delay counts towards the length: a tween at 0.3 with delay 0.1 and duration 0.5 ends at
    // 0.9. A child that ends earlier leaves the length alone.
    s.duration = std::max(s.duration, c.position + c.delay + c.duration);
    return true;
}

void TweenManager::ShiftChildren(uint32_t sequenceId, float by) {
    TweenRecord& s = RecordOf(sequenceId);
    for (uint32_t c = s.firstChild; c != TweenRecord::kNone; c = RecordOf(c).nextSibling) {
        // The same shift for all children keeps them sorted by start.
        RecordOf(c).position += by;
    }
    s.duration += by;
    // Moved too, so that a Join after this still starts with the last appended tween.
    s.lastAppended += by;
}

// ---------------------------------------------------------------- stepping

const Object* TweenManager::LogObject(const TweenRecord& r) {
    if (const Object* o = r.owner.get()) return o;
    return r.target.get();
}

bool TweenManager::CheckAlive(uint32_t id) {
    TweenRecord& r = RecordOf(id);
    // Generation 0 is taken as a handle that was not set, which is allowed; a set handle whose
    // object is gone ends the tween without callbacks.
    if ((r.target.generation() != 0 && !r.target.IsAlive()) ||
        (r.owner.generation() != 0 && !r.owner.IsAlive())) {
        MarkDead(id);
        return false;
    }
    return true;
}

void TweenManager::OnTweens() {
    const float scaled = Time::deltaTime();
    const float unscaled = Time::unscaledDeltaTime();
    BusyScope busy(_busy);
    const size_t count = _active.size();
    size_t w = 0;
    for (size_t i = 0; i < count; ++i) {
        const ActiveEntry e = _active[i];
        TweenRecord& r = RecordOf(e.id);
        // The list is compacted in place: survivors are copied down to w and stale entries are
        // left behind. A nested tween drops out here because AdvanceSequence steps it.
        if (r.generation != e.generation || r.state == State::Free || r.inSequence) continue;
        if (r.state == State::Active) {
            const float dt = r.unscaled ? unscaled : scaled;
            if (r.kind == Kind::Sequence) {
                AdvanceSequence(e.id, dt);
            } else {
                Advance(e.id, dt);
            }
        }
        if (r.state == State::Dead) {
            Release(e.id);  // nothing of it is on the stack any more
            continue;
        }
        _active[w++] = e;
    }
    // Tweens started by callbacks during the pass run from the next frame.
    for (size_t i = count; i < _active.size(); ++i) _active[w++] = _active[i];
    _active.resize(w);
}

bool TweenManager::Advance(uint32_t id, float dt) {
    TweenRecord& r = RecordOf(id);
    if (!(dt > 0.f)) return true;  // scaled tweens stand still at time scale 0
    if (!CheckAlive(id)) return false;
    r.elapsed += dt;
    if (r.elapsed < r.delay) return true;
    if (!r.started && !Startup(id)) return false;
    // With delay 0.5 and duration 1, an elapsed time of 0.75 gives t = 0.25. A long frame can pass
    // both the delay and the end: the tween then starts, lands on its full duration and finishes
    // in one step.
    const float t = r.elapsed - r.delay;
    const bool finish = t >= r.duration;
    return Run(id, finish ? r.duration : t, finish, true);
}

bool TweenManager::AdvanceSequence(uint32_t id, float dt) {
    TweenRecord& s = RecordOf(id);
    if (!(dt > 0.f)) return true;
    if (!CheckAlive(id)) return false;
    s.elapsed += dt;
    if (s.elapsed < s.delay) return true;
    s.started = true;
    float t = s.elapsed - s.delay;
    const bool finish = t >= s.duration;
    if (finish) {
        t = s.duration;
    } else if (s.useCurve || s.ease != Ease::Linear) {
        // The ease bends the clock shared by the children. If it runs backwards, a child that has
        // finished is not revived, as StepChild skips it.
        t = s.duration * EasedFraction(s, t);
    }
    uint32_t c = s.firstChild;
    while (c != TweenRecord::kNone && s.state == State::Active) {
        const uint32_t next = RecordOf(c).nextSibling;
        StepChild(c, t, finish);
        c = next;
    }
    if (s.state != State::Active) return false;
    if (!InvokeUpdate(id)) return false;
    if (finish) {
        Finish(id, true);
        return false;
    }
    return true;
}

// Puts the sequence's time on the child's own clock. For a child at 0.3 with delay 0.1, sequence
// time 0.6 gives ct = 0.3 and t = 0.2. The child's unscaled flag is not used, and a child that
// dies here does not end the sequence.
void TweenManager::StepChild(uint32_t childId, float localTime, bool last) {
    TweenRecord& c = RecordOf(childId);
    if (c.state != State::Active) return;
    if (!CheckAlive(childId)) return;
    const float ct = localTime - c.position;
    // On the last step a child goes on even before its delay is over, so that rounding cannot
    // leave it unfinished.
    if (!last && ct < c.delay) return;
    c.elapsed = std::max(ct, 0.f);
    if (!c.started && !Startup(childId)) return;
    const float t = std::max(ct - c.delay, 0.f);
    const bool finish = last || t >= c.duration;
    Run(childId, finish ? c.duration : t, finish, true);
}

bool TweenManager::Startup(uint32_t id) {
    TweenRecord& r = RecordOf(id);
    const bool ok = Guarded("tween start", LogObject(r), [&] {
        switch (r.kind) {
            case Kind::Value:
                if (r.readStart) r.start = r.read();
                if (r.relative) r.end += r.start;
                break;
            case Kind::Position:
            case Kind::LocalPosition:
            case Kind::LocalScale: {
                Transform* node = NodeOf(r);
                const glm::vec3 p = r.kind == Kind::Position        ? node->position()
                                    : r.kind == Kind::LocalPosition ? node->localPosition()
                                                                    : node->localScale();
                r.start = glm::vec4(p, 0.f);
                if (r.axis >= 0) {
                    const float v = r.end[r.axis];
                    // The goal is saved in v before the end is overwritten. MoveX to 5 from (1, 2,
                    // 3) ends at (5, 2, 3), or at (6, 2, 3) when relative.
                    r.end = r.start;
                    r.end[r.axis] = r.relative ? p[r.axis] + v : v;
                } else if (r.relative) {
                    r.end += r.start;
                }
                break;
            }
            case Kind::Rotation:
            case Kind::LocalRotation: {
                Transform* node = NodeOf(r);
                const glm::quat q =
                    r.kind == Kind::Rotation ? node->rotation() : node->localRotation();
                r.startRotation = q;
                if (r.fullTurn) {
                    // Angles may add up past 360: a start yaw of 90 and a relative 360 end at 450,
                    // so Apply turns the whole way.
                    r.start = glm::vec4(QuatToEuler(q), 0.f);
                    if (r.relative) r.end += r.start;
                } else if (r.relative) {
                    // The offset stands on the right, so it turns the node about its own axes as
                    // they are at the start.
                    r.endRotation = q * r.endRotation;
                }
                break;
            }
            case Kind::Jump:
            case Kind::LocalJump: {
                Transform* node = NodeOf(r);
                const glm::vec3 p = r.kind == Kind::Jump ? node->position() : node->localPosition();
                r.start = glm::vec4(p, 0.f);
                if (r.relative) r.end += r.start;
                break;
            }
            case Kind::PunchPosition:
                r.start = glm::vec4(NodeOf(r)->localPosition(), 0.f);
                break;
            case Kind::PunchScale:
                r.start = glm::vec4(NodeOf(r)->localScale(), 0.f);
                break;
            case Kind::Callback:
            case Kind::Sequence:
                break;
        }
    });
    // A failed start ends this tween alone; started stays false and its completion callback does
    // not run.
    if (!ok) {
        MarkDead(id);
        return false;
    }
    r.started = true;
    return true;
}

float TweenManager::EasedFraction(const TweenRecord& r, float time) const {
    if (!(r.duration > 0.f)) return r.useCurve ? r.curve.Evaluate(r.curve.EndTime()) : 1.f;
    if (r.useCurve) {
        const float x = std::clamp(time / r.duration, 0.f, 1.f);
        // With keys from 0 to 2, a quarter of the way through evaluates the curve at 0.5. The last
        // key's value need not be 1, and then a plain value ends where that key puts it.
        const float t0 = r.curve.StartTime(), t1 = r.curve.EndTime();
        return r.curve.Evaluate(t0 + x * (t1 - t0));
    }
    if (time >= r.duration) return 1.f;
    return Easing::Evaluate(r.ease, time, r.duration);
}

void TweenManager::Apply(TweenRecord& r, float time) {
    const float e = EasedFraction(r, time);
    const bool atEnd = time >= r.duration;
    switch (r.kind) {
        case Kind::Value:
            r.apply(r.start + (r.end - r.start) * e);
            break;
        case Kind::Position:
        case Kind::LocalPosition:
        case Kind::LocalScale: {
            Transform* node = NodeOf(r);
            const glm::vec3 v = Xyz(r.start + (r.end - r.start) * e);
            glm::vec3 out = v;
            if (r.axis >= 0) {
                // A single-axis move leaves the other axes to whoever else moves the node.
                out = r.kind == Kind::Position        ? node->position()
                      : r.kind == Kind::LocalPosition ? node->localPosition()
                                                      : node->localScale();
                out[r.axis] = v[r.axis];
            }
            if (r.kind == Kind::Position) {
                node->SetPosition(out);
            } else if (r.kind == Kind::LocalPosition) {
                node->SetLocalPosition(out);
            } else {
                node->SetLocalScale(out);
            }
            break;
        }
        case Kind::Rotation:
        case Kind::LocalRotation: {
            Transform* node = NodeOf(r);
            glm::quat q;
            if (r.fullTurn) {
                q = EulerToQuat(Xyz(r.start + (r.end - r.start) * e));
            } else {
                // The stored goal is used as it is at the end, free of slerp rounding and of a
                // curve that does not end at 1.
                q = atEnd ? r.endRotation : glm::slerp(r.startRotation, r.endRotation, e);
            }
            if (r.kind == Kind::Rotation) {
                node->SetRotation(q);
            } else {
                node->SetLocalRotation(q);
            }
            break;
        }
        case Kind::Jump:
        case Kind::LocalJump: {
            Transform* node = NodeOf(r);
            glm::vec3 p = Xyz(r.start + (r.end - r.start) * e);
            // The arc follows plain time, not e, so hops take equal time under any ease. In a 1 s
            // tween with 2 jumps of power 3, the node is 3 above its path at 0.25 s.
            if (r.duration > 0.f) p.y += r.jumpPower * JumpArc(time / r.duration, r.jumps);
            if (r.kind == Kind::Jump) {
                node->SetPosition(p);
            } else {
                node->SetLocalPosition(p);
            }
            break;
        }
        case Kind::PunchPosition:
        case Kind::PunchScale: {
            Transform* node = NodeOf(r);
            // The ease bends the timing of the swings. The end is forced to 0, so that the node
            // returns to its start even with a curve that ends below 1.
            const float wave = atEnd ? 0.f : PunchWave(e, r.jumps, r.elasticity);
            const glm::vec3 v = Xyz(r.start) + Xyz(r.end) * wave;
            if (r.kind == Kind::PunchPosition) {
                node->SetLocalPosition(v);
            } else {
                node->SetLocalScale(v);
            }
            break;
        }
        case Kind::Callback:
        case Kind::Sequence:
            break;
    }
}

bool TweenManager::Run(uint32_t id, float time, bool finish, bool withCallbacks) {
    TweenRecord& r = RecordOf(id);
    if (r.kind != Kind::Callback) {
        r.elapsed = r.delay + time;
        if (!Guarded("tween step", LogObject(r), [&] { Apply(r, time); })) {
            MarkDead(id);
            return false;
        }
        if (withCallbacks && !InvokeUpdate(id)) return false;
    }
    // The step itself may have killed this tween, and a killed one must not go on to Finish.
    if (r.state != State::Active) return false;
    if (finish) {
        Finish(id, withCallbacks);
        return false;
    }
    return true;
}

bool TweenManager::InvokeUpdate(uint32_t id) {
    TweenRecord& r = RecordOf(id);
    if (!r.onUpdate) return r.state == State::Active;
    if (!Guarded("tween update", LogObject(r), [&] { r.onUpdate(); })) {
        MarkDead(id);
        return false;
    }
    return r.state == State::Active;
}

void TweenManager::Finish(uint32_t id, bool withCallbacks) {
    TweenRecord& r = RecordOf(id);
    // Dead before the callback runs: the callback may start a new tween into the same handle
    // field, and reads this one as finished.
    r.state = State::Dead;
    if (!withCallbacks || !r.onComplete) return;
    // Moved out of the record, so the callable runs from the stack and the record cannot run it a
    // second time.
    InlineFunction<void()> callback = std::move(r.onComplete);
    const Object* where = LogObject(r);
    // Holds releases back until the callback has returned. This record is released later, by
    // OnTweens, by CompleteRecord or along with its sequence.
    BusyScope busy(_busy);
    Guarded("tween completion", where, [&] { callback(); });
}

}  // namespace engine
