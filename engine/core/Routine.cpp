// Routine scheduling on the World and the pooled allocation of coroutine frames.
#include "engine/core/Routine.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

// ---- frame pool: free lists per 64-byte size class, so starting a routine does not hit the heap
// once the pool has warmed up.
namespace {
constexpr std::size_t kClass = 64;
constexpr std::size_t kClasses = 64;  // up to 4 KiB frames pooled
// Overlays a freed frame: the list link is stored in the unused block itself, so the pool needs no
// memory of its own.
struct FreeNode {
    FreeNode* next;
};
// Indexed by block size in units of 64 bytes. Nothing locks the lists, so frames must be made and
// freed on one thread.
FreeNode* g_free[kClasses] = {};
}  // namespace

// Rounds the size up to a class: 100 bytes gives (100 + 63) / 64 = 2, a 128-byte block. A new
// block gets the full class size rather than the requested one, so that a later frame of the same
// class fits when it is reused. Classes from 64 up go straight to the heap.
void* Routine::promise_type::operator new(std::size_t size) {
    const std::size_t cls = (size + kClass - 1) / kClass;
    if (cls < kClasses && g_free[cls]) {
        FreeNode* n = g_free[cls];
        g_free[cls] = n->next;
        return n;
    }
    if (cls < kClasses) return ::operator new(cls* kClass);
    return ::operator new(size);
}

// Must compute the class exactly as operator new does, or a block would land in a list for larger
// frames. Pooled blocks are kept for reuse and not returned to the heap.
void Routine::promise_type::operator delete(void* p, std::size_t size) {
    const std::size_t cls = (size + kClass - 1) / kClass;
    if (cls < kClasses) {
        auto* n = static_cast<FreeNode*>(p);
        n->next = g_free[cls];
        g_free[cls] = n;
        return;
    }
    ::operator delete(p);
}

namespace detail {
// Called from await_suspend, while the routine is suspending, to replace its previous wait.
// Recording the frame keeps it from resuming in the frame of the await, and clearing waited drops
// time left over from an earlier wait. ctx must stay valid until the routine resumes.
void SetWait(uint32_t routine, WaitKind kind, float seconds, bool (*pred)(void*), void* ctx) {
    RoutineRecord* r = &World::Current().routineRecord(routine);
    r->wait = kind;
    r->waitFrame = World::Current().time().frameCount;
    r->waitSeconds = seconds;
    r->waited = 0;
    r->pred = pred;
    r->predCtx = ctx;
}
}  // namespace detail

bool RoutineHandle::IsRunning() const {
    World* w = World::FindCurrent();
    return w && w->IsRoutineRunning(*this);
}

// ---- scheduling

// A routine stopped while its own segment runs (it stopped itself, or deactivated its host) is
// destroyed once that segment has suspended.
static void Finish(RoutineRecord& r) {
    // A coroutine may be destroyed only while suspended. If its segment is executing, the frame is
    // left for the code that called resume, which sees running as false and destroys it.
    if (r.coroutine && !r.executing) {
        r.coroutine.destroy();
        r.coroutine = {};
    }
    r.running = false;
    // Makes existing handles to this routine stale before the record is reused. 0 is skipped
    // because empty handles carry it.
    ++r.generation;
    if (r.generation == 0) r.generation = 1;
}

RoutineHandle World::StartRoutine(Component* host, Routine routine) {
    // Ownership passes from the Routine to this function here, so the refusal below has to destroy
    // the frame itself.
    Routine::Handle h = routine.Release();
    if (!h) return {};
    if (!host || !host->gameObject() || !host->gameObject()->activeInHierarchy() ||
        host->IsDestroyMarked()) {
        Log::Warning("routine not started: '{}' is inactive",
                     host && host->gameObject() ? host->gameObject()->name() : "?");
        h.destroy();
        return {};
    }
    uint32_t index;
    if (!_freeRoutines.empty()) {
        index = _freeRoutines.back();
        _freeRoutines.pop_back();
    } else {
        index = static_cast<uint32_t>(_routines.size());
        _routines.emplace_back();
    }
    RoutineRecord& r = _routines[index];
    r.coroutine = h;
    r.host = Handle<Component>(host);
    r.hostObject = Handle<GameObject>(host->gameObject());
    r.running = true;
    r.wait = WaitKind::NextFrame;
    r.waitFrame = _time.frameCount;
    // Must be set before the first resume, because a co_await in the first segment uses it to find
    // this record.
    h.promise().index = index;
    // Listed before the first segment runs, so routines started inside that segment come after
    // this one, and the stop functions can already find it.
    _routineOrder.push_back(index);
    // Taken before the segment runs: if the routine ends within it, Finish raises the generation
    // and the returned handle reads as not running.
    const RoutineHandle handle(index, r.generation);
    // First segment now. The record may move if the segment starts more routines, so look it
    // up again by index afterwards.
    r.executing = true;
    h.resume();
    RoutineRecord& after = _routines[index];
    after.executing = false;
    // Finish has already run and left only the frame to destroy, so it must not be called again.
    if (!after.running) {
        if (after.coroutine) after.coroutine.destroy();
        after.coroutine = {};
    } else if (after.coroutine.done()) {
        // An exception that escapes the body is stored in the promise. It has to be logged before
        // Finish, which destroys the frame that holds the promise.
        if (after.coroutine.promise().exception) {
            try {
                std::rethrow_exception(after.coroutine.promise().exception);
            } catch (const std::exception& e) {
                LogCallbackError("routine", host, &e);
            } catch (...) {
                LogCallbackError("routine", host, nullptr);
            }
        }
        Finish(after);
    }
    return handle;
}

