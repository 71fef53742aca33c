#pragma once
// Routines: C++20 coroutines stepped by the frame loop and hosted by a component.
//
//   engine::Routine Blink(float seconds) {            // a member function; parameters by value
//       co_await engine::WaitSeconds{seconds};        // scaled seconds from the await
//       co_await engine::NextFrame{};                 // resumes in the routine phase of the next
//       frame
//   }
//   StartCoroutine(Blink(0.5f));                      // the first segment runs inside this call
//
// A routine stops when stopped by handle, when it throws (logged), or when its host's object is
// deactivated or destroyed; disabling the host component does not stop it. Re-read handles after
// every co_await: the world may have changed. Coroutine frames come from a pool.
#include <coroutine>
#include <cstdint>
#include <exception>

namespace engine {

class Component;
struct RoutineRecord;

class Routine {
public:
    struct promise_type {
        uint32_t index = 0;  // the World's record of this routine
        std::exception_ptr exception;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { exception = std::current_exception(); }
        static void* operator new(std::size_t size);
        static void operator delete(void* p, std::size_t size);
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : _h(h) {}
    Routine(Routine&& o) noexcept : _h(o._h) { o._h = {}; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (_h) _h.destroy();
            _h = o._h;
            o._h = {};
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (_h) _h.destroy();
    }
    Handle Release() {
        Handle h = _h;
        _h = {};
        return h;
    }

private:
    Handle _h;
};

// Names a running routine; stopping a finished or empty handle does nothing.
class RoutineHandle {
public:
    RoutineHandle() = default;
    RoutineHandle(uint32_t index, uint32_t generation) : _index(index), _generation(generation) {}
    bool IsRunning() const;
    void Reset() { _index = _generation = 0; }
    uint32_t index() const { return _index; }
    uint32_t generation() const { return _generation; }
    explicit operator bool() const { return IsRunning(); }

private:
    uint32_t _index = 0;
    uint32_t _generation = 0;
};

enum class WaitKind { NextFrame, Seconds, Realtime, Until };

namespace detail {
void SetWait(uint32_t routine, WaitKind kind, float seconds, bool (*pred)(void*), void* ctx);
}

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        detail::SetWait(h.promise().index, WaitKind::NextFrame, 0, nullptr, nullptr);
    }
    void await_resume() const noexcept {}
};

// Scaled seconds, counted from the frame after the await. One object may serve many routines.
struct WaitSeconds {
    float seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        detail::SetWait(h.promise().index, WaitKind::Seconds, seconds, nullptr, nullptr);
    }
    void await_resume() const noexcept {}
};

// Unscaled seconds: keeps counting while the game is paused.
struct WaitSecondsRealtime {
    float seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        detail::SetWait(h.promise().index, WaitKind::Realtime, seconds, nullptr, nullptr);
    }
    void await_resume() const noexcept {}
};

// Resumes on the first routine phase (from the next frame on) where pred() holds. The predicate
// lives in the awaiting coroutine's frame while it waits.
template <class Pred>
struct WaitUntil {
    Pred pred;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept {
        detail::SetWait(
            h.promise().index, WaitKind::Until, 0,
            [](void* p) { return (*static_cast<Pred*>(p))(); }, &pred);
    }
    void await_resume() const noexcept {}
};
template <class Pred>
WaitUntil(Pred) -> WaitUntil<Pred>;

}  // namespace engine
