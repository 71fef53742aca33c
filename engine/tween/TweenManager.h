#pragma once
// The tween engine's world system. It owns the pools of tween and sequence records and advances
// every running tween once per frame, in the frame's tween phase (after routines, before
// animators): scaled tweens by the scaled frame time (they stand still at time scale 0),
// unscaled ones by the unscaled frame time. A delay counts in the tween's own time.
//
// Lifetime: a tween runs while its target is inactive; it is killed silently, without
// callbacks, as soon as its target or its owner is destroyed (marked), so a callback never
// reaches a dead object; an ownerless tween without a target survives scene loads. An exception
// from any tween callback is logged with the owner's name and that tween is killed.
//
// Capacity: the pools are pre-sized (SetCapacity) and grow by themselves when full, with one log
// line per growth. Starting a tween within capacity allocates nothing, as long as its callbacks
// fit in an InlineFunction and its curve (if any) has no more keys than were reserved.
//
// Game code uses the Tween and Sequence handles; this class is their back end.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "engine/tween/TweenRecord.h"

namespace engine {

class TweenManager : public WorldSystem {
public:
    static constexpr int kDefaultTweenCapacity = 200;
    static constexpr int kDefaultSequenceCapacity = 50;
    // Keys reserved per record for curve eases, so that assigning a small curve never allocates.
    static constexpr int kReservedCurveKeys = 8;

    TweenManager();
    ~TweenManager() override;

    // The manager of the current world (created on first use).
    static TweenManager& Get();
    // The manager of the current world if there is one, without creating it.
    static TweenManager* Find();

    // Sizes the pools for this many tweens and sequences at once. Before the first tween this
    // sets the capacity exactly (else the defaults apply on first use); later it only grows.
    void SetCapacity(int tweens, int sequences);
    int tweenCapacity() const { return _pools[0].capacity(); }
    int sequenceCapacity() const { return _pools[1].capacity(); }

    // Ease given to new tweens that set none (out-quad unless changed). Sequences are linear.
    Ease defaultEase() const { return _defaultEase; }
    void SetDefaultEase(Ease ease) { _defaultEase = ease; }

    // Tweens and sequences alive right now (waiting, running or nested in a running sequence).
    int ActiveCount() const;

    // Kills every tween and sequence without callbacks.
    void KillAll();
    // Per target (exact object match, top-level tweens only). Returns how many were affected.
    int KillAll(const Object* target, bool complete);
    int CompleteAll(const Object* target, bool withCallbacks);

    void OnTweens() override;

    // ---- used by the Tween and Sequence handles ----
    // A fresh active record from the tween or sequence pool; `id` receives its id.
    TweenRecord& Acquire(bool sequence, uint32_t& id);
    // The record an id and generation name, or null when that tween is gone.
    TweenRecord* Find(uint32_t id, uint32_t generation);
    TweenRecord& Get(uint32_t id);
    void Kill(uint32_t id, bool complete);
    void Complete(uint32_t id, bool withCallbacks);
    // Moves a new top-level tween into a sequence at `position`. False (and a log line) when it
    // cannot be nested: it is already running, nested, or is the sequence itself.
    bool Nest(uint32_t sequenceId, uint32_t childId, float position);
    void ShiftChildren(uint32_t sequenceId, float by);

    static bool IsSequenceId(uint32_t id) { return (id & kSequenceBit) != 0; }

private:
    static constexpr uint32_t kSequenceBit = 0x80000000u;

    // Records live in blocks that never move, so a record stays put while a callback that it
    // runs starts more tweens and grows the pool.
    class Pool {
    public:
        int capacity() const { return static_cast<int>(_records.size()); }
        int live() const { return _live; }
        void Grow(int newCapacity);
        bool Full() const { return _free.empty(); }
        uint32_t Take();
        void Give(uint32_t index);
        TweenRecord& operator[](uint32_t index) { return *_records[index]; }
        const TweenRecord& operator[](uint32_t index) const { return *_records[index]; }

    private:
        std::vector<std::unique_ptr<TweenRecord[]>> _blocks;
        std::vector<TweenRecord*> _records;
        std::vector<uint32_t> _free;  // reversed, so that low indices are handed out first
        int _live = 0;
    };

    struct ActiveEntry {
        uint32_t id;
        uint32_t generation;
    };

    TweenRecord& RecordOf(uint32_t id) {
        return IsSequenceId(id) ? _pools[1][id & ~kSequenceBit] : _pools[0][id];
    }
    const TweenRecord& RecordOf(uint32_t id) const {
        return IsSequenceId(id) ? _pools[1][id & ~kSequenceBit] : _pools[0][id];
    }

    void GrowPool(int which, int newCapacity, bool logIt);
    void ReserveActive();
    void CompactActive();

    // Stepping. Each returns false once the record is dead.
    bool Advance(uint32_t id, float dt);
    bool AdvanceSequence(uint32_t id, float dt);
    void StepChild(uint32_t childId, float localTime, bool last);
    // Runs the step of a started record at `time` (delay excluded), then its update callback,
    // then, when `finish`, its completion. False once the record is dead.
    bool Run(uint32_t id, float time, bool finish, bool withCallbacks);
    bool CheckAlive(uint32_t id);
    bool Startup(uint32_t id);
    void Apply(TweenRecord& r, float time);
    float EasedFraction(const TweenRecord& r, float time) const;
    bool InvokeUpdate(uint32_t id);
    void Finish(uint32_t id, bool withCallbacks);
    void CompleteRecord(uint32_t id, bool withCallbacks);
    static const Object* LogObject(const TweenRecord& r);

    // Dead records are freed at once when nothing of theirs can be on the stack, else by the
    // next pass over the active list.
    void MarkDead(uint32_t id);
    void Release(uint32_t id);
    bool CanReleaseNow() const { return _busy == 0; }

    static uint32_t NextGeneration();

    Pool _pools[2];                    // tweens, sequences
    std::vector<ActiveEntry> _active;  // top-level records in start order (stale entries allowed)
    Ease _defaultEase = Ease::OutQuad;
    int _busy = 0;  // > 0 while tweens are being stepped or callbacks run
};

}  // namespace engine