bool World::IsRoutineRunning(const RoutineHandle& h) const {
    // Index 0 stands for an empty handle.
    if (h.index() == 0 || h.index() >= _routines.size()) return false;
    const RoutineRecord& r = _routines[h.index()];
    return r.running && r.generation == h.generation();
}

void World::StopRoutine(RoutineHandle& h) {
    if (IsRoutineRunning(h)) Finish(_routines[h.index()]);
    h.Reset();
}

void World::StopRoutinesOf(const Component* host) {
    // Stopped entries stay in the order list until the sweep in ResumeRoutines, so stopping a
    // routine during that pass does not shift the positions it walks.
    for (uint32_t i : _routineOrder) {
        RoutineRecord& r = _routines[i];
        if (r.running && r.host.get() == host) Finish(r);
    }
}

void World::StopRoutinesOfObject(const GameObject* go) {
    if (_routineOrder.empty()) return;
    for (uint32_t i : _routineOrder) {
        RoutineRecord& r = _routines[i];
        if (r.running && r.hostObject.get() == go) Finish(r);
    }
}

size_t World::RunningRoutineCount() const {
    size_t n = 0;
    for (uint32_t i : _routineOrder) n += _routines[i].running ? 1 : 0;
    return n;
}

void World::ResumeRoutines() {
    // Fixed up front: routines started during the pass are appended beyond n and have already run
    // their first segment.
    const size_t n = _routineOrder.size();
    for (size_t k = 0; k < n; ++k) {
        const uint32_t index = _routineOrder[k];
        RoutineRecord* r = &_routines[index];
        if (!r->running) continue;
        GameObject* hostObject = r->hostObject.get();
        Component* host = r->host.get();
        if (!host || !hostObject || host->IsDestroyMarked() || !hostObject->activeInHierarchy()) {
            Finish(*r);
            continue;
        }
        if (r->waitFrame >= _time.frameCount)
            continue;  // awaited this frame: next frame at the earliest
        bool ready = false;
        switch (r->wait) {
            case WaitKind::NextFrame:
                ready = true;
                break;
            case WaitKind::Seconds:
                // With a step of 0.2, a wait of 0.5 begun in frame 10 reaches 0.6 and resumes in
                // frame 13. The extra 0.1 is not carried into the next wait.
                r->waited += _time.deltaTime;
                ready = r->waited >= r->waitSeconds;
                break;
            case WaitKind::Realtime:
                r->waited += _time.unscaledDeltaTime;
                ready = r->waited >= r->waitSeconds;
                break;
            case WaitKind::Until: {
                // Starts as false so that a predicate that does not complete leaves the routine
                // waiting.
                bool ok = false;
                Guarded("routine condition", host, [&] { ok = r->pred(r->predCtx); });
                ready = ok;
                break;
            }
        }
        if (!ready) continue;
        // A copy of the handle, which stays usable if the record moves during resume.
        Routine::Handle h = r->coroutine;
        r->executing = true;
        h.resume();
        r = &_routines[index];  // the vector may have grown
        r->executing = false;
        if (!r->running) {  // stopped from inside its own segment
            if (r->coroutine) r->coroutine.destroy();
            r->coroutine = {};
            continue;
        }
        if (h.done()) {
            if (h.promise().exception) {
                try {
                    std::rethrow_exception(h.promise().exception);
                } catch (const std::exception& e) {
                    LogCallbackError("routine", host, &e);
                } catch (...) {
                    LogCallbackError("routine", host, nullptr);
                }
            }
            Finish(*r);
        }
    }
    // Drop finished routines from the order list and recycle their slots.
    size_t w = 0;
    // Compacts in place, keeping the start order. Slots are recycled only here, as their entry
    // leaves the list; freeing one earlier could put the same index in the list twice and step its
    // routine twice in a frame.
    for (size_t k = 0; k < _routineOrder.size(); ++k) {
        const uint32_t index = _routineOrder[k];
        if (_routines[index].running) {
            _routineOrder[w++] = index;
        } else {
            _freeRoutines.push_back(index);
        }
    }
    _routineOrder.resize(w);
}

}  // namespace engine
